#pragma once
// The player's ship in the ranked run: skin, automatic fire, what it meets, power-ups, death.
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace shell {
class SFXPlayer;
}

namespace run {

class Spaceship final : public engine::Behaviour<Spaceship> {
 public:
  static inline bool deadoncollider = false;
  static inline bool spawnShockWaveRocket = false;
  static inline bool shieldActivated = false;
  static inline bool shockWavePowerupEnabled = false;
  static inline bool deactivateNearMissTemporary = false;
  static inline float ProjectileFirePeriod = 0.28f;

  engine::GameObject* soundTrackObject = nullptr;  // scene
  engine::AudioSource* soundTrackAudioSource = nullptr;
  engine::GameObject* revivePanel = nullptr;       // scene
  engine::GameObject* SFXPlayer = nullptr;         // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;
  // One picture per skin, named exactly like the skin (the engine's sprites are pictures by name).
  std::vector<std::string> SpaceShips;             // scene
  engine::GameObject* rocketTemplate = nullptr;    // template, scene
  float projectileSpeed = 15;
  float projectileFiringPeriod = 0.36f;
  engine::GameObject* ButtonLeft = nullptr;        // scene
  engine::GameObject* ButtonRight = nullptr;       // scene
  engine::GameObject* FlashAnimation = nullptr;    // template, scene
  engine::GameObject* ShieldObject = nullptr;      // scene
  engine::Image* PowerUpIndicator = nullptr;       // scene
  std::vector<std::string> PowerUpIndicatorList;   // pictures: 0 none, 1 rocket, 2 shield, 3 shockwave, 4 both
  engine::Animation* powerUpAnimation = nullptr;
  engine::GameObject* TeleportParticleSystemViolet = nullptr;  // template, scene
  engine::GameObject* rocketPref = nullptr;        // template, scene
  engine::GameObject* LevelLoader = nullptr;       // scene
  bool dead = false;
  engine::Animation* Animation = nullptr;
  engine::GameObject* EnemyExplosion = nullptr;       // templates, scene
  engine::GameObject* ZuborExplosion = nullptr;
  engine::GameObject* ZuborVerdeExplosion = nullptr;
  engine::GameObject* BarExplosion = nullptr;
  float rocketPowerupTime = 5, shieldPowerupTime = 5, shockwavePowerupTime = 5, shockwaveRocketPowerupTime = 5;

  // The firing-period adjustment of the first family word found in a skin name (0 for none), and
  // the glide bonus of a shockwave colour (0 for any other name).
  static float SkinPeriodAdjustment(const std::string& spaceshipName);
  static float ShockwaveSpeedBonus(const std::string& shockwaveName);
  // The points an event scores when the ship passes its scoring trigger.
  static int EventPoints(const std::string& eventName);

  void UpdateSpaceShipImage();
  void SetProjectileFiringPeriod(const std::string& spaceshipName);
  static void UpdateMovementSpeed();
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
  void Death();
  void ReactivateSoundtrack();
  void DeactivateSpaceshipLoadScene();
  void ReSave();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnCollisionEnter(engine::GameObject& other) override;
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void FatalHit();
  void AbsorbByShield(engine::GameObject& other);
  void PickUp(engine::GameObject& powerUp);
  void ShowIndicator(int index);
  void Spawn(engine::GameObject* effect, engine::Vec3 at, engine::Vec3 rotation = {});
};

}  // namespace run
