#pragma once
// The start menu's help button: opens and closes the settings panel, and starts the guided
// tutorial from it. While the panel is shown it holds the back key.
#include "engine/component.h"
#include "engine/object.h"

namespace screen_base {
class SFXPlayer;
}

namespace tutorial {

class InfoButton final : public engine::Behaviour<InfoButton> {
 public:
  engine::Ref<engine::GameObject> SettingsPanel;  // scene
  engine::Ref<engine::GameObject> SFXPlayer;      // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  engine::Ref<engine::GameObject> LevelLoader;  // scene

  void ShowSettings();
  void CloseSettings();
  void ShowTutorial();

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool Shown() const { return SettingsPanel && SettingsPanel->activeSelf(); }
};

}  // namespace tutorial
