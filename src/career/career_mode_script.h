#pragma once
// The start menu's way into the career: shows and hides the level-select panel, and closes it on
// the back key.
#include "engine/component.h"
#include "engine/object.h"

namespace career {

class CareerModeScript final : public engine::Behaviour<CareerModeScript> {
 public:
  engine::Ref<engine::GameObject> levelPanel;  // scene
  // True while the panel is open; it holds the back key then.
  bool LevelPanelShown = false;

  void ShowLevelPanel();
  void QuitLevelPanel();

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace career
