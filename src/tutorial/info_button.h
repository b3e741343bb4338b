#pragma once
// The start menu's help button: opens and closes the settings panel, and starts the guided
// tutorial from it.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {
class SFXPlayer;
}

namespace tutorial {

class InfoButton final : public engine::Behaviour<InfoButton> {
 public:
  static inline bool settingsPanel = false;  // the settings panel is open
  // The frame in which the back key closed the panel, so that the menu's own back key does not
  // open the exit dialog on the same press.
  static inline long backKeyCloseFrame = -1;

  engine::GameObject* SettingsPanel = nullptr;  // scene
  engine::GameObject* SFXPlayer = nullptr;      // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;
  engine::GameObject* LevelLoader = nullptr;    // scene

  void ShowSettings();
  void CloseSettings();
  void ShowTutorial();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace tutorial
