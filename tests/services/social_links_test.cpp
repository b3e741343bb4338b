/*
 * Checks that the four social buttons and the rating request open the right link, pay 300 coins
 * once and show their result. SetUp puts a recording link opener and a settable app list into the
 * platform, registers a start menu and opens it. The tests then press buttons by calling component
 * methods directly and compare the wallet, the claim flags, the save counter and the recorded
 * links. The Buttons() table builds the scene and also drives the loops. The delayed part of a
 * reward comes after one second, so the tests step 60 frames a second around that moment.
 */
#include <array>

#include "platform/installed_apps.h"
#include "platform/links.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"
#include "services/facebook_script.h"
#include "services/rate_us.h"
#include "support/game_fixture.h"

namespace services {
namespace {

using player_data::SyncedVariables;

// The flag is a reference to the shared variable, not a copy, so reading it after a press gives
// the current claim. The row text serves as the scene object's name and as the key the tests look
// it up by.
struct ButtonCase {
  const char* row;
  void (FacebookScript::*press)();
  player_data::SyncedBool& flag;
};

// A row added here gets its scene objects and joins the loops without more work, but the totals at
// the end of the first test assume four rows and must change with it.
const std::array<ButtonCase, 4>& Buttons() {
  static const std::array<ButtonCase, 4> buttons{{
      {"RateUsGoogle", &FacebookScript::RateGooglePlay, SyncedVariables::GoogleRateUs},
      {"LikeFacebook", &FacebookScript::FaceBookLike, SyncedVariables::facebookLikePage},
      {"FollowInstagram", &FacebookScript::InstagramFollow, SyncedVariables::InstagramFollowVar},
      {"SubscribeYoutube", &FacebookScript::YoutubeSubscribe, SyncedVariables::YoutubeSubscribeVar},
  }};
  return buttons;
}

class RecordingLinks final : public platform::Links {
 public:
  // The link is recorded before the result is returned, so an opening that is refused still shows
  // up in the list.
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return opens;
  }
  std::vector<std::string> opened;
  bool opens = true;  // false: a desktop without a file opener
};

class ListedApps final : public platform::InstalledApps {
 public:
  // Hands out the list as it stands at the call, which lets a test change the packages between two
  // presses without rebuilding the scene.
  std::vector<std::string> Packages() const override { return packages; }
  std::vector<std::string> packages;
};

class SocialLinksTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::Current().links = &links_;
    platform::Current().installedApps = &apps_;
    // The social panel of the start menu: per row a button to press, a check mark, and the link
    // component on a child of the row.
    world_->RegisterScene("StartMenu", [](engine::Scene& s) {
      // The builder captures nothing, so it can run again for every load and always starts from
      // unclaimed-looking rows. Whether a row then shows its check mark is up to the script.
      for (const ButtonCase& b : Buttons()) {
        engine::GameObject& row = s.Create(b.row);
        engine::GameObject& button = s.Create("Button", &row);
        engine::GameObject& check = s.Create("CheckMark", &row);
        check.SetActive(false);
        auto& script = s.Create("Link", &row).AddComponent<FacebookScript>();
        script.LikeButton = &button;
        script.CheckMark = &check;
      }
      engine::GameObject& request = s.Create("RateRequest");
      engine::GameObject& levelPanel = s.Create("LevelPanel");
      levelPanel.SetActive(false);
      request.AddComponent<RateUs>().LevelPanel = &levelPanel;
    });
    OpenMenu();
  }
  // The frame after the request lets the load take place, so that the lookups below find the new
  // scene's objects.
  void OpenMenu() {
    world_->LoadScene("StartMenu");
    Frames(1);
  }
  // Looks the script up afresh on each call, because OpenMenu replaces the scene and a kept
  // reference would dangle. The row must exist; the chain is not checked for null.
  FacebookScript& Script(const std::string& row) {
    return *world_->Find(row)->Find("Link")->GetComponent<FacebookScript>();
  }
  // Both halves are required: the mark shown and the button gone. A row that switched only one of
  // them counts as unchecked.
  bool Checked(const std::string& row) {
    engine::GameObject* r = world_->Find(row);
    return r->Find("CheckMark")->activeSelf() && !r->Find("Button")->activeSelf();
  }
  RateUs& Request() { return *world_->Find("RateRequest")->GetComponent<RateUs>(); }
  // The panel starts hidden, and world_->Find passes over inactive objects, as the RateRequest
  // checks below show. Searching the scene's roots finds it in either state.
  engine::GameObject& LevelPanel() {
    for (engine::GameObject* o : world_->ActiveScene()->roots())
      if (o->name == "LevelPanel") return *o;
    throw std::runtime_error("no level panel");
  }

  RecordingLinks links_;
  ListedApps apps_;
  // Declared after links_ because members are initialised in declaration order and this reference
  // binds to a part of that object.
  std::vector<std::string>& opened_ = links_.opened;
};

