/*
 * Tells whether the hold scheme is chosen, and steps a point toward a target without overshooting.
 */
#include "run/move.h"

#include "player_data/synced_variables.h"

namespace run {

bool HoldMode() { return player_data::SyncedVariables::MovementPreference == 1; }

engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
  const engine::Vec2 d = to - from;
  const float distance = d.Length();
  // The zero test guards the division when maxDelta is negative.
  if (distance <= maxDelta || distance == 0) return to;
  return from + d * (maxDelta / distance);
}

}  // namespace run
