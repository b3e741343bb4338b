/*
 * Keeps the sound switch and the control scheme marks in step with what is stored. Awake reads
 * both values and sets pictures and audio from them; after that each handler changes the value,
 * the picture and the effect together. The sound setting lives in the local settings and the
 * scheme in the synced variables, so they are saved by different calls.
 */
#include "shell/sound_controller.h"

#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"

namespace shell {
namespace {

using player_data::SyncedVariables;

// An index past the end of the list leaves the image with the picture it had.
void SetPicture(engine::Image* image, const std::vector<std::string>& pictures, size_t index) {
  if (image && index < pictures.size()) image->picture = pictures[index];
}

void Show(engine::Image* image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}

}  // namespace

void SoundController::Awake() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  // Any other stored value leaves audio as it is.
  const int sound = player_data::Settings().GetInt(player_data::keys::SoundSettings);
  if (sound == 0) {
    ShowSound(true);
    world().Audio().SetPaused(false);
  } else if (sound == 1) {
    ShowSound(false);
    world().Audio().SetPaused(true);
  }
  // Any nonzero preference is shown as hold.
  ShowScheme(SyncedVariables::MovementPreference != 0);
}

void SoundController::SoundVolume() {
  auto& settings = player_data::Settings();
  const int sound = settings.GetInt(player_data::keys::SoundSettings);
  if (sound == 0) {
    ShowSound(false);
    settings.SetInt(player_data::keys::SoundSettings, 1);
    // No click is played on this branch, since all audio has just been paused.
    world().Audio().SetPaused(true);
  } else if (sound == 1) {
    ShowSound(true);
    settings.SetInt(player_data::keys::SoundSettings, 0);
    world().Audio().SetPaused(false);
    PlayButton();  // after unpausing, so it is heard
  } else {
    return;
  }
  // A choice the player made by hand: kept even if the program is killed before it quits.
  settings.Write();
}

void SoundController::SelectSwipe() {
  // Choosing the scheme already in force returns here, so it costs no save and makes no click.
  if (SyncedVariables::MovementPreference == 0) return;
  SyncedVariables::MovementPreference = 0;
  player_data::SaveAndReSave(*this);
  ShowScheme(false);
  PlayButton();
}

void SoundController::SelectHold() {
  if (SyncedVariables::MovementPreference == 1) return;
  SyncedVariables::MovementPreference = 1;
  player_data::SaveAndReSave(*this);
  ShowScheme(true);
  PlayButton();
}

void SoundController::QuitSettingsPanel() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
  PlayButton();
}

void SoundController::ReSave() { SyncedVariables::Save(); }

void SoundController::ShowSound(bool on) {
  // Pictures come in pairs, icon then button: 0 and 1 for sound on, 2 and 3 for off.
  SetPicture(SoundIcon, SoundSprites, on ? 0 : 2);
  SetPicture(SoundButtonImage, SoundSprites, on ? 1 : 3);
}

void SoundController::ShowScheme(bool hold) {
  Show(swipeCheck, !hold);
  Show(holdCheck, hold);
}

void SoundController::PlayButton() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

}  // namespace shell
