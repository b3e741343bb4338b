/*
 * Subscribes on creation to the one platform event the scene chose. When it fires, the handler
 * drops the subscription, checks the scene name and the loader, and asks for the load. A failed
 * check is logged and not retried, because the subscription is already gone.
 */
#include "shell/load_scene_on_services_event.h"

#include "engine/log.h"
#include "platform/game_services.h"
#include "platform/services.h"
#include "screen_base/level_loader_script.h"

namespace shell {

void LoadSceneOnServicesEvent::Awake() {
  platform::GameServicesPlatform* services = platform::Current().gameServices;
  if (!services) return;
  switch (servicesEvent) {
    case ServicesEvent::OnInitializeComplete:
      subscription_ = services->OnInitializeComplete.Add([this] { OnServicesEvent(); });
      break;
    case ServicesEvent::OnCloudLoadComplete:
      subscription_ = services->OnCloudLoadComplete.Add([this] { OnServicesEvent(); });
      break;
    case ServicesEvent::OnSignedInChanged:
      // The new sign-in state is ignored, so a change either way starts the load.
      subscription_ = services->OnSignedInChanged.Add([this](bool) { OnServicesEvent(); });
      break;
  }
}

// Additive gives 1 when async and 2 when not; replacing gives 0 when async and 3 when not.
int LoadSceneOnServicesEvent::LoadTypeOf() const {
  if (loadAdditive) return loadAsync ? 1 : 2;
  return loadAsync ? 0 : 3;
}

void LoadSceneOnServicesEvent::OnServicesEvent() {
  // Once: a later sign-in change must not start a second load.
  subscription_.Reset();
  if (sceneName.empty()) {
    engine::Log("Scene name was empty, aborting load.");
    return;
  }
  auto* loader =
      LevelLoader ? LevelLoader->GetComponent<screen_base::LevelLoaderScript>() : nullptr;
  if (!loader) {
    engine::Log("No scene loader for \"" + sceneName + "\", aborting load.");
    return;
  }
  loader->LoadNextLevel(sceneName, LoadTypeOf());
}

}  // namespace shell
