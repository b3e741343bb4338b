#pragma once
// The play button of the menu and game-over screens: ranked play opens with the career, each
// play is counted, and the game-over screen announces the last rank change.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace screen_base {
class SFXPlayer;
}

namespace run {

class PlayButtonScript final : public engine::Behaviour<PlayButtonScript> {
 public:
  static inline constexpr int kRankedCareerLevel = 5;
  static inline constexpr int kRoundsCycle = 13;

  engine::Ref<engine::Text> RankUpText;       // scene
  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  engine::Ref<engine::GameObject> RankWarningPanel;  // scene
  engine::Ref<engine::GameObject> LevelLoader;       // scene

  void Start() override;
  void LoadGameScene();
  void CloseRankWarning();
  void ReSave();

 private:
  bool loading_ = false;
};

}  // namespace run
