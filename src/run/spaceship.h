#pragma once
// The player's ship in the ranked run: it scores points, rates the run at its end and leaves for
// the game-over screen. The rest is the ship core every run shares.
#include "run/ship_core.h"

namespace run {

class Spaceship final : public ShipCore<Spaceship> {
 public:
  engine::Ref<engine::GameObject> LevelLoader;  // scene

  void Death();
  void DeactivateSpaceshipLoadScene();

  // Hooks of the core.
  float SpeedBuildUp();
  void StartUp();
  void FatalHit();
  void Passed(engine::GameObject& scoreCollider);
};

}  // namespace run
