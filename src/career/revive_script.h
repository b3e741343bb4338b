#pragma once
// The revive offer of a career level: the shared offer, which also pauses the level bar while it
// is open, and after a revive lets one more event come before the finish line.
#include "ads/revive_core.h"

namespace career {

class CareerEventSpawner;
class CareerSpaceShip;
class CareerPlayerController;

class ReviveScript final : public ads::ReviveCore<ReviveScript, CareerEventSpawner, CareerSpaceShip,
                                                  CareerPlayerController> {
 public:
  engine::Ref<engine::GameObject> LevelBar;  // scene: carries the bar's animator

  void Opened(CareerEventSpawner& spawner);
  void Revived(CareerEventSpawner& spawner);

 private:
  void RunLevelBar(bool running);
};

}  // namespace career
