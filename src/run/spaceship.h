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

namespace screen_base {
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
  engine::Ref<engine::GameObject> LevelLoader;                   // scene
  bool dead = false;
  engine::Ref<engine::Animation> Animation;
  engine::Ref<engine::GameObject> EnemyExplosion;  // templates, scene
  engine::Ref<engine::GameObject> ZuborExplosion;
  engine::Ref<engine::GameObject> ZuborVerdeExplosion;
  engine::Ref<engine::GameObject> BarExplosion;
  float rocketPowerupTime = 5, shieldPowerupTime = 5, shockwavePowerupTime = 5,
        shockwaveRocketPowerupTime = 5;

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

 private:
  void FatalHit();
  void AbsorbByShield(engine::GameObject& other);
  void PickUp(engine::GameObject& powerUp);
  void ShowIndicator(int index);
  void Spawn(engine::GameObject* effect, engine::Vec3 at, engine::Vec3 rotation = {});
};

}  // namespace run
