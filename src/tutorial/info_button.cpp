#include "tutorial/info_button.h"

#include "engine/input.h"
#include "engine/world.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace tutorial {

void InfoButton::Awake() { settingsPanel = false; }

void InfoButton::Start() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

void InfoButton::FixedUpdate() {
  // A page opened over the settings (the options) holds the key and closes first.
  if (world().Input().BackKeyDown() && settingsPanel && !world().Input().BackKeyHeld()) {
    CloseSettings();
    // The press closed the panel: the menu's own back key must not open the exit dialog on it.
    world().Input().ConsumeBackKey();
  }
}

void InfoButton::ShowSettings() {
  settingsPanel = true;
  if (SettingsPanel) SettingsPanel->SetActive(true);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

void InfoButton::CloseSettings() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
  settingsPanel = false;
}

void InfoButton::ShowTutorial() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel("Tutorial", 0);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

}  // namespace tutorial
