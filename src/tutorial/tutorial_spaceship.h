#pragma once
// The tutorial's ship: fires on its own, and any harmful touch crashes it and restarts the
// tutorial. No skin, score, coins, power-ups, shield or revive.
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace shell {
class SFXPlayer;
}

namespace tutorial {

class TutorialSpaceship final : public engine::Behaviour<TutorialSpaceship> {
 public:
  static inline bool deadoncollider = false;
  static inline float ProjectileFirePeriod = 0.28f;

  engine::GameObject* soundTrackObject = nullptr;  // scene
  engine::AudioSource* soundTrackAudioSource = nullptr;
  engine::GameObject* SFXPlayer = nullptr;         // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;
  engine::GameObject* rocketTemplate = nullptr;    // projectile template, scene
  float projectileSpeed = 15;
  float projectileFiringPeriod = 0.36f;
  engine::GameObject* ButtonLeft = nullptr;        // scene
  engine::GameObject* ButtonRight = nullptr;       // scene
  engine::GameObject* FlashAnimation = nullptr;    // template, scene
  bool dead = false;
  engine::Animation* Animation = nullptr;

  engine::Routine Shoot();
  void Fire();
  void PlayAnimationLeft();
  void PlayAnimationRight();
  void Death();
  void DeactivateSpaceshipLoadScene();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnCollisionEnter(engine::GameObject& other) override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace tutorial
