#pragma once
// The rating request the career shows after level 4: rate the game for the one-time reward, or
// not now; either way the level's result panel follows.
#include "engine/component.h"
#include "engine/object.h"

namespace services {

class RateUs final : public engine::Behaviour<RateUs> {
 public:
  static inline constexpr int kReward = 300;

  engine::Ref<engine::GameObject> LevelPanel;  // scene: the career result panel

  void Submit();
  void NotNow();
  void ReSave();

 private:
  void ShowLevelPanel();
};

}  // namespace services
