#include "shell/android_controller.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "platform/app_quit.h"
#include "platform/services.h"

namespace shell {

void AndroidController::Awake() {
  // Whatever screen led here (a paused run, the slow motion after a crash), time runs normally.
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
}

void AndroidController::Update() {
  if (!ExitObject || !world().Input().TakeBackKey()) return;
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
