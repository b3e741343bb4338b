#pragma once
// The rating request the career shows after level 4: rate the game for the one-time reward, or
// not now; either way the level's result panel follows.
#include "engine/component.h"
#include "engine/object.h"

namespace services {

class RateUs final : public engine::Behaviour<RateUs> {
 public:
  static inline constexpr int kReward = 300;

  engine::GameObject* LevelPanel = nullptr;  // scene: the career result panel

  void Submit();
  void NotNow();
  void ReSave();
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void ShowLevelPanel();
};

}  // namespace services
