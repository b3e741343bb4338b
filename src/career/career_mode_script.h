#pragma once
// The start menu's way into the career: shows and hides the level-select panel, and closes it on
// the back key.
#include "engine/component.h"
#include "engine/object.h"

namespace career {

class CareerModeScript final : public engine::Behaviour<CareerModeScript> {
 public:
  // True while the panel is open; the menu's own back key leaves the press to the panel then.
  static inline bool LevelPanelShown = false;

  engine::Ref<engine::GameObject> levelPanel;  // scene

  void ShowLevelPanel();
  void QuitLevelPanel();

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace career
