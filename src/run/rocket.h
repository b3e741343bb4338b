#pragma once
// What a projectile or rocket of the ship does to what it hits.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {
class SFXPlayer;
}

namespace run {

class Rocket final : public engine::Behaviour<Rocket> {
 public:
  engine::GameObject* SFXPlayer = nullptr;  // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;
  // Hit effects; templates, scene.
  engine::GameObject* EnemyExplosion = nullptr;
  engine::GameObject* ZuborExplosion = nullptr;
  engine::GameObject* ZuborVerdeExplosion = nullptr;
  engine::GameObject* BarExplosion = nullptr;
  engine::GameObject* RocketExplosion = nullptr;
  engine::GameObject* BirdExplosion = nullptr;

  void Awake() override;
  void OnTriggerEnter(engine::GameObject& other) override;
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void Explode(engine::GameObject* effect, engine::Vec3 at, bool tiltedBack);
  void CountSlain(const char* key);
};

}  // namespace run
