#pragma once
// What the ranked and the career ship share: the skin and its firing period, automatic fire, what
// the ship meets (candy, harm, the shield, power-ups), the power-up timers, the fall and the common
// steps of the end. The flags it shares with its mover, its near-miss sensor and the spawner are
// the run's (RunState). Each ship answers in one place each where it differs (CRTP hooks on Self):
//   float SpeedBuildUp()                     added to the glide when a shockwave ends
//   void StartUp()                           its own start-up step, before the skin
//   void FatalHit()                          a harmful touch with no shield
//   bool OtherTrigger(GameObject&)           a trigger only this ship knows (true: handled)
//   void Passed(GameObject& scoreCollider)   it passed an event's scoring trigger
//   void Death(), DeactivateSpaceshipLoadScene()
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "run/run_state.h"

namespace screen_base {
class SFXPlayer;
}

namespace run {

// The ships' tables and rules, the same in every run.
namespace ship_rules {
// The firing-period adjustment of the first family word found in a skin name (0 for none).
float SkinPeriodAdjustment(const std::string& spaceshipName);
// The glide bonus of a shockwave colour (0 for any other name).
float ShockwaveSpeedBonus(const std::string& shockwaveName);
// The glide bonus of the equipped shockwave colour.
float EquippedShockwaveBonus();
// The points an event scores in the ranked run (0 for a name outside the table).
int EventPoints(const std::string& eventName);
bool IsPowerUp(const std::string& tag);
// Harms the ship on overlap: bars, red Zubors and enemies only while still above the ship.
bool HarmfulOnOverlap(const engine::GameObject& o);
// An object the ship already dealt with this frame (a shield absorption, a pick-up) is on its way
// out; a second overlap or contact with it in the same step must not act again.
bool Gone(const engine::GameObject& o);
bool HarmsOnContact(const engine::GameObject& o);
void AddToLocalCounter(const char* key, int amount);
}  // namespace ship_rules

template <class Self>
class ShipCore : public engine::Behaviour<Self> {
 public:
  engine::Ref<RunState> runState;  // the run's; its scene's own when the builder set none
  RunState& state() { return ReachRunState(runState, *this); }

  engine::Ref<engine::GameObject> soundTrackObject;  // scene
  engine::Ref<engine::AudioSource> soundTrackAudioSource;
  engine::Ref<engine::GameObject> revivePanel;  // scene
  engine::Ref<engine::GameObject> SFXPlayer;    // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  // One picture per skin, named exactly like the skin (the engine's sprites are pictures by name).
  std::vector<std::string> SpaceShips;             // scene
  engine::Ref<engine::GameObject> rocketTemplate;  // template, scene
  float projectileSpeed = 15;
  float projectileFiringPeriod = 0.36f;
  engine::Ref<engine::GameObject> ButtonLeft;      // scene
  engine::Ref<engine::GameObject> ButtonRight;     // scene
  engine::Ref<engine::GameObject> FlashAnimation;  // template, scene
  engine::Ref<engine::GameObject> ShieldObject;    // scene
  engine::Ref<engine::Image> PowerUpIndicator;     // scene
  std::vector<std::string>
      PowerUpIndicatorList;  // pictures: 0 none, 1 rocket, 2 shield, 3 shockwave, 4 both
  engine::Ref<engine::Animation> powerUpAnimation;
  engine::Ref<engine::GameObject> TeleportParticleSystemViolet;  // template, scene
  engine::Ref<engine::GameObject> rocketPref;                    // template, scene
  bool dead = false;
  engine::Ref<engine::Animation> Animation;
  engine::Ref<engine::GameObject> EnemyExplosion;  // templates, scene
  engine::Ref<engine::GameObject> ZuborExplosion;
  engine::Ref<engine::GameObject> ZuborVerdeExplosion;
  engine::Ref<engine::GameObject> BarExplosion;
  float rocketPowerupTime = 5, shieldPowerupTime = 5, shockwavePowerupTime = 5,
        shockwaveRocketPowerupTime = 5;

  static float SkinPeriodAdjustment(const std::string& n) {
    return ship_rules::SkinPeriodAdjustment(n);
  }
  static float ShockwaveSpeedBonus(const std::string& n) {
    return ship_rules::ShockwaveSpeedBonus(n);
  }
  static int EventPoints(const std::string& n) { return ship_rules::EventPoints(n); }

  void UpdateSpaceShipImage();
  void SetProjectileFiringPeriod(const std::string& spaceshipName);
  void UpdateMovementSpeed();
  engine::Routine Shoot();
  void Fire();
  void PlayAnimationLeft();
  void PlayAnimationRight();
  void PlayPowerUpAnimation();
  void StopRocketPowerUp();
  void StopShockwavePowerUp();
  void StopShockWaveRocketPowerUp();
  void StopShieldPowerUp();
  void ReactivateNearMiss();
  void DeathFX();
  void ReactivateSoundtrack();
  void ReSave();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnCollisionEnter(engine::GameObject& other) override;

  // Hook defaults.
  float SpeedBuildUp() { return 0; }
  bool OtherTrigger(engine::GameObject& /*other*/) { return false; }

 protected:
  Self& self() { return static_cast<Self&>(*this); }
  // The first step of every fatal hit: the ship is down, and the revive offer opens unless it is
  // already open or the ship is past saving.
  void OpenReviveOffer();
  // The steps every final death shares: the ship is dead, its buttons hidden, the flash, the slow
  // motion, and the ship's leaving 0.4 s of scaled time later.
  void EndRun();
  void Spawn(engine::GameObject* effect, engine::Vec3 at, engine::Vec3 rotation = {});

 private:
  void AbsorbByShield(engine::GameObject& other);
  void PickUp(engine::GameObject& powerUp);
  void ShowIndicator(int index);
};

}  // namespace run
