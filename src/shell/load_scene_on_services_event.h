#pragma once
// The loading screen's scene mover: once the chosen game-services start-up event fires, loads the
// next scene through the transition.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/event.h"

namespace shell {

class LoadSceneOnServicesEvent final : public engine::Behaviour<LoadSceneOnServicesEvent> {
 public:
  enum class ServicesEvent {
    OnInitializeComplete = 0,
    OnCloudLoadComplete = 1,
    OnSignedInChanged = 2
  };

  ServicesEvent servicesEvent = ServicesEvent::OnInitializeComplete;  // scene setting
  std::string sceneName;                                              // scene setting
  bool loadAdditive = false;                                          // scene setting
  bool loadAsync = false;                                             // scene setting
  engine::Ref<engine::GameObject> LevelLoader;  // scene: carries the LevelLoaderScript

  // Subscribes before the start-up component on the same object starts the platform.
  void Awake() override;
  // The LevelLoaderScript load type the two switches ask for.
  int LoadTypeOf() const;

 private:
  void OnServicesEvent();
  platform::Subscription subscription_;
};

}  // namespace shell
