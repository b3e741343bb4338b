#pragma once
// The play button of the menu and game-over screens: ranked play opens with the career, each
// play is counted, and the game-over screen announces the last rank change.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace shell {
class SFXPlayer;
}

namespace run {

class PlayButtonScript final : public engine::Behaviour<PlayButtonScript> {
 public:
  static inline constexpr int kRankedCareerLevel = 5;
  static inline constexpr int kRoundsCycle = 13;

  engine::Text* RankUpText = nullptr;              // scene
  engine::GameObject* SFXPlayer = nullptr;         // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;
  engine::GameObject* RankWarningPanel = nullptr;  // scene
  engine::GameObject* LevelLoader = nullptr;       // scene

  void Start() override;
  void LoadGameScene();
  void CloseRankWarning();
  void ReSave();
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  bool loading_ = false;
};

}  // namespace run
