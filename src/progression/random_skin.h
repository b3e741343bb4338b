#pragma once
// The random-skin offers: one skin the player does not own yet, a ring that empties in ten
// seconds, a video to win it and a skip. On the result screen after every twelfth ranked run it
// comes before the crates and the claim; in the career it hands over to the level's result panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/rewarded_ads.h"

namespace progression {

// What both offers share: the roll, the ring and the reward.
class RandomSkinOffer {
 public:
  static constexpr float kEmptyPerSecond = 0.1f;  // the ring empties in 10 s of game time

  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
  engine::Ref<engine::Image> CircleProgress;   // scene: the countdown ring
  engine::Ref<engine::Button> SkipAdButton;    // scene
  std::vector<std::string> DefaultSkins;       // the random skins' pictures, by display name
  engine::Ref<engine::Image> RandomSkinImage;  // scene: shows the drawn skin
  // Scene: carries the SkinWonCard that shows the ship once the video's reward has won it.
  engine::Ref<engine::GameObject> WonCard;

  // The drawn skin: the name of the picture shown.
  std::string Drawn() const;

 protected:
  // False when every listed skin is owned: there is nothing to offer.
  bool Roll(engine::Random& rng);
  // Empties the ring by one step; true once, when it runs out while still shown.
  bool Countdown(double step);
  void HideRingAndSkip();
  // Shows the video when it is loaded and, when it was shown, grants the drawn skin once its
  // reward comes, even after the screen has gone (nothing of the screen is touched then).
  // `reSave` is the offer's own ReSave, called 1 s later while the offer still exists.
  void ShowVideo(engine::Component& self, void (*reSave)(engine::Component&));
};

// Grants a won skin: its ownership (which saves), one more skin won, and a save.
void GrantRandomSkin(const std::string& skin);

class RandomSkinControllerScript final : public engine::Behaviour<RandomSkinControllerScript> {
 public:
  engine::Ref<engine::GameObject> WatchAd, SkipAd;  // scene: the offer, and its skip button
  engine::Ref<engine::Button> claimButton;          // scene
  engine::Ref<engine::GameObject> AwardBox;         // scene
  engine::Ref<engine::GameObject> coincontroller;   // scene
  engine::Ref<engine::GameObject> ClaimController;  // scene

  void Awake() override;
};

class RandomSkinButton final : public engine::Behaviour<RandomSkinButton>, public RandomSkinOffer {
 public:
  engine::Ref<engine::Button> claimButton, playButton, SkipButton;            // scene
  engine::Ref<engine::GameObject> AwardBox, coincontroller, ClaimController;  // scene
  engine::Ref<engine::Image> CrateBackground;  // scene: the crate panel
  engine::Ref<engine::Text> highscore, score;  // scene

  void Awake() override;
  void FixedUpdate() override;
  void WatchAd();
  void SkipAd();
  void ReSave();

 private:
  void HandOver();
  void ShowCratesIfLevelledUp();
};

class CareerRandomSkinButton final : public engine::Behaviour<CareerRandomSkinButton>,
                                     public RandomSkinOffer {
 public:
  engine::Ref<engine::GameObject> levelPanel;  // scene: the career's result panel

  void Awake() override;
  void FixedUpdate() override;
  void WatchAd();
  void SkipAd();
  void ReSave();

 private:
  void End();
};

// Shows the career offer when the ninth level is done and the tenth is chosen.
class CareerRandomSkinController final : public engine::Behaviour<CareerRandomSkinController> {
 public:
  // The level select's chosen level (its shared SelectedLevel), pointed at by the career scene;
  // none means no level is chosen.
  static inline const int* SelectedLevel = nullptr;
  engine::Ref<engine::GameObject> RandomSkinButton;  // scene: the career offer

  void Awake() override;
};

}  // namespace progression
