#pragma once
// The start menu's back key and its exit dialog. The press is the screen's when no panel holds
// the key.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class AndroidController final : public engine::Behaviour<AndroidController> {
 public:
  engine::Ref<engine::Button> careerButton;    // scene
  engine::Ref<engine::Button> rankedButton;    // scene
  engine::Ref<engine::GameObject> ExitObject;  // scene: the exit dialog

  void Awake() override;
  void Update() override;
  void QuitGame();
  void ResumeGame();
};

}  // namespace shell
