// The career's random-skin offer as a part of a scene: built over a stand-in for the career's
// result panel, it shows when the ninth level is done and the tenth chosen, and whatever ends it
// shows the result panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_mob.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/random_skin.h"
#include "scenes/kit.h"
#include "scenes/payout.h"
#include "services/game_services.h"
#include "shop/random_roll.h"
#include "support/game_fixture.h"

namespace {

using player_data::SyncedVariables;
using progression::CareerRandomSkinController;

// Is ready at once and only counts its showings. No reward follows from Show; a test raises
// OnUserEarnedReward itself, so it decides whether and how often the reward arrives.
class FakeAd final : public platform::RewardedAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return true; }
  void Show() override { ++shows; }
  int shows = 0;
};

class CareerSkinOffer : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    ad_ = std::make_shared<FakeAd>();
    ads::AdMob::rewardedVideo = ad_;
    // The controller reads the level through this pointer, so Open changes the choice just by
    // writing selected_.
    CareerRandomSkinController::SelectedLevel = &selected_;
    world_->RegisterScene("Career", [](engine::Scene& scene) {
      engine::GameObject& canvas = scenes::kit::MakeCanvas(scene, "Canvas");
      engine::GameObject& panel = scenes::kit::UiElement(
          scene, "LevelPanel", canvas, engine::Anchor::Center, {0, 0}, {800, 800});
      // Hidden from the start, so that whenever it is seen, it is the end of the offer that showed
      // it.
      panel.SetActive(false);
      scenes::BuildCareerSkinOffer(scene, canvas, panel, nullptr);
    });
  }
  void TearDown() override {
    // Both statics outlive the fixture. Left set, this one would point into a destroyed object
    // during the next test.
    CareerRandomSkinController::SelectedLevel = nullptr;
    ads::AdMob::rewardedVideo = nullptr;
    GameTest::TearDown();
  }
  void Open(int careerLevel, int selected) {
    // Both levels are set before the load, as the offer is decided when the scene starts.
    SyncedVariables::CareerLevel = careerLevel;
    selected_ = selected;
    world_->LoadScene("Career");
    Frames(2);
  }
  // Meant for use while the offer shows; the first test asks for it only in the case where it
  // does.
  progression::CareerRandomSkinButton* Offer() {
    return world_->FindObjectOfType<progression::CareerRandomSkinButton>();
  }

  int selected_ = 0;
  std::shared_ptr<FakeAd> ad_;
};

TEST_F(CareerSkinOffer, ShowsOnlyForTheTenthLevelAfterTheNinth) {
  struct Case {
    int careerLevel, selected;
    bool shown;
  };
  // Each refused case differs from the first in a single number, so both conditions are tested
  // separately. The level panel stays hidden in the refused cases too: nothing was offered, so
  // nothing ended.
  for (const Case& c :
       {Case{9, 10, true}, Case{9, 9, false}, Case{10, 10, false}, Case{8, 10, false}}) {
    SCOPED_TRACE(std::to_string(c.careerLevel) + " " + std::to_string(c.selected));
    Open(c.careerLevel, c.selected);
    EXPECT_EQ(Shown("RandomSkinOffer"), c.shown);
    EXPECT_FALSE(Shown("LevelPanel"));
    if (c.shown) {
      EXPECT_TRUE(Shown("NoThanks"));
      EXPECT_FALSE(Offer()->Drawn().empty());
    }
  }
}

TEST_F(CareerSkinOffer, WatchSkipAndTimeOutEachShowTheLevelPanel) {
  // The empty string stands for pressing nothing and letting the offer run out.
  for (const char* end : {"WatchButton", "NoThanks", ""}) {
    SCOPED_TRACE(end);
    Open(9, 10);
    ASSERT_TRUE(Shown("RandomSkinOffer"));
    if (*end) {
      Tap(end);
    } else {
      // Nine seconds at 60 frames a second; the 75 frames after the check bring it to 10.25 s,
      // just over the limit.
      Frames(9 * 60);
      EXPECT_TRUE(Shown("RandomSkinOffer")) << "ten seconds to choose";
      Frames(75);
    }
    EXPECT_FALSE(Shown("RandomSkinOffer"));
    EXPECT_TRUE(Shown("LevelPanel"));
  }
  // Counted over the three rounds together: only the watch button may show a video.
  EXPECT_EQ(ad_->shows, 1);
}

TEST_F(CareerSkinOffer, TheRewardGrantsTheShownSkinAndCountsItOnce) {
  Open(9, 10);
  // Read before the tap, because the offer is gone afterwards.
  const std::string skin = Offer()->Drawn();
  Tap("WatchButton");
  // Raised twice on purpose: the skin and the counter must both stay at 1.
  ad_->OnUserEarnedReward.Raise();
  ad_->OnUserEarnedReward.Raise();
  EXPECT_EQ(services::GameServices::GetSpaceShip(skin), 1);
  EXPECT_EQ(SyncedVariables::DefaultSkinCounter, 1);
  // Taken after the reward, so that the saves made up to here cannot satisfy the check below.
  const long saves = Saves();
  Frames(70);  // its own second save, a second later
  EXPECT_GT(Saves(), saves);
}

TEST_F(CareerSkinOffer, TheShipWonShowsOverTheLevelPanelAndEquipsOnATap) {
  // A known other ship is selected first, so the final check can pass only through the tap on the
  // equip button.
  player_data::Settings().SetString(player_data::keys::SelectedSpaceship, "Default");
  Open(9, 10);
  const std::string skin = Offer()->Drawn();
  Tap("WatchButton");
  // The result panel appears as soon as the video is asked for, while the won ship waits for the
  // reward.
  EXPECT_TRUE(Shown("LevelPanel"));
  EXPECT_FALSE(Shown("SkinWon"));
  ad_->OnUserEarnedReward.Raise();
  Frames(1);
  ASSERT_TRUE(Shown("SkinWon"));
  EXPECT_TRUE(Drawn(skin));
  Tap("EquipWon");
  EXPECT_FALSE(Shown("SkinWon"));
  EXPECT_EQ(player_data::Settings().GetString(player_data::keys::SelectedSpaceship), skin);
  EXPECT_TRUE(Shown("LevelPanel"));
}

TEST_F(CareerSkinOffer, WithEverySkinOwnedTheLevelPanelShowsAtOnce) {
  // Owning the whole list leaves nothing to draw. This must come before Open, where the offer is
  // decided.
  for (const std::string& n : shop::RandomSkinNames()) services::GameServices::SetSpaceShip(n);
  Open(9, 10);
  EXPECT_FALSE(Shown("RandomSkinOffer"));
  EXPECT_TRUE(Shown("LevelPanel"));
}

}  // namespace
