#include "shell/android_controller_game.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "shell/pause_button.h"

namespace shell {

void AndroidControllerGame::Update() {
  engine::InputState& input = world().Input();
  if (!input.BackKeyDown() || input.BackKeyHeld()) return;
  auto* pause = gameObject().GetComponent<PauseButton>();
  const bool result = Shown(LevelPanel) || Shown(rateUs) || Shown(skinReward);
  // Until the result shows, a downed ship's key answers the revive offer.
  if (pause && !result && pause->BackWhileDown()) {
    input.ConsumeBackKey();
    return;
  }
  const bool overlay = RunPaused(tapToContinue);
  if (!overlay && !result) {
    if (pause)
      pause->PauseGame();
    else
      PauseRun(world(), tapToContinue, pauseButton);
    input.ConsumeBackKey();
    return;
  }
  if (overlay) {
    if (pause) {
      pause->ResumeGame();
    } else {
      ResumeAudio(world());
      Time().timeScale = 1;
      if (pauseButton) pauseButton->gameObject().SetActive(true);
      if (tapToContinue) tapToContinue->SetActive(false);
    }
  }
  if (Shown(LevelPanel)) ExitGame();
  input.ConsumeBackKey();
}

void AndroidControllerGame::ExitGame() {
  // The transition waits in scaled time; a control bound here may be pressed while time stands.
  Time().timeScale = 1;
  LoadWithTransition(LevelLoader, "StartMenu");
}

void AndroidControllerGame::ContinueGame() {
  if (pauseButton) pauseButton->gameObject().SetActive(true);
  if (tapToContinue) tapToContinue->SetActive(true);
}

}  // namespace shell
