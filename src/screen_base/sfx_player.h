#pragma once
// The sound-effect player of every screen: each operation plays its clip once at its volume.
#include <string>

#include "engine/component.h"

namespace screen_base {

class SFXPlayer final : public engine::Behaviour<SFXPlayer> {
 public:
  std::string zuborRosuSFX, zuborVerdeSFX;  // clip names; scene
  std::string awardBoxSFX, buttonSFX, deathSFX, coinSFX, levelUpSFX, powerupReceivedSFX,
      nearMissSFX, panelSwipeSFX, rankUpSFX, rankDownSFX, fireworkSFX, starSFX;
  // A tally of coins landing one after another: one short tick, at most one per
  // kTallyTickSeconds, however fast they land (a clip per coin piled into a roar).
  std::string coinTallySFX;
  static constexpr double kTallyTickSeconds = 1.0 / 12;
  float volume = 0.25f;
  float volumeCoins = 0.2f;
  float volumeZubors = 0.1f;

  // Asks for every clip ahead, so that the first play of each is heard (a clip that is not made
  // yet is not played).
  void Awake() override;

  void PlayButtonSFX();
  void PlayPanelSwipeSFX();
  void PlayDeathSFX();
  void PlayPowerupReceivedSFX();
  void PlayEnemySFX();
  void PlayBirdSFX();
  void PlayZuborRosuSFX();
  void PlayZuborVerdeSFX();
  void PlayNearMissSFX();
  void PlayAwardBoxSFX();
  void PlayLevelUpSFX();
  void PlayRankUpSFX();
  void PlayRankDownSFX();
  void PlayFireworkSFX();
  void PlayStarSFX();
  void PlayCoinTallySFX();

 private:
  // One shot at the main camera's position, where the listener is.
  void Play(const std::string& clip, float clipVolume);
};

}  // namespace screen_base
