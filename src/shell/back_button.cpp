/*
 * Looks up the sound player once, on creation; a press then asks for the transition first and
 * plays the sound second.
 */
#include "shell/back_button.h"

#include "screen_base/sfx_player.h"
#include "shell/pause_button.h"

namespace shell {

void BackButton::Awake() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

void BackButton::GoBack() {
  LoadWithTransition(LevelLoader, "StartMenu");
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

}  // namespace shell
