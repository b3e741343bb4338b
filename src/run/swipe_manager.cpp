#include "run/swipe_manager.h"

#include "engine/input.h"
#include "engine/world.h"

namespace run {
namespace {
constexpr float kSwipeThreshold = 10;  // screen pixels; exactly this much is not a swipe
}

void SwipeManager::Update() {
  // Cleared here and set at the end, so the translator sees each swipe in exactly one of its
  // frames whichever of the two runs first.
  RunState& run = ReachRunState(runState, *this);
  run.swipeLeft = run.swipeRight = false;
  const engine::InputState& in = world().Input();

  if (in.GetMouseButtonDown(0)) {
    isDraging = true;
    startTouch = in.mousePosition();
  } else if (in.GetMouseButtonUp(0)) {
    Reset();
  }

  if (in.touchCount() > 0) {
    const engine::Touch& first = in.touches()[0];
    if (first.phase == engine::TouchPhase::Began) {
      isDraging = true;
      startTouch = first.position;
    } else if (first.phase == engine::TouchPhase::Ended ||
               first.phase == engine::TouchPhase::Canceled) {
      Reset();
    }
  }

  swipeDelta = {0, 0};
  if (isDraging) {
    if (in.touchCount() > 0)
      swipeDelta = in.touches()[0].position - startTouch;
    else if (in.GetMouseButton(0))
      swipeDelta = in.mousePosition() - startTouch;
  }

  if (swipeDelta.Length() > kSwipeThreshold) {
    // A straight vertical swipe counts as right.
    if (swipeDelta.x < 0)
      run.swipeLeft = true;
    else
      run.swipeRight = true;
    Reset();
  }

  // Desktop keys: a press is a swipe. This object is hidden in hold mode, where Move reads the
  // keys as hold buttons instead.
  if (in.GetKeyDown(engine::Key::Left) || in.GetKeyDown(engine::Key::A)) run.swipeLeft = true;
  if (in.GetKeyDown(engine::Key::Right) || in.GetKeyDown(engine::Key::D)) run.swipeRight = true;
}

void SwipeManager::Reset() {
  startTouch = swipeDelta = {0, 0};
  isDraging = false;
}

}  // namespace run
