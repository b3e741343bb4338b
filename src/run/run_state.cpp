/*
 * Resolves a component's run state and caches it in the caller's reference, so later calls skip
 * the search.
 */
#include "run/run_state.h"

#include "engine/world.h"

namespace run {

RunState& ReachRunState(engine::Ref<RunState>& ref, const engine::Component& from) {
  if (ref) return *ref;
  engine::World& world = from.world();
  const engine::Scene* scene = from.gameObject().scene();
  // Matching the scene keeps out a state belonging to another one.
  for (RunState* state : world.FindObjectsOfType<RunState>())
    if (state->gameObject().scene() == scene && !state->gameObject().IsDestroyed()) {
      ref = state;
      return *state;
    }
  ref = &world.CreateObject("RunState").AddComponent<RunState>();
  return *ref;
}

}  // namespace run
