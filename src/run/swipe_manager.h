#pragma once
// Detects left and right swipes of the primary pointer or the first touch, for the run's lane
// translator.
#include "engine/component.h"
#include "engine/math.h"
#include "run/run_state.h"

namespace run {

class SwipeManager final : public engine::Behaviour<SwipeManager> {
 public:
  engine::Ref<RunState> runState;  // the run's: the swipes go there; its scene's own when unset
  bool isDraging = false;
  engine::Vec2 startTouch;
  engine::Vec2 swipeDelta;

  void Update() override;
  void Reset();
};

}  // namespace run
