#pragma once
// A career level's back key: pauses the level or resumes it, and on the result panel leaves for
// the start menu. While the rating request or the random-skin offer is up it does nothing.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class AndroidControllerGame final : public engine::Behaviour<AndroidControllerGame> {
 public:
  engine::Ref<engine::Button> pauseButton;        // scene
  engine::Ref<engine::GameObject> tapToContinue;  // scene: the pause overlay
  engine::Ref<engine::GameObject> LevelPanel;     // scene: the result panel
  engine::Ref<engine::GameObject> rateUs;         // scene
  engine::Ref<engine::GameObject> skinReward;     // scene: the random-skin offer
  engine::Ref<engine::GameObject> LevelLoader;    // scene

  void Update() override;
  void ExitGame();
  void ContinueGame();

 private:
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
};

}  // namespace shell
