#include "shell/ranked_android_escape_controller.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "shell/pause_button.h"

namespace shell {

void RankedAndroidEscapeController::Update() {
  if (!world().Input().BackKeyDown()) return;
  // With the pause button's component beside it, its pause and resume are the ones; while the
  // ship is down the key answers the revive offer instead.
  if (auto* pause = gameObject().GetComponent<PauseButton>()) {
    if (pause->BackWhileDown()) return;
    if (RunPaused(tapToContinue))
      pause->ResumeGame();
    else
      pause->PauseGame();
    return;
  }
  if (!tapToContinue || !tapToContinue->activeSelf()) {
    PauseRun(world(), tapToContinue, pauseButton);
    return;
  }
  ResumeAudio(world());
  Time().timeScale = 1;
  if (pauseButton) pauseButton->gameObject().SetActive(true);
  tapToContinue->SetActive(false);
}

void RankedAndroidEscapeController::ExitGame() {
  // Bound to a control of the pause overlay, where time stands still; the transition waits in
  // scaled time, so time runs again first.
  Time().timeScale = 1;
  LoadWithTransition(LevelLoader, "StartMenu");
}

void RankedAndroidEscapeController::ContinueGame() {
  if (pauseButton) pauseButton->gameObject().SetActive(true);
  if (tapToContinue) tapToContinue->SetActive(true);
}

}  // namespace shell
