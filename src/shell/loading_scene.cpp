#include "shell/loading_scene.h"

#include "platform/reachability.h"
#include "platform/services.h"

namespace shell {

void LoadingScene::Awake() {
  // A device that cannot tell counts as offline: the start-up only comes later, it is not skipped.
  const platform::Reachability* reachability = platform::Current().reachability;
  if (reachability && reachability->InternetReachable()) {
    StartGame();
    return;
  }
  if (InternetWarning) InternetWarning->SetActive(true);
  Invoke(&LoadingScene::StartGame, kNoInternetDelay);
}

void LoadingScene::StartGame() {
  if (CloudObject) CloudObject->SetActive(true);
}

}  // namespace shell
