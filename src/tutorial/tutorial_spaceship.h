#pragma once
// The tutorial's ship: fires on its own, and any harmful touch crashes it and restarts the
// tutorial. No skin, score, coins, power-ups, shield or revive.
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "run/run_state.h"

namespace screen_base {
class SFXPlayer;
}

namespace tutorial {

class TutorialSpaceship final : public engine::Behaviour<TutorialSpaceship> {
 public:
  engine::Ref<run::RunState> runState;  // the tutorial's; its scene's own when none was set
  run::RunState& state() { return run::ReachRunState(runState, *this); }

  engine::Ref<engine::GameObject> soundTrackObject;  // scene
  engine::Ref<engine::AudioSource> soundTrackAudioSource;
  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  engine::Ref<engine::GameObject> rocketTemplate;  // projectile template, scene
  float projectileSpeed = 15;
  float projectileFiringPeriod = 0.36f;
  engine::Ref<engine::GameObject> ButtonLeft;      // scene
  engine::Ref<engine::GameObject> ButtonRight;     // scene
  engine::Ref<engine::GameObject> FlashAnimation;  // template, scene
  bool dead = false;
  engine::Ref<engine::Animation> Animation;

  engine::Routine Shoot();
  void Fire();
  void PlayAnimationLeft();
  void PlayAnimationRight();
  void Death();
  void DeactivateSpaceshipLoadScene();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnCollisionEnter(engine::GameObject& other) override;
};

}  // namespace tutorial
