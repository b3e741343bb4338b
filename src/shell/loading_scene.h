#pragma once
// The first screen: waits for the game services to start, after a notice when there is no
// internet.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {

class LoadingScene final : public engine::Behaviour<LoadingScene> {
 public:
  static inline constexpr double kNoInternetDelay = 6;  // seconds of game time

  engine::Ref<engine::GameObject> InternetWarning;  // scene: the no-internet notice
  engine::Ref<engine::GameObject>
      CloudObject;  // scene, hidden: the services start-up and scene mover

  void Awake() override;
  void StartGame();
};

}  // namespace shell
