#pragma once
// The experience ring of the result screen: the run's score fills it, each full ring is a level.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace screen_base {
class SFXPlayer;
}

namespace progression {

class LevelSystem final : public engine::Behaviour<LevelSystem> {
 public:
  float FillSpeed = 0.12f;  // ring units per second of game time
  bool LevelUp = false;     // this run's score reaches a new level
  // Set by the crate panel's continue button: the ring finishes at once, then clears it.
  bool ContinueButtonPress = false;

  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  screen_base::SFXPlayer* SFXPlayerScript = nullptr;
  engine::Ref<engine::Image> CrateBackground;      // scene: the crate panel
  engine::Ref<engine::Button> ClaimButton;         // scene
  engine::Ref<engine::GameObject> awardbox;        // scene
  engine::Ref<engine::GameObject> coinController;  // scene: carries the coin claim
  engine::Ref<engine::Text> highscore, score;      // scene
  engine::Ref<engine::Image> circleprogress;       // scene: the ring
  engine::Ref<engine::Text> leveltext;             // scene
  // Spawned on the ring once per level gained; it removes itself.
  engine::Ref<engine::GameObject> levelUpParticleSystem;  // scene: a template

  int currentlevel = 0;
  float currentxp = 0;  // stored progress before this run: where the ring starts
  float xp_to_add = 0;  // still to add, in ring units
  float levelMultiplier = 48;
  float ratio = 12;

  void Awake() override;
  void FixedUpdate() override;
  void ReSave();

 private:
  float Target() const { return currentxp + xp_to_add; }
  // One step of filling; false when the ring has nothing left to do.
  bool Advance(bool normalMode);
  void LevelUpNow(bool normalMode);
};

}  // namespace progression