TEST_F(SocialLinksTest, EachRewardIsPaidOnceAndItsCheckMarkFollowsASecondLater) {
  for (const ButtonCase& b : Buttons()) {
    SCOPED_TRACE(b.row);
    // Copied to a plain integer, so the value from before the press stays available once the
    // wallet changes.
    const std::int64_t coins = SyncedVariables::CoinWallet;
    const long saves = Saves();
    (Script(b.row).*b.press)();
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), coins + 300);
    EXPECT_TRUE(b.flag);
    EXPECT_EQ(Saves(), saves + 1);
    // 59 frames are 0.983 s and the two more below make 1.017 s, so the one-second delay must end
    // between the two checks.
    Frames(59);
    EXPECT_FALSE(Checked(b.row));
    Frames(2);
    EXPECT_TRUE(Checked(b.row));
    EXPECT_EQ(Saves(), saves + 2);

    // A press within that second, or any later one, opens the link and pays nothing.
    (Script(b.row).*b.press)();
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), coins + 300);
    // Long enough for another delayed save to arrive if the unpaid press had started one.
    Frames(61);
    EXPECT_EQ(Saves(), saves + 2);
  }
  // Four rows at 300 coins each.
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 1200);
  // Four rows pressed twice: the link opens on the unpaid press too.
  EXPECT_EQ(opened_.size(), 8u);
}

TEST_F(SocialLinksTest, AClaimedRewardIsSavedAndShowsItsCheckMarkAtOnceOnTheNextVisit) {
  Script("FollowInstagram").InstagramFollow();
  // The scene goes before the delayed save: the first save has kept the claim.
  OpenStores();
  OpenMenu();
  // Flag and coins are checked together: coins kept without the flag could be earned again, and a
  // flag without coins would lose the reward.
  EXPECT_TRUE(SyncedVariables::InstagramFollowVar);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 300);
  // The row is a C string, so it is wrapped in std::string to compare text and not addresses.
  for (const ButtonCase& b : Buttons())
    EXPECT_EQ(Checked(b.row), std::string(b.row) == "FollowInstagram") << b.row;
}

// Each case sets the app list, presses one button and expects exactly one link. Only the Facebook
// and Instagram buttons depend on the list, and each looks just for its own app.
TEST_F(SocialLinksTest, LinksByButtonAndByInstalledApps) {
  const struct {
    std::vector<std::string> installed;
    const char* row;
    const char* url;
  } cases[] = {
      {{}, "RateUsGoogle", settings::kStoreLink},
      {{}, "LikeFacebook", settings::kSocialPageWebLink},
      {{}, "FollowInstagram", settings::kPhotoAccountWebLink},
      {{}, "SubscribeYoutube", settings::kVideoChannelWebLink},
      {{"com.facebook.katana"}, "LikeFacebook", settings::kSocialPageAppLink},
      {{"com.facebook.katana"}, "FollowInstagram", settings::kPhotoAccountWebLink},
      {{"com.instagram.android"}, "FollowInstagram", settings::kPhotoAccountAppLink},
      {{"com.instagram.android"}, "LikeFacebook", settings::kSocialPageWebLink},
      {{"com.facebook.katana", "com.instagram.android"},
       "SubscribeYoutube",
       settings::kVideoChannelWebLink},
      {{"com.facebook.katana", "com.instagram.android"}, "RateUsGoogle", settings::kStoreLink},
      // Names compare exactly.
      {{"com.facebook.katana.lite", "com.instagram"}, "LikeFacebook", settings::kSocialPageWebLink},
      {{"com.facebook.katana.lite", "com.instagram"},
       "FollowInstagram",
       settings::kPhotoAccountWebLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " with " + std::to_string(c.installed.size()) + " apps");
    apps_.packages = c.installed;
    // Cleared for each case so the whole list can be compared. Rows come up repeatedly, which
    // works because a claimed button still opens its link.
    opened_.clear();
    // A row name missing from Buttons() would press nothing, and the comparison below would then
    // fail on an empty list.
    for (const ButtonCase& b : Buttons())
      if (std::string(b.row) == c.row) (Script(b.row).*b.press)();
    EXPECT_EQ(opened_, std::vector<std::string>{c.url});
  }
}

