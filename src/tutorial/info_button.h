#pragma once
// The start menu's help button: opens and closes the settings panel, and starts the guided
// tutorial from it.
#include "engine/component.h"
#include "engine/object.h"

namespace screen_base {
class SFXPlayer;
}

namespace tutorial {

class InfoButton final : public engine::Behaviour<InfoButton> {
 public:
  static inline bool settingsPanel = false;  // the settings panel is open

  engine::Ref<engine::GameObject> SettingsPanel;  // scene
  engine::Ref<engine::GameObject> SFXPlayer;      // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  engine::Ref<engine::GameObject> LevelLoader;  // scene

  void ShowSettings();
  void CloseSettings();
  void ShowTutorial();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace tutorial
