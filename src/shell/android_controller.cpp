#include "shell/android_controller.h"

#include <algorithm>

#include "engine/ui.h"
#include "engine/world.h"
#include "platform/app_quit.h"
#include "platform/services.h"
#include "run/ranks_panel.h"
#include "services/facebook_panel.h"
#include "tutorial/info_button.h"

namespace shell {

std::vector<const bool*>& AndroidController::PanelFlags() {
  // Built on first use, so a registration from any other file's start-up finds it ready.
  static std::vector<const bool*> flags = {&run::RanksPanel::ranksPanelActive,
                                           &services::FacebookPanel::facebookPanelActive,
                                           &tutorial::InfoButton::settingsPanel};
  return flags;
}

void AndroidController::AddOpenPanelFlag(const bool* flag) {
  auto& flags = PanelFlags();
  if (flag && std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
}

bool AndroidController::AnyPanelOpen() {
  const auto& flags = PanelFlags();
  return std::any_of(flags.begin(), flags.end(), [](const bool* f) { return *f; });
}

void AndroidController::Awake() {
  // Whatever screen led here (a paused run, the slow motion after a crash), time runs normally.
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
}

void AndroidController::Update() {
  if (!world().Input().BackKeyDown()) return;
  if (tutorial::InfoButton::backKeyCloseFrame == Time().frameCount) return;  // the press closed the settings
  if (!ExitObject || AnyPanelOpen()) return;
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
