/*
 * The first press marks the tutorial as started and half a second later asks the manager for event
 * 0; the flag lives on the manager, so later presses do nothing until its Start clears it.
 */
#include "tutorial/tutorial_move.h"

#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_spaceship.h"

namespace tutorial {

void TutorialMove::OnPressed() {
  if (!TutorialManager) return;
  auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>();
  if (manager && !manager->TutorialStarted) {
    manager->TutorialStarted = true;
    Invoke(&TutorialMove::StartTutorial, 0.5);
  }
}

void TutorialMove::StartTutorial() {
  if (!TutorialManager) return;
  if (auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>())
    manager->FirstObject();
}

}  // namespace tutorial
