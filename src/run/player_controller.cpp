/*
 * Keeps a lane number from 0 to 2 and turns swipe flags into presses and releases on Move.
 */
#include "run/player_controller.h"

#include <algorithm>

#include "run/move.h"
#include "run/swipe_manager.h"

namespace run {

void PlayerController::Start() {
  MoveScript = moveManager ? moveManager->GetComponent<Move>() : nullptr;
}

void PlayerController::Update() {
  if (SwipeManager::swipeRight) {
    const int from = desiredLane;
    desiredLane = from + 1;
    if (from == 0 && MoveScript) MoveScript->ReleaseLeft();
    if (desiredLane == 2 && MoveScript) MoveScript->MoveRight();
    // A right swipe in lane 2 gives 3, which matches no move above and is pulled back to 2.
    if (desiredLane == 3) desiredLane = 2;
  }
  if (SwipeManager::swipeLeft) {
    desiredLane = std::max(desiredLane - 1, 0);
    // Also from the left lane itself: pressing again changes nothing visible.
    if (desiredLane == 0 && MoveScript) MoveScript->MoveLeft();
    if (desiredLane == 1 && MoveScript) MoveScript->ReleaseRight();
  }
}

}  // namespace run
