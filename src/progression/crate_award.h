#pragma once
// The award crates a level-up opens on the result screen: three closed crates hide 10, 100 and
// 500 coins; one opens for free, a second after a rewarded video.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/event.h"
#include "platform/rewarded_ads.h"

namespace screen_base {
class SFXPlayer;
}

namespace progression {

class LevelSystem;

class CrateAward final : public engine::Behaviour<CrateAward> {
 public:
  // The values behind crates 1, 2 and 3 for each draw of r (1..6).
  static constexpr int kLayouts[6][3] = {{10, 100, 500}, {10, 500, 100}, {100, 10, 500},
                                         {100, 500, 10}, {500, 10, 100}, {500, 100, 10}};

  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  engine::Ref<LevelSystem> levelSystem;       // scene: the ring the continue button finishes
  screen_base::SFXPlayer* SFXPlayerScript = nullptr;
  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
  bool CrateOpened = false;  // one is open and no other is unlocked yet
  int values[3] = {};        // the coins behind crates 1, 2 and 3, drawn when the panel shows
  float howMany = 0;         // crates opened on this panel
  engine::Ref<engine::Button> crate1, crate2, crate3;         // scene
  engine::Ref<engine::Text> crate1Txt, crate2Txt, crate3Txt;  // scene
  engine::Ref<engine::Image> Xcrate1, Xcrate2, Xcrate3;       // scene: the crosses
  engine::Ref<engine::Button> watchAd, continueButton;        // scene
  engine::Ref<engine::Image> CrateBackground;                 // scene: the panel
  engine::Ref<engine::Button> ClaimButton;                    // scene
  engine::Ref<engine::GameObject> awardbox;                   // scene
  engine::Ref<engine::Button> playButton;                     // scene
  engine::Ref<engine::Text> highscore, score;                 // scene

  void Awake() override;
  void PressCrate1() { Press(0); }
  void PressCrate2() { Press(1); }
  void PressCrate3() { Press(2); }
  void PressWatchAddButton();
  void GiveReward();
  void ContinueGame();
  void ReSave();

 private:
  void Press(int k);
  // One pair of handlers per watch press; they go with the panel, so a video that ends after the
  // screen has been left touches nothing of it.
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace progression
