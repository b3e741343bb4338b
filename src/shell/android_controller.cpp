#include "shell/android_controller.h"

#include "career/career_mode_script.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/app_quit.h"
#include "platform/services.h"
#include "run/ranks_panel.h"
#include "services/facebook_panel.h"
#include "tutorial/info_button.h"

namespace shell {

bool AndroidController::AnyPanelOpen(const engine::InputState& input) {
  // The menu's own panels, by their shared flags; any other panel holds the key while it is open.
  return run::RanksPanel::ranksPanelActive || services::FacebookPanel::facebookPanelActive ||
         tutorial::InfoButton::settingsPanel || career::CareerModeScript::LevelPanelShown ||
         input.BackKeyHeld();
}

void AndroidController::Awake() {
  // Whatever screen led here (a paused run, the slow motion after a crash), time runs normally.
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
}

void AndroidController::Update() {
  if (!world().Input().BackKeyDown()) return;
  if (!ExitObject || AnyPanelOpen(world().Input())) return;
  // On the open dialog the back key means "stay", as it does on a phone's dialogs.
  if (ExitObject->activeSelf()) {
    ResumeGame();
    return;
  }
  ExitObject->SetActive(true);
  if (careerButton) careerButton->gameObject().SetActive(false);
  if (rankedButton) rankedButton->gameObject().SetActive(false);
}

void AndroidController::QuitGame() {
  if (auto* quit = platform::Current().appQuit) quit->Quit();
}

void AndroidController::ResumeGame() {
  if (ExitObject) ExitObject->SetActive(false);
  if (careerButton) careerButton->gameObject().SetActive(true);
  if (rankedButton) rankedButton->gameObject().SetActive(true);
}

}  // namespace shell
