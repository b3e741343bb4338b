// The result screen's pay-out, driven as a player would: the experience ring, the crates, the
// coin claim and the random-skin offer, with taps on the drawn buttons, the back key and the
// rewarded video's events. Every test ends with the wallet check of the play checks: the wallet
// grew only by what was paid into it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mob.h"
#include "engine/animation.h"
#include "engine/ui.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/crate_award.h"
#include "progression/level_system.h"
#include "progression/random_skin.h"
#include "run/score_script.h"
#include "scenes/scenes.h"
#include "screen_base/sfx_player.h"
#include "services/game_services.h"
#include "shop/catalogue.h"
#include "shop/random_roll.h"
#include "support/game_fixture.h"

namespace {

using player_data::CoinScript;
using player_data::Settings;
using player_data::SyncedVariables;
using progression::CrateAward;
using progression::LevelSystem;
namespace keys = player_data::keys;

// A rewarded video the test plays by hand.
class FakeAd final : public platform::RewardedAd {
 public:
  // Load does nothing: the test alone decides whether a video is ready, through `loaded`, and no
  // event comes until the test raises one.
  void Load() override {}
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  bool loaded = true;
  // Counts the calls to Show, so a test can tell a video that was started from a button press that
  // came to nothing.
  int shows = 0;
};

// Fixture for the result screen. Score, coins and the rewarded video travel through static
// members, so the fixture sets them before the screen opens and clears them again after each test.
class Payout : public testsupport::GameTest {
 protected:
  // The base SetUp comes first because the lines after it already use the world. The scenes are
  // registered last, and before any Open, since Open loads its scene by name.
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    SyncedVariables::CareerLevel = 5;
    run::ScoreScript::score = 0;
    CoinScript::coin_amount = 0;
    CrateAward::ContinueButtonPress = false;
    ad_ = std::make_shared<FakeAd>();
    // The test and the static slot share one object, so events raised on ad_ reach whatever the
    // screen subscribed to on the slot's video.
    ads::AdMob::rewardedVideo = ad_;
    scenes::RegisterAll(*world_);
  }
  // Statics outlive a test, so a video or coins left here would leak into the next one. The base
  // goes last, mirroring SetUp.
  void TearDown() override {
    ads::AdMob::rewardedVideo = nullptr;
    run::ScoreScript::score = 0;
    CoinScript::coin_amount = 0;
    GameTest::TearDown();
  }
  // As a run leaves for this screen: its score and coins, time at full speed.
  void Open(int score = 0, int coins = 0) {
    // Score and coins must be in place before the load: the screen decides from them what to show
    // as it opens.
    run::ScoreScript::score = score;
    CoinScript::coin_amount = coins;
    world_->Time().timeScale = 1;
    world_->Time().fixedDeltaTime = 0.02;
    world_->LoadScene("GameOver");
    Frames(2);
  }
  // Any object of the screen, shown or not.
  engine::GameObject& Get(const std::string& name) {
    // Canvas is searched before PopupCanvas, and the whole world only after both, so a name used
    // in more than one place resolves to the one on Canvas.
    for (const char* canvas : {"Canvas", "PopupCanvas"}) {
      engine::GameObject* c = world_->Find(canvas);
      if (engine::GameObject* o = c ? FindBelow(*c, name) : nullptr) return *o;
    }
    if (engine::GameObject* o = world_->Find(name)) return *o;
    ADD_FAILURE() << name;
    static engine::GameObject* none = nullptr;
    return *none;
  }
  // Depth-first search: a child is compared first, then everything under it, then its next
  // sibling. The starting object itself is not compared, and a missing name gives null.
  static engine::GameObject* FindBelow(engine::GameObject& o, const std::string& name) {
    for (engine::GameObject* child : o.children()) {
      if (child->name == name) return child;
      if (engine::GameObject* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
  }
  // The ring's fill runs from 0 to 1 and shows progress within the current level, not the total
  // gained.
  float Ring() { return Get("ExperienceFill").GetComponent<engine::Image>()->fillAmount; }
  CrateAward& Crates() { return *Get("CratePanel").GetComponent<CrateAward>(); }
  std::string Text(const std::string& name) { return Get(name).GetComponent<engine::Text>()->text; }
  // Physics steps of 0.02 s at 60 frames a second: a second of game time is 60 frames.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

  // Held here as well as in AdMob, so a test can still raise events after the screen has let go.
  // Tests that loop swap in a fresh one for each pass.
  std::shared_ptr<FakeAd> ad_;
};

// ---- the experience ring ----

TEST_F(Payout, TheScoreFillsTheRingLevelByLevelAndCarriesTheRestOver) {
  struct Case {
    const char* what;
    int level, score;
    float stored;
    int levelAfter;
    float ringAfter;  // and the stored progress
    bool levelUp;
  };
  // The whole score is measured against the need of the level the player starts at, then added to
  // the stored progress. So 120 at level 0 is 120 / 48 = 2.5: two levels and half a ring. At level
  // 10, 84 / 168 + 0.5 = 1, one level and an empty ring.
  const Case cases[] = {
      {"47 of the 48 level 0 needs", 0, 47, 0, 0, 47.f / 48, false},
      {"two levels and a half", 0, 120, 0, 2, 0.5f, true},
      {"level 10 needs 168", 10, 84, 0.5f, 11, 0, true},
      {"level 30 needs 400", 30, 399, 0, 30, 399.f / 400, false},
      {"400 at level 31 is one level", 31, 400, 0, 32, 0, true},
      {"exactly full is a level", 0, 48, 0, 1, 0, true},
      {"stored progress over a level from a screen left early", 3, 0, 1.25f, 4, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Level and stored progress are written before Open, since the screen works out the gain from
    // them when it starts. Each case sets both, so nothing carries over from the case before.
    SyncedVariables::level = c.level;
    Settings().SetFloat(keys::LevelExperience, c.stored);
    audio_.shots.clear();
    const long savesBefore = Saves();
    Open(c.score);
    // Checked right after opening, before the ring has moved far: the level-up is known from the
    // target, not from the ring filling, and the crates show at once.
    EXPECT_EQ(LevelSystem::LevelUp, c.levelUp);
    EXPECT_EQ(Get("CratePanel").activeSelf(), c.levelUp);
    // The longest fill is 2.5 rings, which at 0.12 of a ring a second takes about 21 seconds.
    Seconds(30);  // longer than any of these fills
    EXPECT_EQ(SyncedVariables::level, c.levelAfter);
    EXPECT_EQ(Text("LevelText"), "Level\n" + std::to_string(c.levelAfter));
    EXPECT_NEAR(Ring(), c.ringAfter, 0.003f);
    // Once the fill is over the stored value is the remainder alone, with the whole levels taken
    // off.
    EXPECT_NEAR(Settings().GetFloat(keys::LevelExperience), c.ringAfter, 1e-5f);
    const int gained = c.levelAfter - c.level;
    EXPECT_EQ(Shots("level_up"), gained);
    // Each level is saved at once and once more a second later.
    EXPECT_GE(Saves() - savesBefore, 2 * gained);
  }
}

TEST_F(Payout, TheRingRisesAtItsRateAndShowsAFullRingForOneStep) {
  Open(120);
  Seconds(1);
  // One physics step of 0.02 s adds 0.0024, so the tolerance allows for about two steps either
  // way.
  EXPECT_NEAR(Ring(), 0.12f, 0.005f);
  // The target is written from the first step on, not the ring's fill.
  EXPECT_FLOAT_EQ(Settings().GetFloat(keys::LevelExperience), 2.5f);
  // Full after 1 / 0.12 s; the level comes in the step after.
  Seconds(8.3 - 1);
  while (Ring() < 1.f) Frames(1);
  EXPECT_EQ(SyncedVariables::level, 0);
  // Two frames last 0.033 s, longer than a physics step of 0.02 s, so at least one step falls
  // within them.
  Frames(2);
  EXPECT_EQ(SyncedVariables::level, 1);
  EXPECT_LT(Ring(), 0.01f);
}

TEST_F(Payout, ContinueFinishesTheRingAtOnceWithEverySoundAndBurst) {
  Open(120);
  Seconds(1);
  Tap("Crate1");
  // Cleared after the crate and before the button, so the count below holds only the sounds that
  // Continue brings on.
  audio_.shots.clear();
  Tap("ContinueButton");
  Frames(2);  // the next physics step
  EXPECT_EQ(SyncedVariables::level, 2);
  EXPECT_NEAR(Ring(), 0.5f, 0.003f);
  EXPECT_EQ(Shots("level_up"), 2);
  EXPECT_EQ(Get("ExperienceFill").children().size(), 2u) << "one burst per level";
  // The flag is static and is taken back once the ring has been finished. Left set, it would also
  // finish the ring of the next screen at once.
  EXPECT_FALSE(CrateAward::ContinueButtonPress);
  // Nothing is left to do: the next steps change nothing.
  Seconds(1);
  EXPECT_EQ(SyncedVariables::level, 2);
  EXPECT_EQ(Shots("level_up"), 2);
}

// A negative or absurdly large stored value is replaced by zero, so only the score counts: 24 / 48
// = 0.5 of a ring and no level.
TEST_F(Payout, DamagedStoredProgressCountsAsNoneAndSaysSo) {
  for (float bad : {-3.f, 1e30f}) {
    SCOPED_TRACE(bad);
    SyncedVariables::level = 0;
    Settings().SetFloat(keys::LevelExperience, bad);
    log_.clear();
    Open(24);
    Seconds(6);
    EXPECT_EQ(SyncedVariables::level, 0);
    EXPECT_NEAR(Settings().GetFloat(keys::LevelExperience), 0.5f, 1e-5f);
    int lines = 0;
    // Adds 1 for each log line that names the key. Exactly one is wanted, so the complaint must
    // not repeat with every physics step.
    for (const std::string& l : log_) lines += l.find("LevelExperience") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

// ---- the crates ----

TEST_F(Payout, EveryCratePaysItsLabelAndCrossesTheOtherTwo) {
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    SyncedVariables::CoinWallet = 0;
    Settings().SetFloat(keys::LevelExperience, 0);
    // 60 / 48 = 1.25, enough for one level, and it is the level-up that brings the crate panel up.
    Open(60);
    // r = 4 laid out by hand: the payout reads the labels.
    const int values[] = {100, 500, 10};
    for (int i = 0; i < 3; ++i)
      Get("Value" + std::to_string(i + 1)).GetComponent<engine::Text>()->text =
          std::to_string(values[i]);
    audio_.shots.clear();
    const long saves = Saves();
    Tap("Crate" + std::to_string(k));
    // The wallet started at zero, so it now holds exactly the label of the tapped crate: 500 for
    // crate 2.
    EXPECT_EQ(SyncedVariables::CoinWallet, values[k - 1]);
    EXPECT_GE(Saves() - saves, 1);
    EXPECT_EQ(Shots("award_box"), 1);
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(Shown("Cross" + n), i != k) << i;
      EXPECT_EQ(Shown("Value" + n), i == k) << i;
      // The opened crate gives way to its value, while the other two stay in place under their
      // crosses with their values hidden.
      EXPECT_EQ(Shown("Crate" + n), i != k) << i;
    }
    EXPECT_TRUE(Shown("WatchAdButton"));
    EXPECT_TRUE(Shown("ContinueButton"));
  }
}

TEST_F(Payout, TheDrawLaysOutOneOfTheSixRowsAndEachRowTurnsUp) {
  std::vector<bool> seen(6, false);
  for (int seed = 1; seed <= 80; ++seed) {
    // Seeded before Open because the layout is drawn as the screen opens. Fixed seeds make the
    // same layouts come up on every run of the test.
    world_->Rng().Seed(std::uint64_t(seed));
    SyncedVariables::level = 0;
    Settings().SetFloat(keys::LevelExperience, 0);
    Open(60);
    const int got[] = {std::stoi(Text("Value1")), std::stoi(Text("Value2")),
                       std::stoi(Text("Value3"))};
    int row = -1;
    for (int r = 0; r < 6; ++r)
      if (got[0] == CrateAward::kLayouts[r][0] && got[1] == CrateAward::kLayouts[r][1] &&
          got[2] == CrateAward::kLayouts[r][2])
        row = r;
    // Stops the test when no row matched: row would still be -1 and, turned into a size_t, would
    // index far outside `seen`.
    ASSERT_GE(row, 0) << got[0] << " " << got[1] << " " << got[2] << " seed " << seed;
    seen[size_t(row)] = true;
  }
  for (int r = 0; r < 6; ++r) EXPECT_TRUE(seen[size_t(r)]) << "row " << r + 1;
}

TEST_F(Payout, ASecondCrateOpensOnlyAfterTheVideosRewardAndAThirdNever) {
  Open(60);
  Tap("Crate1");
  const std::int64_t afterOne = SyncedVariables::CoinWallet;
  Tap("Crate2");
  EXPECT_EQ(SyncedVariables::CoinWallet, afterOne) << "no second crate without the video";
  Tap("WatchAdButton");
  EXPECT_EQ(ad_->shows, 1);
  // The reward, not the tap on the button, reopens the choice: it takes the crosses off the two
  // closed crates and removes the video button.
  ad_->OnUserEarnedReward.Raise();
  EXPECT_FALSE(Shown("Cross2"));
  EXPECT_FALSE(Shown("Cross3"));
  EXPECT_FALSE(Shown("WatchAdButton"));
  Tap("Crate2");
  const std::int64_t afterTwo = SyncedVariables::CoinWallet;
  // The second prize is added on top of the first, so the difference must equal the label of crate
  // 2 alone.
  EXPECT_EQ(afterTwo - afterOne, std::stoi(Text("Value2")));
  EXPECT_FALSE(Shown("WatchAdButton")) << "one video per panel";
  // Both prizes stay in view, neither crossed out; only the crate left closed is.
  EXPECT_TRUE(Shown("Value1"));
  EXPECT_TRUE(Shown("Value2"));
  EXPECT_FALSE(Shown("Cross1"));
  EXPECT_FALSE(Shown("Cross2"));
  EXPECT_TRUE(Shown("Cross3"));
  ad_->OnUserEarnedReward.Raise();  // a second reward opens nothing more
  Tap("Crate3");
  EXPECT_EQ(SyncedVariables::CoinWallet, afterTwo);
  EXPECT_EQ(Crates().howMany, 2);
}

TEST_F(Payout, AVideoThatEndsAfterTheScreenIsGoneTouchesNothing) {
  Open(60);
  Tap("Crate1");
  Tap("WatchAdButton");
  world_->LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
  Frames(2);
  ad_->OnUserEarnedReward.Raise();
  ad_->OnAdClosed.Raise();
  Frames(2);
  EXPECT_EQ(Active(), "StartMenu");
  // The screen must take its handler off the video when it goes. One left behind would run against
  // objects that no longer exist.
  EXPECT_EQ(ad_->OnUserEarnedReward.size(), 0u);
}

TEST_F(Payout, TheAwardBoxCountsItsCoinsInTheRightNumber) {
  for (const auto& [coins, text] : {std::pair{1, "+1 coin"}, std::pair{2, "+2 coins"}}) {
    Open(0, coins);
    EXPECT_TRUE(Drawn(text)) << text;
  }
}

TEST_F(Payout, ContinueShowsTheClaimWhenTheRunHasCoinsAndPlayWhenNot) {
  for (int coins : {0, 12}) {
    SCOPED_TRACE(coins);
    // The 60 points bring the crates up, and while they are open both the claim and the score stay
    // hidden, whether or not the run has coins.
    Open(60, coins);
    EXPECT_FALSE(Shown("ClaimButton"));
    EXPECT_FALSE(Shown("ObtainedScore"));
    Tap("Crate3");
    Tap("ContinueButton");
    EXPECT_FALSE(Shown("CratePanel"));
    EXPECT_EQ(Shown("ClaimButton"), coins != 0);
    EXPECT_EQ(Shown("AwardBox"), coins != 0);
    EXPECT_EQ(Shown("PlayButton"), coins == 0);
    EXPECT_TRUE(Shown("ObtainedScore"));
    EXPECT_TRUE(Shown("HighScore"));
  }
}

// ---- the coin claim ----

TEST_F(Payout, AClaimMovesEveryCoinOneAtATimeWithASaveEach) {
  SyncedVariables::CoinWallet = 5;
  // With no score there is no level-up, so the claim is offered straight away.
  Open(0, 37);
  EXPECT_EQ(Get("ClaimButton").Find("Text")->GetComponent<engine::Text>()->text, "Claim\n37");
  EXPECT_FALSE(Shown("PlayButton"));
  Tap("ClaimButton");
  // Small frames, so that the coins' spacing shows.
  std::vector<double> arrivals;
  std::int64_t last = SyncedVariables::CoinWallet;
  long saves = Saves();
  // The coin count ends the loop. The limit of 2000 frames, 8 seconds of game time, only keeps a
  // stuck claim from hanging the test.
  for (int i = 0; i < 2000 && CoinScript::coin_amount > 0; ++i) {
    // Frames of 4 ms are shorter than the 10 ms between coins, so no frame should hold two, and
    // each arrival gets a time of its own.
    Frames(1, 0.004);
    const std::int64_t now = SyncedVariables::CoinWallet;
    ASSERT_LE(now - last, 1) << "one coin per step";
    if (now > last) {
      arrivals.push_back(world_->Time().time);
      EXPECT_GT(Saves(), saves) << "a save after each coin";
      saves = Saves();
    }
    last = now;
  }
  EXPECT_EQ(SyncedVariables::CoinWallet, 5 + 37);
  EXPECT_EQ(CoinScript::coin_amount, 0);
  for (size_t i = 1; i < arrivals.size(); ++i)
    EXPECT_GE(arrivals[i] - arrivals[i - 1], 0.01 - 1e-9) << i;
  // The fountain ends, then play shows and the award box bows out.
  Seconds(3);
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("ClaimButton"));
  EXPECT_FALSE(Shown("SkipButton"));
  EXPECT_FALSE(Shown("AwardBox"));
}

TEST_F(Payout, EveryArrivingCoinIsSeenOnTheCounterAndTheTallyIsOneSteadySound) {
  Open(0, 9);
  audio_.shots.clear();
  Tap("ClaimButton");
  float biggest = 1;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // The icon swells only briefly as a coin lands, so the largest scale over a second of frames
    // is kept rather than the scale at the end.
    biggest = std::max(biggest, Get("CoinIcon").transform.localScale.x);
  }
  EXPECT_GT(biggest, 1.2f);
  EXPECT_TRUE(Drawn("9"));
  EXPECT_EQ(Shots("coin"), 0) << "the tally is not a coin clip per coin";
  EXPECT_GE(Shots("coin_tally"), 1);
}

TEST_F(Payout, TheTallyTicksAtABoundedSteadyRateHoweverFastTheCoinsCome) {
  // Frames both shorter and longer than a physics step, because the tally's rate must not depend
  // on how many coins fall into one frame.
  for (double frame : {0.004, 1.0 / 60, 0.05}) {
    SCOPED_TRACE(frame);
    SyncedVariables::CoinWallet = 0;
    Open(0, 120);
    audio_.shots.clear();
    Tap("ClaimButton");
    std::vector<double> ticks;
    double firstCoin = -1, lastCoin = -1;
    std::int64_t last = SyncedVariables::CoinWallet;
    for (int i = 0; i < 4000 && CoinScript::coin_amount > 0; ++i) {
      // Marks where this frame's sounds begin, so that only the new ones are given its time.
      const size_t before = audio_.shots.size();
      Frames(1, frame);
      const double now = world_->Time().realtimeSinceStartup;
      for (size_t k = before; k < audio_.shots.size(); ++k)
        if (audio_.shots[k].clip == "coin_tally") ticks.push_back(now);
      if (SyncedVariables::CoinWallet > last) {
        if (firstCoin < 0) firstCoin = now;
        lastCoin = now;
      }
      last = SyncedVariables::CoinWallet;
    }
    ASSERT_EQ(SyncedVariables::CoinWallet, 120);
    EXPECT_EQ(Shots("coin"), 0);
    for (size_t i = 1; i < ticks.size(); ++i)
      EXPECT_GE(ticks[i] - ticks[i - 1], screen_base::SFXPlayer::kTallyTickSeconds - 1e-6) << i;
    // Steady: a tick for (about) every interval the coins kept coming.
    const double span = lastCoin - firstCoin;
    // A tick can only sound on a frame, so long frames push ticks later and fewer fit into the
    // span. The factor 0.7 leaves room for that while still catching a tally that falls silent.
    EXPECT_GE(double(ticks.size()), span / screen_base::SFXPlayer::kTallyTickSeconds * 0.7);
    for (const auto& shot : audio_.shots) {
      if (shot.clip == "coin_tally") {
        EXPECT_FLOAT_EQ(shot.volume, 0.2f);
      }
    }
  }
}

TEST_F(Payout, PressingAgainOrTheBackKeyDuringTheClaimPaysNoCoinTwice) {
  SyncedVariables::CoinWallet = 100;
  Open(0, 37);
  Tap("ClaimButton");
  Tap("ClaimButton");
  Tap("ClaimButton");
  BackKey();  // the skip's: the show ends, the coins go on
  EXPECT_FALSE(Shown("SkipButton"));
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_EQ(Active(), "GameOver");
  Seconds(3);
  // 100 + 37: neither the extra taps nor the skipped show adds or loses a coin.
  EXPECT_EQ(SyncedVariables::CoinWallet, 137);
  EXPECT_EQ(CoinScript::coin_amount, 0);
}

// Heading for the shop with coins unclaimed, or in the middle of the claim, banks what is left at
// once: the shop opens with them in the wallet, and none is paid twice.
TEST_F(Payout, LeavingForTheShopBanksTheUnclaimedCoins) {
  for (const bool claimStarted : {false, true}) {
    SCOPED_TRACE(claimStarted ? "during the claim" : "before the claim");
    SyncedVariables::CoinWallet = 100;
    Open(0, 37);
    if (claimStarted) {
      Tap("ClaimButton");
      // A few frames let the claim get going, so some coins may already be banked and others on
      // their way. The total must come out the same.
      Frames(3);
    }
    const long saves = Saves();
    Tap("ShopButton");
    EXPECT_EQ(SyncedVariables::CoinWallet, 137);
    EXPECT_EQ(CoinScript::coin_amount, 0);
    EXPECT_GT(Saves(), saves);
    // Waiting on after the payment shows that coins still in flight when the shop was tapped do
    // not pay a second time.
    Seconds(2);
    EXPECT_EQ(Active(), "Shop");
    EXPECT_EQ(SyncedVariables::CoinWallet, 137);
  }
}

TEST_F(Payout, WithNothingToClaimPlayShowsAtOnceUnlessAnOfferIsDue) {
  struct Case {
    const char* what;
    int rounds, skinsWon;
    bool play, claim;
  };
  const Case cases[] = {
      {"an ordinary run", 3, 0, true, false},
      {"the twelfth run: the offer", 10, 0, false, false},
      {"the twelfth run, every skin won: the screen as built", 10, 12, false, true},
      {"twelve skins won: the screen as built", 4, 12, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings().SetInt(keys::RoundsPlayed, c.rounds);
    SyncedVariables::DefaultSkinCounter = c.skinsWon;
    Open();
    EXPECT_EQ(Shown("PlayButton"), c.play);
    EXPECT_EQ(Shown("ClaimButton"), c.claim);
    // The offer, play and claim exclude one another here: the offer is up exactly when neither
    // button is.
    EXPECT_EQ(Shown("RandomSkinOffer"), !c.play && !c.claim);
  }
}

TEST_F(Payout, TheBackKeyClaimsWaitsOnTheCratesAndOtherwiseGoesHome) {
  Open(60, 4);
  BackKey();
  Frames(1);
  EXPECT_EQ(Active(), "GameOver") << "the crate panel keeps the key";
  Tap("Crate1");
  Tap("ContinueButton");
  BackKey();  // the claim waits: the key claims
  Frames(1);
  EXPECT_EQ(Active(), "GameOver");
  EXPECT_TRUE(Shown("SkipButton"));
  Seconds(3);
  EXPECT_FALSE(Shown("ClaimButton"));
  BackKey();
  Frames(1);
  EXPECT_EQ(Active(), "StartMenu");
  EXPECT_EQ(CoinScript::coin_amount, 0);
}

// ---- the random-skin offer ----

class SkinOffer : public Payout {
 protected:
  void SetUp() override {
    Payout::SetUp();
    // Ten stored rounds make the offer due, as the table in the play-or-claim test shows. It must
    // be set before any Open.
    Settings().SetInt(keys::RoundsPlayed, 10);
  }
  // Gives the name of the skin on offer. It hides the fixture's own Drawn(text), so tests of this
  // class must write GameTest::Drawn to look for text on the screen.
  std::string Drawn() {
    return Get("RandomSkinOffer").GetComponent<progression::RandomSkinButton>()->Drawn();
  }
};

TEST_F(SkinOffer, ComesFirstAndHandsOverToTheCratesOnALevelUp) {
  Open(120, 5);
  EXPECT_TRUE(Shown("RandomSkinOffer"));
  EXPECT_FALSE(Shown("CratePanel"));
  EXPECT_FALSE(Shown("ClaimButton"));
  Tap("NoThanks");
  EXPECT_FALSE(Shown("RandomSkinOffer"));
  EXPECT_TRUE(Shown("CratePanel"));
  EXPECT_FALSE(Shown("ClaimButton"));
  EXPECT_FALSE(Shown("ObtainedScore"));
}

TEST_F(SkinOffer, EndsOnTheClaimAfterTenSecondsAndOnPlayAfterASkipWithNoCoins) {
  Open();
  // The two checks sit on either side of the ten-second limit: 9.8 s is just short of it, and the
  // next 0.4 s carries past it.
  Seconds(9.8);
  EXPECT_TRUE(Shown("RandomSkinOffer"));
  Seconds(0.4);
  EXPECT_FALSE(Shown("RandomSkinOffer"));
  EXPECT_TRUE(Shown("ClaimButton")) << "a claim of nothing, as the time-out hands over";
  EXPECT_TRUE(Shown("AwardBox"));

  Open();
  Tap("NoThanks");
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("ClaimButton"));
}

TEST_F(SkinOffer, ElevenSkinsOwnedAlwaysDrawsTheTwelfth) {
  const std::vector<std::string> names = shop::RandomSkinNames();
  ASSERT_EQ(names.size(), 12u);
  // Comparing i + 1 with the size leaves out the last name and, unlike size() - 1, would not wrap
  // round on an empty list.
  for (size_t i = 0; i + 1 < names.size(); ++i) services::GameServices::SetSpaceShip(names[i]);
  // With one skin left the draw has no choice, so the answer must be the same whatever the seed.
  for (int seed = 1; seed <= 5; ++seed) {
    world_->Rng().Seed(std::uint64_t(seed));
    Open();
    EXPECT_EQ(Drawn(), names.back());
  }
}

TEST_F(SkinOffer, EverySkinOwnedEndsTheOfferAsASkip) {
  for (const std::string& n : shop::RandomSkinNames()) services::GameServices::SetSpaceShip(n);
  Open(0, 3);
  EXPECT_FALSE(Shown("RandomSkinOffer"));
  EXPECT_TRUE(Shown("ClaimButton"));
}

TEST_F(SkinOffer, TheVideosRewardGrantsTheShownSkinOnceEvenAfterTheScreenIsGone) {
  for (bool leaveFirst : {false, true}) {
    SCOPED_TRACE(leaveFirst);
    SyncedVariables::DefaultSkinCounter = 0;
    Open(0, 2);
    // Read while the screen is still there, since the second pass leaves it before the reward
    // arrives.
    const std::string skin = Drawn();
    ASSERT_EQ(services::GameServices::GetSpaceShip(skin), 0);
    Tap("WatchButton");
    EXPECT_EQ(ad_->shows, 1);
    EXPECT_TRUE(Shown("ClaimButton"));
    if (leaveFirst) {
      world_->LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
      Frames(2);
    }
    ad_->OnUserEarnedReward.Raise();
    // A repeated reward must not count twice: the skin's value and the win counter both stay at 1.
    ad_->OnUserEarnedReward.Raise();
    ad_->OnAdClosed.Raise();
    EXPECT_EQ(services::GameServices::GetSpaceShip(skin), 1);
    EXPECT_EQ(SyncedVariables::DefaultSkinCounter, 1);
    // The video is done with: a later showing of it by another screen grants nothing here.
    EXPECT_EQ(ad_->OnUserEarnedReward.size(), 0u);
    for (const std::string& n : shop::RandomSkinNames())
      SyncedVariables::SetFlag(shop::KeyOf(n), 0);
    // A new video for the next pass, so its count of shows starts at zero and no earlier
    // subscription can answer its events.
    ad_ = std::make_shared<FakeAd>();
    ads::AdMob::rewardedVideo = ad_;
  }
}

TEST_F(SkinOffer, TheShipWonIsShownByNameWithAnOfferToEquipIt) {
  for (bool equip : {true, false}) {
    SCOPED_TRACE(equip);
    Settings().SetString(keys::SelectedSpaceship, "Default");
    Open(120, 2);  // a level-up: the crates come after the offer
    const std::string skin = Drawn();
    Tap("WatchButton");
    EXPECT_TRUE(Shown("CratePanel"));
    EXPECT_FALSE(Shown("SkinWon")) << "nothing is won before the video's reward";
    ad_->OnUserEarnedReward.Raise();
    ad_->OnAdClosed.Raise();
    Frames(1);
    ASSERT_TRUE(Shown("SkinWon"));
    EXPECT_TRUE(GameTest::Drawn(skin)) << "the ship's name";
    EXPECT_EQ(Get("SkinWon").Find("Card/Ship")->GetComponent<engine::Image>()->picture, skin);
    Tap(equip ? "EquipWon" : "LaterWon");
    EXPECT_FALSE(Shown("SkinWon"));
    EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), equip ? skin : "Default");
    EXPECT_TRUE(Shown("CratePanel")) << "the pay-out goes on where it was";
    for (const std::string& n : shop::RandomSkinNames())
      SyncedVariables::SetFlag(shop::KeyOf(n), 0);
    SyncedVariables::DefaultSkinCounter = 0;
    ad_ = std::make_shared<FakeAd>();
    ads::AdMob::rewardedVideo = ad_;
  }
  // The back key closes the card alone.
  Settings().DeleteKey(keys::LevelExperience);  // no level-up left over from the runs above
  Open(0, 2);
  Tap("WatchButton");
  ad_->OnUserEarnedReward.Raise();
  Frames(1);
  ASSERT_TRUE(Shown("SkinWon"));
  BackKey();
  Frames(1);
  EXPECT_FALSE(Shown("SkinWon"));
  EXPECT_EQ(Active(), "GameOver");
  EXPECT_TRUE(Shown("ClaimButton"));
}

TEST_F(SkinOffer, AVideoThatDidNotLoadWinsNothing) {
  ad_->loaded = false;
  Open(0, 2);
  const std::string skin = Drawn();
  Tap("WatchButton");
  EXPECT_EQ(ad_->shows, 0);
  EXPECT_TRUE(Shown("ClaimButton")) << "the offer ends all the same";
  // The reward is raised on a video that was not shown. As the button started nothing, nothing may
  // be granted for it.
  ad_->OnUserEarnedReward.Raise();
  EXPECT_EQ(services::GameServices::GetSpaceShip(skin), 0);
  EXPECT_EQ(SyncedVariables::DefaultSkinCounter, 0);
}

}  // namespace
