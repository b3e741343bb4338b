#pragma once
// What a projectile or rocket of the ship does to what it hits.
#include "engine/component.h"
#include "engine/object.h"
#include "run/run_state.h"

namespace screen_base {
class SFXPlayer;
}

namespace run {

class Rocket final : public engine::Behaviour<Rocket> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer
  engine::Ref<RunState> runState;  // the run's, for its enemy flash; its scene's own when unset
  // Hit effects; templates, scene.
  engine::Ref<engine::GameObject> EnemyExplosion;
  engine::Ref<engine::GameObject> ZuborExplosion;
  engine::Ref<engine::GameObject> ZuborVerdeExplosion;
  engine::Ref<engine::GameObject> BarExplosion;
  engine::Ref<engine::GameObject> RocketExplosion;
  engine::Ref<engine::GameObject> BirdExplosion;

  void Awake() override;
  void OnTriggerEnter(engine::GameObject& other) override;

 private:
  void Explode(engine::GameObject* effect, engine::Vec3 at, bool tiltedBack);
  void CountSlain(const char* key);
};

}  // namespace run
