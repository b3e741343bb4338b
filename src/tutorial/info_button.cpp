#include "tutorial/info_button.h"

#include "engine/input.h"
#include "engine/world.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace tutorial {

void InfoButton::Start() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

void InfoButton::FixedUpdate() {
  // A page opened over the settings (the options) holds the key above it and closes first.
  if (Shown() && world().Input().TakeBackKey(this)) CloseSettings();
}

// The hold follows the panel after the frame's updates too, whichever control showed or hid it.
void InfoButton::LateUpdate() {
  if (Shown())
    world().Input().HoldBackKey(this, Watch());
  else
    world().Input().ReleaseBackKey(this);
}

void InfoButton::OnDestroy() { world().Input().ReleaseBackKey(this); }

void InfoButton::ShowSettings() {
  world().Input().HoldBackKey(this, Watch());
  if (SettingsPanel) SettingsPanel->SetActive(true);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

void InfoButton::CloseSettings() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
}

void InfoButton::ShowTutorial() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel("Tutorial", 0);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

}  // namespace tutorial
