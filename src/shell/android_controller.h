#pragma once
// The start menu's back key and its exit dialog.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class InputState;
}  // namespace engine

namespace shell {

class AndroidController final : public engine::Behaviour<AndroidController> {
 public:
  engine::Ref<engine::Button> careerButton;    // scene
  engine::Ref<engine::Button> rankedButton;    // scene
  engine::Ref<engine::GameObject> ExitObject;  // scene: the exit dialog

  // A panel has the back key: one of the menu's own, whose open flags are true while it is open
  // and for 1 s after it closes, or any panel holding it through the input (HoldBackKey).
  static bool AnyPanelOpen(const engine::InputState& input);

  void Awake() override;
  void Update() override;
  void QuitGame();
  void ResumeGame();
};

}  // namespace shell
