#pragma once
// The seasonal candies: one in a career level, two in a ranked run, until the quest is complete.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class CandySpawner final : public engine::Behaviour<CandySpawner> {
 public:
  engine::Ref<engine::GameObject> candy;  // template tagged "ChristmasCandy"; scene
  int spawnTime = 0;                      // seconds of the last scheduled candy

  void SpawnCandy();

  void Start() override;
};

}  // namespace run
