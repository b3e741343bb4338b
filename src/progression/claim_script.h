#pragma once
// The coin claim of the result screen: the run's coins move into the wallet one by one under a
// coin fountain, then the play button shows. And the step that hides the claim when there is
// nothing to claim.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine

namespace screen_base {
class SFXPlayer;
}

namespace progression {

class ClaimScript final : public engine::Behaviour<ClaimScript> {
 public:
  static constexpr double kCoinInterval = 0.01;  // game seconds at least between two coins

  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  screen_base::SFXPlayer* SFXPlayerScript = nullptr;
  engine::Ref<engine::ParticleSystem> CoinSpawner;                  // scene: the coin fountain
  engine::Ref<engine::Text> claimText;                              // scene
  engine::Ref<engine::Button> claimButton, playButton, SkipButton;  // scene
  engine::Ref<engine::GameObject> AwardBox;                         // scene
  engine::Animation* AwardBoxAnimation = nullptr;
  int coincounter = 0;  // the transfer runs until the run's coins fall to this
  bool particlesystem_enabled = false;
  bool awardSFXPlayed = false;

  void Awake() override;
  void Update() override;
  void StartParticleSystem();
  // Leaving the screen (for the shop) pays what the claim still holds at once.
  void BankUnclaimed();
  void PlayAwardBoxSFXLater();
  void ReSave();

 private:
  engine::Routine Transfer();
};

class ClaimController final : public engine::Behaviour<ClaimController> {
 public:
  engine::Ref<engine::Button> claimButton, playButton, SkipButton;  // scene
  engine::Ref<engine::GameObject> AwardBox;                         // scene
  engine::Ref<engine::GameObject> CrateAward;                       // scene: the crate panel

  // After every component of the screen has been created, so that a crate panel a level-up has
  // just opened is seen.
  void Start() override;
};

}  // namespace progression
