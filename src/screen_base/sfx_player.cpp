/*
 * Turns named game sounds into one-shot clips: each public operation pairs a clip field with one
 * of three volume fields and passes both to Play, which hands them to the world's audio. Clip
 * names and volumes are read at each call, so later changes to them apply from the next sound.
 */
#include "screen_base/sfx_player.h"

#include "engine/object.h"
#include "engine/render.h"
#include "engine/world.h"

namespace screen_base {

void SFXPlayer::Awake() {
  // Names are read once, here: a clip field left out of this list, or renamed afterwards, is not
  // requested ahead.
  for (const std::string* clip :
       {&zuborRosuSFX, &zuborVerdeSFX, &awardBoxSFX, &buttonSFX, &deathSFX, &coinSFX, &levelUpSFX,
        &powerupReceivedSFX, &nearMissSFX, &panelSwipeSFX, &rankUpSFX, &rankDownSFX, &fireworkSFX,
        &starSFX, &coinTallySFX})
    world().Audio().Prepare(*clip);
}

void SFXPlayer::Play(const std::string& clip, float clipVolume) {
  const engine::Camera* camera = world().MainCamera();
  // With no main camera the clip still plays, at the world origin.
  const engine::Vec3 at = camera ? camera->gameObject().Position() : engine::Vec3{};
  world().Audio().PlayClipAtPoint(clip, at, clipVolume);
}

void SFXPlayer::PlayButtonSFX() { Play(buttonSFX, volume); }
void SFXPlayer::PlayPanelSwipeSFX() { Play(panelSwipeSFX, volume); }
void SFXPlayer::PlayDeathSFX() { Play(deathSFX, volume); }
void SFXPlayer::PlayPowerupReceivedSFX() { Play(powerupReceivedSFX, volume); }
// Enemies and birds share the coin clip.
void SFXPlayer::PlayEnemySFX() { Play(coinSFX, volumeCoins); }
void SFXPlayer::PlayBirdSFX() { Play(coinSFX, volumeCoins); }
void SFXPlayer::PlayZuborRosuSFX() { Play(zuborRosuSFX, volumeZubors); }
void SFXPlayer::PlayZuborVerdeSFX() { Play(zuborVerdeSFX, volumeZubors); }
void SFXPlayer::PlayNearMissSFX() { Play(nearMissSFX, volume); }
void SFXPlayer::PlayAwardBoxSFX() { Play(awardBoxSFX, volume); }
void SFXPlayer::PlayLevelUpSFX() { Play(levelUpSFX, volume); }
void SFXPlayer::PlayRankUpSFX() { Play(rankUpSFX, volume); }
void SFXPlayer::PlayRankDownSFX() { Play(rankDownSFX, volume); }
// With the default volume of 0.25 this comes to 4 * 0.25 = 1.0; raising volume raises it fourfold.
void SFXPlayer::PlayFireworkSFX() { Play(fireworkSFX, 4 * volume); }
void SFXPlayer::PlayStarSFX() { Play(starSFX, 4 * volume); }
void SFXPlayer::PlayCoinTallySFX() { Play(coinTallySFX, volumeCoins); }

}  // namespace screen_base