TEST_F(SocialLinksTest, WithNoOpenerOrAppListTheWebLinkIsLoggedAndTheRewardStillPaid) {
  platform::Current().links = nullptr;
  platform::Current().installedApps = nullptr;
  // Without an app list the answer is "not installed", which is why the press below falls back to
  // the web link.
  EXPECT_FALSE(FacebookScript::checkPackageAppIsPresent(FacebookScript::kSocialApp));
  Script("LikeFacebook").FaceBookLike();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 300);
  bool logged = false;
  // A substring match, so the log line may carry other text around the link.
  for (const auto& line : log_)
    logged |= line.find(std::string("open ") + settings::kSocialPageWebLink) != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(SocialLinksTest, ALinkThatCannotOpenIsToldToThePlayer) {
  Script("RateUsGoogle").RateGooglePlay();
  // Must be empty here, or the notice found after the refused link could be a leftover of the
  // first press.
  EXPECT_TRUE(world_->Notice().empty()) << "an opened link says nothing";
  links_.opens = false;
  Script("LikeFacebook").FaceBookLike();
  EXPECT_NE(world_->Notice().find("could not be opened"), std::string::npos) << world_->Notice();
}

TEST_F(SocialLinksTest, RatingRequestPaysOnceOpensTheStoreAndShowsTheLevelPanel) {
  // A wallet that is not empty shows that the reward is added and not set: 50 + 300 = 350.
  SyncedVariables::CoinWallet = 50;
  const long saves = Saves();
  Request().Submit();
  EXPECT_EQ(opened_, std::vector<std::string>{settings::kStoreLink});
  EXPECT_TRUE(SyncedVariables::GoogleRateUs);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 350);
  // A null result here means hidden: Submit switches the request off, and the search skips
  // inactive objects.
  EXPECT_FALSE(world_->Find("RateRequest"));
  EXPECT_TRUE(LevelPanel().activeSelf());
  EXPECT_EQ(Saves(), saves + 1);
  Frames(61);
  EXPECT_EQ(Saves(), saves + 2);  // the hidden request's own ReSave

  // The social panel's rate button no longer pays.
  Script("RateUsGoogle").RateGooglePlay();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 350);
  EXPECT_EQ(opened_.size(), 2u);
}

// The opposite order of the test above. Both ways of rating share the GoogleRateUs flag, so
// whichever comes first takes the 300 coins, while the store opens both times.
TEST_F(SocialLinksTest, RatingRequestAfterTheSocialPanelsRewardDoesNotPayAgain) {
  Script("RateUsGoogle").RateGooglePlay();
  ASSERT_EQ(std::int64_t(SyncedVariables::CoinWallet), 300);
  Request().Submit();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 300);
  EXPECT_EQ(opened_, (std::vector<std::string>{settings::kStoreLink, settings::kStoreLink}));
  EXPECT_TRUE(LevelPanel().activeSelf());
}

TEST_F(SocialLinksTest, NotNowOnlyShowsTheLevelPanel) {
  const long saves = Saves();
  Request().NotNow();
  EXPECT_FALSE(world_->Find("RateRequest"));
  EXPECT_TRUE(LevelPanel().activeSelf());
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(SyncedVariables::GoogleRateUs);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  // Waits out the second after which a reward would save again, so a delayed save cannot slip past
  // the check.
  Frames(61);
  EXPECT_EQ(Saves(), saves);
}

}  // namespace
}  // namespace services
