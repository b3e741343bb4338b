#pragma once
// Detects left and right swipes of the primary pointer or the first touch.
#include "engine/component.h"
#include "engine/math.h"

namespace run {

class SwipeManager final : public engine::Behaviour<SwipeManager> {
 public:
  static inline bool swipeLeft = false;
  static inline bool swipeRight = false;
  bool isDraging = false;
  engine::Vec2 startTouch;
  engine::Vec2 swipeDelta;

  void Update() override;
  void Reset();
};

}  // namespace run
