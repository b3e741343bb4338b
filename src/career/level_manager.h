#pragma once
// A career level's frame: its title and first-level hint, the stars along the level bar, and the
// result panel ("Level Complete" / "Level Failed") with its two coin claims, the saving of
// progress, and next, retry and menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/event.h"
#include "platform/rewarded_ads.h"

namespace screen_base {
class SFXPlayer;
}

namespace career {

class LevelManager final : public engine::Behaviour<LevelManager> {
 public:
  static constexpr float kFirstStarAt = 0.56f;
  // A failed level's stars: they still show how far the ship got, too faint to read as a prize.
  static constexpr engine::Color kFailedStarTint = engine::Color(0.6f, 0.6f, 0.72f, 0.5f);
  static constexpr float kSecondStarAt = 0.97f;

  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;
  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
  engine::Ref<engine::GameObject> StarsParticleSystem;   // scene
  engine::Ref<engine::GameObject> StarsParticleSystem2;  // scene
  engine::Ref<engine::Image> LevelFillBar;               // scene; read, never written
  engine::Ref<engine::Text> LevelCompleteText;           // scene
  std::string goldStar;                                  // picture of a lit star
  engine::RefList<engine::Image> stars;                  // scene: the three star images
  engine::Ref<engine::GameObject> lockPlay;  // scene: the next button's lock, child of the button
  engine::Ref<engine::GameObject> eventSpawner;     // scene
  engine::Ref<engine::GameObject> pauseButton;      // scene
  engine::Ref<engine::GameObject> Fireworks;        // scene
  engine::Ref<engine::GameObject> FreeCoinSpawner;  // scene
  engine::Ref<engine::GameObject> AdCoinSpawner;    // scene
  engine::Ref<engine::GameObject> LevelLoader;      // scene
  engine::Ref<engine::GameObject> QuestPanel;       // scene
  engine::Ref<engine::GameObject> TutorialImage;    // scene
  engine::Ref<engine::Text> FreeClaimText;          // scene; its parent is the free-claim button
  engine::Ref<engine::Text> AdClaimText;            // scene; its parent is the ad-claim button
  engine::Ref<engine::Text> LevelText;              // scene

  void SetWin();
  void SetDeath();
  void FreeCollect();
  void AdCollect();
  void GiveReward();
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward();
  void BackToMenu();
  void RetryLevel();
  void NextLevel();
  void ReSave();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // The claimed-state overlays: child 2 of the free-claim button, child 3 of the ad-claim button.
  static constexpr int kFreeUsedChild = 2;
  static constexpr int kAdUsedChild = 3;

 private:
  void SetClaimText();
  void MarkClaimsUsed();
  void LightStar(int index);
  engine::GameObject* NextButton() const;
  void Load(const std::string& scene);

  bool claimed_ = false;
  std::shared_ptr<platform::RewardedAd> subscribedTo_;  // the video whose handlers are held
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace career
