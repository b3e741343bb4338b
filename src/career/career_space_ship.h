#pragma once
// The ship of a career level: it earns level coins instead of points, ends the level at the finish
// line and hands each result to the level manager; no rating, no high score. The rest is the ship
// core every run shares.
#include "run/ship_core.h"

namespace career {

class LevelManager;

class CareerSpaceShip final : public run::ShipCore<CareerSpaceShip> {
 public:
  static constexpr int kCoinsPerEvent = 3;  // into the level's run state's CareerCoins

  engine::Ref<engine::GameObject> LevelFinishPanel;  // scene
  engine::Ref<engine::GameObject> LevelManagerObj;   // scene
  engine::Ref<LevelManager> LevelManagerScript;
  engine::Ref<engine::GameObject> RandomSkinButton;  // scene: the random-skin offer
  engine::Ref<engine::GameObject> rateUs;            // scene
  engine::Ref<engine::GameObject> questButton;       // scene
  engine::Ref<engine::GameObject> questPanel;        // scene

  void Death();
  void DeactivateSpaceshipLoadScene();
  void WinGame();

  // Hooks of the core.
  void StartUp();
  void FatalHit();
  bool OtherTrigger(engine::GameObject& other);
  void Passed(engine::GameObject& scoreCollider);

 private:
  void ShowResult();
};

}  // namespace career
