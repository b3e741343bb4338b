#pragma once
// The screen flash when an enemy or bird is shot down: the flash object's player, which it hands
// to its run's state when it starts.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"
#include "run/run_state.h"

namespace run {

class PlayEnemyFlash final : public engine::Behaviour<PlayEnemyFlash> {
 public:
  engine::Ref<RunState> runState;  // the run's; its scene's own when the builder set none

  // Plays the run's flash, if it still has one and the flash limit lets it start.
  static void PlayEnemyAnimation(RunState& run);

  void Start() override;
};

}  // namespace run
