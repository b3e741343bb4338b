#pragma once
// The start menu's back key and its exit dialog.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class AndroidController final : public engine::Behaviour<AndroidController> {
 public:
  engine::Ref<engine::Button> careerButton;  // scene
  engine::Ref<engine::Button> rankedButton;  // scene
  engine::Ref<engine::GameObject> ExitObject;  // scene: the exit dialog

  // The open flags of the start menu's sliding panels, each true while its panel is open and for
  // 1 s after it closes: the back key is then the panel's own. The panels that exist are listed
  // already; a panel added later registers its flag once (a flag already listed is not added again).
  static void AddOpenPanelFlag(const bool* flag);
  static bool AnyPanelOpen();

  void Awake() override;
  void Update() override;
  void QuitGame();
  void ResumeGame();

 private:
  static std::vector<const bool*>& PanelFlags();
};

}  // namespace shell
