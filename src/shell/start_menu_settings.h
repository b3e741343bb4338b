#pragma once
// The start menu's own duties when it opens: the sound setting, the hidden reward, the ranked
// button's look and the coin cap.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace shell {

class StartMenuSettings final : public engine::Behaviour<StartMenuSettings> {
 public:
  static inline constexpr double kEasterEggDelay = 60;  // seconds of game time on the menu
  static inline constexpr int kEasterEggCoins = 1000;
  static inline constexpr int kRankedCareerLevel = 5;

  std::vector<std::string> rankButtonImages;       // scene; 0: open, 1: locked
  engine::Ref<engine::GameObject> RankButton;      // scene; carries an image
  engine::Ref<engine::GameObject> EasterEggPanel;  // scene

  void Awake() override;
  void ClaimEasterEgg();
  void ShowEasterEgg();
  void ReSave();
};

}  // namespace shell
