/*
 * Turns the swipe flags into lane changes, keeping desiredLane between 0 (left) and 2 (right) and
 * telling the mover which side to enter or release.
 */
#include "tutorial/tutorial_player_controller.h"

#include <algorithm>

#include "run/swipe_manager.h"
#include "tutorial/tutorial_move.h"

namespace tutorial {

void TutorialPlayerController::Start() {
  MoveScript = moveManager ? moveManager->GetComponent<TutorialMove>() : nullptr;
}

void TutorialPlayerController::Update() {
  if (run::SwipeManager::swipeRight) {
    const int from = desiredLane;
    desiredLane = from + 1;
    // From 0 to 1 only ReleaseLeft runs, and from 1 to 2 only MoveRight. From 2 the lane becomes
    // 3, matches neither call and is put back to 2.
    if (from == 0 && MoveScript) MoveScript->ReleaseLeft();
    if (desiredLane == 2 && MoveScript) MoveScript->MoveRight();
    if (desiredLane == 3) desiredLane = 2;
  }
  if (run::SwipeManager::swipeLeft) {
    desiredLane = std::max(desiredLane - 1, 0);
    if (desiredLane == 0 && MoveScript) MoveScript->MoveLeft();
    if (desiredLane == 1 && MoveScript) MoveScript->ReleaseRight();
  }
}

}  // namespace tutorial
