// A career level as a whole, on the null backend: the spawner's level table, the finish line,
// the revive, the result panel and its claims, the rating request and the random-skin holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_mob.h"
#include "career/career_event_spawner.h"
#include "career/career_move.h"
#include "career/career_space_ship.h"
#include "career/level_manager.h"
#include "career/level_setter.h"
#include "career/revive_script.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/quest.h"
#include "run/move.h"
#include "run/spaceship.h"
#include "run/spaceship_near_miss.h"
#include "scenes/autopilot.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"
#include "scenes/scenes.h"
#include "shell/pause_button.h"
#include "shop/catalogue.h"
#include "shop/ownership.h"
#include "shop/random_roll.h"
#include "support/game_fixture.h"
#include "tutorial/tutorial.h"

namespace scenes {
namespace {

using career::CareerEventSpawner;
using career::CareerSpaceShip;
using player_data::SyncedVariables;

// A rewarded video the test answers by hand.
class HandAd final : public platform::RewardedAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return true; }
  void Show() override { ++shows; }
  int shows = 0;
};

class CareerScene : public testsupport::GameTest {
 protected:
  // The tutorial is marked as played, so that these tests start as a player who has finished it.
  void SetUp() override {
    GameTest::SetUp();
    player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  }
  void TearDown() override {
    // The ad pointer is static and outlives the fixture; left set, it would carry one test's ad
    // into the next.
    ads::AdMob::rewardedVideo = nullptr;
    GameTest::TearDown();
  }
  // Starts a level with a given career progress. Both numbers go in before the load, since the
  // scene is built from them. A test may call this repeatedly: each load makes new objects, so
  // spawner_ and ship_ are looked up again and references taken from an earlier call must not be
  // kept. Synced variables such as the wallet carry over.
  void Play(int level, int careerLevel) {
    SyncedVariables::CareerLevel = careerLevel;
    career::LevelSetter::SelectedLevel = level;
    RegisterAll(*world_);
    world_->Screen() = {540, 960};
    world_->LoadScene("CareerMode");
    Frames(2);
    spawner_ = world_->FindObjectOfType<CareerEventSpawner>();
    ship_ = world_->FindObjectOfType<CareerSpaceShip>();
  }
  CareerSpaceShip& Ship() const { return *ship_; }
  CareerSpaceShip* ship_ = nullptr;
  // Found while shown; a failed level hides it.
  CareerEventSpawner& Spawner() const { return *spawner_; }
  CareerEventSpawner* spawner_ = nullptr;
  career::LevelManager& Manager() const {
    return *world_->FindObjectOfType<career::LevelManager>();
  }
  // The ship out of every lane, so that nothing the level sends meets it.
  void Dodge() { Ship().gameObject().SetPosition({100, layout::kShipY, 0}); }
  // The finish line reaches the ship where it is.
  void Finish() {
    // The copy is put right on the ship instead of falling from the top, so the level ends at once
    // and at whatever position the ship has, dodged or not. The two frames let the contact and
    // what follows it take place.
    world_->Instantiate(*Spawner().FinishLine, Ship().gameObject().Position());
    Frames(2);
  }
  std::string Title() const {
    engine::GameObject* t = world_->Find("LevelFinishPanel")->Find("Card/Title");
    return t->GetComponent<engine::Text>()->text;
  }
  engine::Button& Button(const std::string& path) const {
    return *world_->Find("LevelFinishPanel")->Find("Card/" + path)->GetComponent<engine::Button>();
  }

  struct Spawned {
    std::string tag;
    int index;  // the spawner's pick, -1 for the finish line
    float vy;
  };
  // Plays `seconds` of game time and lists what the spawner sent, in order.
  std::vector<Spawned> Watch(double seconds) {
    // Steps one frame at a time and looks for new bodies just on frames where NoEvents has moved.
    // The id set lists an object once per call, however many events follow while it is still
    // alive.
    std::vector<Spawned> out;
    std::set<unsigned long> seen;
    for (int f = 0; f < int(seconds * 60); ++f) {
      const int before = Spawner().NoEvents;
      Frames(1);
      if (Spawner().NoEvents == before) continue;
      for (auto* body : world_->FindObjectsOfType<engine::Rigidbody>()) {
        engine::GameObject& o = body->gameObject();
        // An event counts by its root, so the bodies of its children are passed over, as are the
        // templates that copies are made from.
        if (o.parent() || o.IsTemplate() || !seen.insert(o.id()).second) continue;
        // These move on bodies of their own but are not picks from the event table, so they would
        // upset the count and the order.
        if (o.CompareTag("rocket") || o.CompareTag("ChristmasCandy") ||
            o.tag().find("PowerUp") != std::string::npos || o.CompareTag("SpaceShip"))
          continue;
        // prevEvent is read in the same frame as the spawn, before a later pick replaces it.
        out.push_back(
            {o.tag(), o.CompareTag("FinishLine") ? -1 : Spawner().prevEvent, body->velocity().y});
      }
    }
    return out;
  }
};

// The level table at its boundaries: pace, length and window, and a whole level's spawns.
TEST_F(CareerScene, EachLevelSpawnsItsEventsFromItsWindowThenOneFinishLine) {
  struct Row {
    int level;
    float rate;
    int maxEvents, start, final;
  };
  const Row rows[] = {{1, 2.29f, 19, 0, 9},    {4, 2.26f, 19, 3, 12},   {5, 2.25f, 20, 4, 13},
                      {15, 2.15f, 20, 14, 23}, {16, 2.14f, 21, 15, 24}, {21, 2.09f, 21, 20, 29},
                      {22, 2.08f, 21, 20, 30}, {25, 2.05f, 21, 17, 30}, {26, 2.04f, 22, 16, 30},
                      {30, 2.0f, 22, 12, 30},  {34, 1.96f, 22, 8, 30},  {35, 1.95f, 23, 7, 30},
                      {41, 1.89f, 23, 1, 30},  {42, 1.88f, 23, 0, 30},  {43, 1.87f, 24, 0, 30},
                      {49, 1.81f, 24, 0, 30},  {50, 1.8f, 25, 0, 30}};
  for (const Row& r : rows) {
    const CareerEventSpawner::Level d = CareerEventSpawner::Define(r.level);
    EXPECT_FLOAT_EQ(d.spawnRate, r.rate) << r.level;
    EXPECT_EQ(d.maxEvents, r.maxEvents) << r.level;
    EXPECT_EQ(d.startEvent, r.start) << r.level;
    EXPECT_EQ(d.finalEvent, r.final) << r.level;
  }
  for (int level : {1, 50}) {
    Play(level, level - 1);
    Dodge();
    const CareerEventSpawner::Level d = CareerEventSpawner::Define(level);
    const std::vector<Spawned> spawned = Watch(CareerEventSpawner::FinishLineSpawnTime(level) + 3);
    ASSERT_EQ(int(spawned.size()), d.maxEvents) << level;
    for (size_t i = 0; i + 1 < spawned.size(); ++i) {
      EXPECT_GE(spawned[i].index, d.startEvent);
      EXPECT_LT(spawned[i].index, d.finalEvent);
      if (i > 0) {
        EXPECT_NE(spawned[i].index, spawned[i - 1].index) << "the same event twice";
        EXPECT_TRUE(events::CareerMayFollow(spawned[i - 1].index, spawned[i].index))
            << level << ": " << spawned[i].index << " after " << spawned[i - 1].index;
      }
      const bool fast = std::count(std::begin(CareerEventSpawner::kFastEvents),
                                   std::end(CareerEventSpawner::kFastEvents), spawned[i].index);
      EXPECT_FLOAT_EQ(spawned[i].vy, fast ? -31.f : -15.f) << level << " event " << i;
    }
    EXPECT_EQ(spawned.back().tag, "FinishLine");
    EXPECT_FLOAT_EQ(spawned.back().vy, -15.f);
    EXPECT_EQ(Watch(5).size(), 0u) << "nothing after the finish line";
  }
}

TEST_F(CareerScene, APaidReviveGivesOneMoreEventAndAFailedLevelShowsItsPanelAndStopsSpawning) {
  Play(1, 0);
  Frames(60 * 10);
  Ship().FatalHit();
  auto* offer = world_->FindObjectOfType<career::ReviveScript>();
  ASSERT_TRUE(offer && offer->gameObject().activeInHierarchy());
  EXPECT_FALSE(world_->Find("LevelBar")->GetComponent<engine::Animator>()->enabled);
  const int before = Spawner().NoEvents;
  offer->GiveReward();
  // The revive pays by taking one event off the count, so the spawner has one more to send before
  // it reaches its maximum.
  EXPECT_EQ(Spawner().NoEvents, before - 1);
  EXPECT_TRUE(world_->Find("LevelBar")->GetComponent<engine::Animator>()->enabled);
  Dodge();
  std::vector<Spawned> rest = Watch(60);
  // The events sent before the hit plus those after it, less the finish line at the end of the
  // list. If 4 came before, the count drops to 3 and 16 more are sent, the line among them: 4 + 16
  // - 1 = 19.
  const int events = before + int(rest.size()) - 1;
  EXPECT_EQ(events, 19) << "18 events and one more for the revive";
  EXPECT_EQ(rest.back().tag, "FinishLine");

  // A second level, failed: the panel comes 0.4 s of slowed time after the final death.
  Play(2, 1);
  Frames(60 * 5);
  Ship().FatalHit();
  world_->FindObjectOfType<career::ReviveScript>()->Skip();
  EXPECT_FLOAT_EQ(float(world_->Time().timeScale), 0.3f);
  // At a time scale of 0.3, 0.4 s of game time lasts about 1.33 s, or 80 frames. The panel must be
  // absent after 75 and present after 85.
  Frames(75);  // 1.25 s of real time
  EXPECT_FALSE(Shown("LevelFinishPanel"));
  Frames(10);
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  EXPECT_EQ(Title(), "Level Failed");
  EXPECT_EQ(Active(), "CareerMode");
  EXPECT_EQ(SyncedVariables::CareerLevel, 1);
  EXPECT_FALSE(Button("NextButton").interactable);
  // Watch goes through the spawner_ pointer kept by Play, since a search for shown objects would
  // not find the hidden spawner.
  EXPECT_EQ(Watch(10).size(), 0u) << "the hidden spawner sends nothing more";
}

TEST_F(CareerScene,
       TheFinishLineCompletesTheLevelUnderTheShieldAndOnlyTheNextLevelRaisesTheCareer) {
  struct Row {
    int level, careerBefore, careerAfter;
  };
  // In order: the next level raises the career, a replay of the latest leaves it, a replay of an
  // older one must not lower it from 6 to 3, and a new player goes from 0 to 1.
  for (const Row& r : {Row{7, 6, 7}, Row{7, 7, 7}, Row{3, 6, 6}, Row{1, 0, 1}}) {
    Play(r.level, r.careerBefore);
    // Set after the load and before the line arrives: a shield that turns obstacles away must
    // still let the finish line count.
    CareerSpaceShip::shieldActivated = true;
    Finish();
    ASSERT_TRUE(Shown("LevelFinishPanel")) << r.level;
    EXPECT_EQ(Title(), "Level Complete");
    EXPECT_FALSE(Ship().gameObject().activeSelf());
    EXPECT_TRUE(Shown("Fireworks"));
    EXPECT_EQ(SyncedVariables::CareerLevel, r.careerAfter) << r.level << " from " << r.careerBefore;
    EXPECT_TRUE(Button("NextButton").interactable);
    EXPECT_FALSE(world_->Find("LevelFinishPanel")->Find("Card/NextButton/Lock")->activeSelf());
  }
  // Level 50: next stays locked and unusable. Every prize skin is won, so the first completion's
  // skin offer ends at once and the result shows.
  for (const std::string& n : shop::RandomSkinNames()) SyncedVariables::SetFlag(shop::KeyOf(n), 1);
  Play(50, 49);
  Finish();
  EXPECT_FALSE(Button("NextButton").interactable);
  EXPECT_EQ(SyncedVariables::CareerLevel, 50);
}

TEST_F(CareerScene, EachEventPassedEarnsThreeCoinsAndTheClaimsPayOnceAndTheAdOnlyOnItsReward) {
  Play(2, 5);
  // Three coins per event in the points table, whatever its ranked points; nothing outside it.
  for (const char* tag : {"AsteroidEventMid", "ZuborSpecialEventLeftRight", "NotAnEvent"}) {
    engine::GameObject& event = world_->CreateObject(tag);
    event.SetTag(tag);
    engine::GameObject& trigger = world_->CreateObject("ScoreCollider");
    trigger.SetTag("ScoreCollider");
    trigger.SetParent(&event);
    // The contact is handed to the ship directly, with the event's tag on the parent and the score
    // collider as its child, so no flight or physics is needed.
    Ship().OnTriggerEnter(trigger);
  }
  // Two tags from the table at three coins each; the unknown tag adds nothing.
  EXPECT_EQ(CareerSpaceShip::CareerCoins, 6);
  // Set before the finish, because the result panel writes its claims from this number: 54 free,
  // and double that, 108, for the ad.
  CareerSpaceShip::CareerCoins = 54;
  Finish();
  // Taken once the result is up, so the differences below come from the claims alone.
  const std::int64_t wallet = SyncedVariables::CoinWallet;
  EXPECT_EQ(world_->Find("FreeClaim")->Find("Text")->GetComponent<engine::Text>()->text,
            "Claim\n54");
  EXPECT_EQ(world_->Find("AdClaim")->Find("Text")->GetComponent<engine::Text>()->text,
            "Claim\n108");

  auto ad = std::make_shared<HandAd>();
  ads::AdMob::rewardedVideo = ad;
  Tap("AdClaim");
  Tap("AdClaim");
  // Each press may show the ad again, because nothing has been paid yet. Payment hangs on the
  // reward event, and the free claim stays open until then.
  EXPECT_EQ(ad->shows, 2);
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet) << "nothing before the reward";
  EXPECT_TRUE(Button("FreeClaim").interactable);
  ad->OnUserEarnedReward.Raise();
  Frames(1);
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 108) << "one reward, however often pressed";
  ad->OnUserEarnedReward.Raise();
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 108);
  EXPECT_FALSE(Button("FreeClaim").interactable);
  EXPECT_TRUE(world_->Find("FreeClaim")->Find("Claimed")->activeSelf());
  EXPECT_TRUE(world_->Find("AdClaim")->Find("Claimed")->activeSelf());

  // The free claim of another level.
  Play(2, 5);
  CareerSpaceShip::CareerCoins = 54;
  Finish();
  // The second tap must add nothing, and taking the free claim closes the ad claim too. The wallet
  // still holds the 108 from the level before.
  Tap("FreeClaim");
  Tap("FreeClaim");
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 108 + 54);
  EXPECT_FALSE(Button("AdClaim").interactable);
}

// A video cut short is closed and a new one loaded: the second press shows the new one, and its
// reward pays. Still one reward per panel, whichever video pays it.
TEST_F(CareerScene, TheAdClaimPaysForTheSecondVideoWhenTheFirstWasCutShort) {
  Play(2, 5);
  CareerSpaceShip::CareerCoins = 54;
  Finish();
  const std::int64_t wallet = SyncedVariables::CoinWallet;
  auto first = std::make_shared<HandAd>();
  ads::AdMob::rewardedVideo = first;
  Tap("AdClaim");
  ASSERT_EQ(first->shows, 1);
  auto second = std::make_shared<HandAd>();
  first->OnAdClosed.Raise();  // cut short: no reward; the game asks for the next video
  ads::AdMob::rewardedVideo = second;
  Tap("AdClaim");
  EXPECT_EQ(second->shows, 1);
  second->OnUserEarnedReward.Raise();
  Frames(1);
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 108);
  first->OnUserEarnedReward.Raise();  // a late reward of the first video pays nothing more
  second->OnUserEarnedReward.Raise();
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 108);
}

// The quest rows on the result panel count what the level did, as the badge beside them does.
TEST_F(CareerScene, TheResultsQuestRowsCountWhatTheLevelFinished) {
  player_data::Settings().SetInt(player_data::keys::SlayedBirds, 0);
  SyncedVariables::BirdsToSlay = 1;
  Play(2, 5);
  player_data::Settings().SetInt(player_data::keys::SlayedBirds, 5);  // birds slain in the level
  Finish();
  const progression::QuestItem* bird = nullptr;
  for (auto* item : world_->FindObjectsOfType<progression::QuestItem>())
    if (item->gameObject().name == "BirdQuestRow") bird = item;
  ASSERT_NE(bird, nullptr);
  EXPECT_EQ(bird->claimButtonText->text, "Claim");
  EXPECT_EQ(progression::QuestsReady(), 1);
}

TEST_F(CareerScene, LevelFourAsksForARatingFirstAndAFirstLevelTenShowsTheSkinOfferFirst) {
  struct Row {
    int level, careerBefore;
    bool rated;
    bool everySkinWon;
    const char* firstShown;
  };
  const Row rows[] = {
      {4, 3, false, false, "RateUs"},
      {4, 9, false, false, "RateUs"},  // every completion of level 4 until rated
      {4, 3, true, false, "LevelFinishPanel"},
      {10, 9, true, false, "CareerRandomSkinOffer"},
      {10, 10, true, false, "LevelFinishPanel"},  // a replay
      {10, 9, true, true, "LevelFinishPanel"},    // nothing left to win: the offer ends at once
  };
  for (const Row& r : rows) {
    // The rating and the skin flags are written for every row, both ways, since they outlast a
    // scene load and would otherwise leak from one row into the next.
    SyncedVariables::GoogleRateUs = r.rated;
    for (const std::string& n : shop::RandomSkinNames())
      SyncedVariables::SetFlag(shop::KeyOf(n), r.everySkinWon ? 1 : 0);
    Play(r.level, r.careerBefore);
    Finish();
    // Checks all three panels, so a row fails as well when a second one shows alongside the
    // expected one.
    for (const char* panel : {"RateUs", "CareerRandomSkinOffer", "LevelFinishPanel"})
      EXPECT_EQ(Shown(panel), std::string(panel) == r.firstShown)
          << r.level << " from " << r.careerBefore << ": " << panel;
  }
  // The rating panel's answer brings the result.
  SyncedVariables::GoogleRateUs = false;
  Play(4, 3);
  Finish();
  Tap("NotNowButton");
  EXPECT_FALSE(Shown("RateUs"));
  EXPECT_TRUE(Shown("LevelFinishPanel"));
}

TEST_F(CareerScene, TheBarIsFullWhenTheFinishLineReachesTheShipWithBothStarBursts) {
  Play(3, 2);
  bool firstLitAtHalf = false;
  // -1 means not seen yet; the loop runs until the first of them is set.
  float fillAtFinish = -1, fillAtFinishSpawn = -1;
  // Ends with the result panel, or after a minute of game time if the line does not arrive, in
  // which case fillAtFinish stays -1 and the check below fails.
  for (int f = 0; f < 60 * 60 && fillAtFinish < 0; ++f) {
    // Stays in the middle lane but clear of every obstacle: only the finish line meets it.
    Ship().gameObject().SetPosition({0, layout::kShipY, 0});
    for (const char* tag :
         {"Enemy", "Bird", "Zubor", "VerdeZubor", "asteroid", "BarLeft", "BarRight", "SpecialBar"})
      for (auto* o : world_->FindGameObjectsWithTag(tag)) o->SetActive(false);
    Frames(1);
    const float fill = Manager().LevelFillBar->fillAmount;
    // Looks at the first burst while the fill is just past the middle, from 0.56 up to 0.6.
    // Several frames can fall in that range, and the last of them decides.
    if (fill >= 0.56f && fill < 0.6f) firstLitAtHalf = Shown("StarsParticleSystem");
    // Kept from the first frame at which the count is full, which is when the finish line is sent,
    // as the maximum includes it.
    if (fillAtFinishSpawn < 0 && Spawner().NoEvents == Spawner().MaxEvents)
      fillAtFinishSpawn = fill;
    if (Shown("LevelFinishPanel")) fillAtFinish = Manager().LevelFillBar->fillAmount;
  }
  EXPECT_TRUE(firstLitAtHalf);
  EXPECT_GE(fillAtFinish, 0.97f);
  EXPECT_LT(fillAtFinishSpawn, 0.97f) << "the gate still has the view to cross";
  EXPECT_EQ(Manager().stars[1]->picture, "star_gold");
  EXPECT_EQ(Shots("star"), 2);
}

// While the ship is down the finish line cannot be reached: the level waits under the offer and
// fails when it is declined. A finish line already on its way when the ship went down comes again
// after a paid revive, and completes the level then.
TEST_F(CareerScene, ADownedShipDoesNotFinishTheLevel) {
  Play(2, 1);
  Frames(60 * 5);
  Ship().FatalHit();
  Finish();
  Frames(60);
  EXPECT_FALSE(Shown("LevelFinishPanel")) << "a finish under the offer";
  world_->FindObjectOfType<career::ReviveScript>()->Skip();
  Frames(120);
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  EXPECT_EQ(Title(), "Level Failed");
  EXPECT_EQ(SyncedVariables::CareerLevel, 1);

  Play(1, 0);
  Dodge();
  for (int f = 0; f < 60 * 60 && Spawner().NoEvents < Spawner().MaxEvents; ++f) Frames(1);
  ASSERT_EQ(world_->FindGameObjectsWithTag("FinishLine").size(), 1u);
  Ship().gameObject().SetPosition({0, layout::kShipY, 0});
  Ship().FatalHit();
  Frames(1);
  EXPECT_TRUE(world_->FindGameObjectsWithTag("FinishLine").empty()) << "cleared with the events";
  world_->FindObjectOfType<career::ReviveScript>()->GiveReward();
  for (int f = 0; f < 60 * 10 && !Shown("LevelFinishPanel"); ++f) Frames(1);
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  EXPECT_EQ(Title(), "Level Complete");
  EXPECT_EQ(SyncedVariables::CareerLevel, 1);
}

// The offer is the one thing to answer: no pause while it is up (nor in the ship's fall before
// it), the pause button away until a revive brings the ship back; the back key declines it.
TEST_F(CareerScene, TheReviveOfferCannotBePausedAndTheBackKeyDeclinesIt) {
  Play(3, 2);
  Frames(60 * 3);
  Ship().FatalHit();
  for (int f = 0; f < 60; ++f) {
    if (f == 10) world_->FindObjectOfType<shell::PauseButton>()->PauseGame();
    Frames(1);
    EXPECT_FALSE(Shown("PauseButton")) << f;
    EXPECT_FALSE(Shown("TapToContinue")) << f;
  }
  world_->FindObjectOfType<career::ReviveScript>()->GiveReward();
  Frames(1);
  EXPECT_TRUE(Shown("PauseButton")) << "back with the ship";

  Frames(60);
  Ship().FatalHit();
  Frames(60);
  BackKey();
  Frames(1);
  EXPECT_FALSE(Shown("TapToContinue"));
  Frames(120);
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  EXPECT_EQ(Title(), "Level Failed");
  BackKey();
  Frames(120);
  EXPECT_EQ(Active(), "StartMenu") << "from the result the back key leaves";
}

// The game's own pilot gets through the first level whatever the seed: it never crosses the
// middle lane from one side to the other while something there would meet it on the way.
TEST_F(CareerScene, ThePilotCompletesTheFirstLevelOnEverySeed) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    world_ = std::make_unique<engine::World>(seed);
    world_->SetRenderPort(&render_);
    world_->Audio().SetPort(&audio_);
    platform::Current().world = world_.get();
    Autopilot::stats = {};
    Play(1, 0);
    StartAutopilot(*world_);
    for (int f = 0; f < 60 * 70 && Autopilot::stats.levelsCompleted == 0; ++f) Frames(1);
    EXPECT_EQ(Autopilot::stats.levelsCompleted, 1) << "seed " << seed;
  }
}

// A newcomer learns the lanes before the first career level: the help pages hold level 1 the first
// time, and only level 1; confirming them lets the level begin and remembers them.
TEST_F(CareerScene, TheHelpPagesComeBeforeTheFirstLevelTheFirstTime) {
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 0);
  Play(2, 1);
  EXPECT_FALSE(Shown("HelpPages")) << "level 2";
  Play(1, 0);
  ASSERT_TRUE(Shown("HelpPages"));
  EXPECT_FALSE(Shown("PauseButton"));
  Frames(60 * 3);
  EXPECT_EQ(Spawner().NoEvents, 0) << "the level waits";
  world_->FindObjectOfType<tutorial::Tutorial>()->Okay();
  Frames(60 * 3);
  EXPECT_FALSE(Shown("HelpPages"));
  EXPECT_TRUE(Shown("PauseButton"));
  EXPECT_GT(Spawner().NoEvents, 0);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 1);
  Play(1, 0);
  EXPECT_FALSE(Shown("HelpPages")) << "once seen";
}

// The pilot closes the pages to fly, but a person who plays after it still gets them, and the
// power-up slot's explanation too.
TEST_F(CareerScene, ThePilotLeavesTheHelpUnseen) {
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 0);
  Autopilot::stats = {};
  Play(1, 0);
  StartAutopilot(*world_);
  for (int f = 0; f < 60 * 70 && Autopilot::stats.levelsCompleted == 0; ++f) Frames(1);
  EXPECT_EQ(Autopilot::stats.levelsCompleted, 1);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 0);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::PowerUpSlotExplained), 0);
}

// The grey circle at the top is the power-up slot: the first run says so under it, for a few
// seconds, and never again.
TEST_F(CareerScene, ThePowerUpSlotIsExplainedOnce) {
  Play(3, 2);
  ASSERT_TRUE(Shown("PowerUpSlotHint"));
  EXPECT_TRUE(Drawn("\u2196 Power-ups you catch show here"));
  Frames(60 * 8);
  EXPECT_FALSE(Shown("PowerUpSlotHint"));
  Play(3, 2);
  EXPECT_FALSE(Shown("PowerUpSlotHint"));
}

TEST_F(CareerScene, AFailedLevelShowsHowFarItGotInDimmedStarsAndACompletedOneInBrightOnes) {
  auto lit = [&](int i) { return Manager().stars[size_t(i)]->picture == "star_gold"; };
  auto bright = [&](int i) { return Manager().stars[size_t(i)]->color.a >= 1.f; };
  Play(2, 1);
  Dodge();
  while (Manager().LevelFillBar->fillAmount < 0.6f) Frames(30);
  Ship().FatalHit();
  world_->FindObjectOfType<career::ReviveScript>()->Skip();
  Frames(90);
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  ASSERT_EQ(Title(), "Level Failed");
  EXPECT_TRUE(lit(0));
  EXPECT_TRUE(lit(1)) << "the bar passed the first mark";
  EXPECT_FALSE(lit(2));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(bright(i)) << "no star reads as a prize: " << i;

  Play(2, 1);
  Finish();
  ASSERT_EQ(Title(), "Level Complete");
  EXPECT_TRUE(lit(0));
  EXPECT_TRUE(lit(2));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bright(i)) << i;
}

TEST_F(CareerScene, TheBackKeyPausesResumesAndLeavesFromTheResult) {
  Play(3, 2);
  BackKey();
  Frames(1);
  EXPECT_TRUE(Shown("TapToContinue"));
  // A pause is a time scale of exactly zero, and the second press must put back 1.
  EXPECT_EQ(world_->Time().timeScale, 0);
  BackKey();
  Frames(1);
  EXPECT_FALSE(Shown("TapToContinue"));
  EXPECT_EQ(world_->Time().timeScale, 1);
  Finish();
  BackKey();
  // The pause panel is checked on the way out, after 1.5 s, and the menu after one second more,
  // which leaves time for the scene to change.
  Frames(90);
  EXPECT_FALSE(Shown("TapToContinue")) << "the result does not pause";
  Frames(60);
  EXPECT_EQ(Active(), "StartMenu");
}

TEST_F(CareerScene, ThePauseOverlaysButtonsStayClearOfTheFirstLevelsHint) {
  Play(1, 0);
  ASSERT_TRUE(Shown("TutorialImage"));
  BackKey();
  Frames(1);
  ASSERT_TRUE(Shown("MenuButton"));
  engine::Vec2 hint[4], menu[4];
  ASSERT_TRUE(world_->Ui().ScreenCorners(*world_->Find("TutorialImage"), hint));
  ASSERT_TRUE(world_->Ui().ScreenCorners(*world_->Find("MenuButton"), menu));
  auto span = [](const engine::Vec2* c) {
    float lo = c[0].y, hi = c[0].y;
    for (int i = 1; i < 4; ++i) lo = std::min(lo, c[i].y), hi = std::max(hi, c[i].y);
    return std::pair{lo, hi};
  };
  const auto [hintTop, hintBottom] = span(hint);
  const auto [menuTop, menuBottom] = span(menu);
  EXPECT_TRUE(menuBottom < hintTop || menuTop > hintBottom)
      << "menu " << menuTop << ".." << menuBottom << ", hint " << hintTop << ".." << hintBottom;
}

TEST_F(CareerScene, AShockwaveEndsAtTheCareerSpeedWhateverTheRankedRunBuiltUp) {
  player_data::Settings().SetString(player_data::keys::SelectedShockwave, "Lil Pink");
  shop::SetShockwave("Lil Pink");  // only an owned one is flown
  run::Move::speed = 77;
  Play(1, 0);
  Ship().StopShockwavePowerUp();
  EXPECT_FLOAT_EQ(career::CareerMove::speed, 30 + 11);
  EXPECT_FLOAT_EQ(run::Move::speed, 77) << "the ranked speed is its own";
}

// A new player's way in: the menu, the career, level 1 to its end, the claim and on to level 2;
// the ranked button's plate opens once level 5 is complete.
TEST_F(CareerScene, ANewPlayerGoesFromTheMenuThroughLevelOneToLevelTwo) {
  RegisterAll(*world_);
  world_->Screen() = {540, 960};
  world_->LoadScene("StartMenu");
  Frames(2);
  Tap("CareerButton");
  Tap("Level1");
  Frames(120);
  ASSERT_EQ(Active(), "CareerMode");
  // Play was not used here, as the level is reached through the menu's buttons. Finish works
  // through these two pointers, so they must be set first.
  spawner_ = world_->FindObjectOfType<CareerEventSpawner>();
  ship_ = world_->FindObjectOfType<CareerSpaceShip>();
  CareerSpaceShip::CareerCoins = 12;
  Finish();
  ASSERT_TRUE(Shown("LevelFinishPanel"));
  EXPECT_EQ(Title(), "Level Complete");
  const std::int64_t wallet = SyncedVariables::CoinWallet;
  Tap("FreeClaim");
  EXPECT_EQ(SyncedVariables::CoinWallet, wallet + 12);
  Tap("NextButton");
  Frames(120);
  EXPECT_EQ(Active(), "CareerMode");
  EXPECT_EQ(career::LevelSetter::SelectedLevel, 2);
  EXPECT_TRUE(Drawn("Level 2"));
  // Level 2 has been started but not completed, so the career still stands at level 1.
  EXPECT_EQ(SyncedVariables::CareerLevel, 1);

  // The two sides of the boundary: with 4 levels complete the plate is locked, with 5 it is open.
  for (int career : {4, 5}) {
    SyncedVariables::CareerLevel = career;
    world_->LoadScene("StartMenu");
    Frames(2);
    EXPECT_EQ(world_->Find("RankedButton")->GetComponent<engine::Image>()->picture,
              career < 5 ? "ranked_button_locked" : "ranked_button_open");
  }
}

TEST_F(CareerScene, ALevelSendsOneCandyWhileTheQuestIsOpen) {
  for (int quest : {0, 20}) {
    SyncedVariables::ChristmasQuest = quest;
    Play(2, 1);
    Dodge();
    // Collected by id, so a candy that stays on screen for many frames counts once.
    std::set<unsigned long> candies;
    for (int f = 0; f < 60 * 45; ++f) {
      Frames(1);
      for (auto* o : world_->FindGameObjectsWithTag("ChristmasCandy"))
        if (!o->IsTemplate()) candies.insert(o->id());
    }
    EXPECT_EQ(candies.size(), quest == 0 ? 1u : 0u) << "quest at " << quest;
  }
}

// The career's own flags decide whether a close pass pays; the ranked ship's do not.
TEST_F(CareerScene, NearMissesPayWhileTheCareerShipIsUp) {
  for (bool down : {false, true}) {
    Play(2, 1);
    // The two flags are set opposite to each other, so code that read the ranked one would get
    // both passes of the loop wrong.
    run::Spaceship::deadoncollider = !down;  // the ranked ship's state must not matter
    CareerSpaceShip::deadoncollider = down;
    // Only the difference is compared, because the coin total is static and may carry over from
    // the first pass.
    const int before = player_data::CoinScript::coin_amount;
    engine::GameObject& strip = world_->CreateObject("NearMiss");
    strip.SetTag("NearMiss");
    // The exit is reported by hand, as if the strip had just left the ship's side. The half second
    // after it gives the coin time to arrive.
    world_->FindObjectOfType<run::SpaceshipNearMiss>()->OnTriggerExit(strip);
    Frames(30);
    EXPECT_EQ(player_data::CoinScript::coin_amount - before, down ? 0 : 1) << down;
  }
}

}  // namespace
}  // namespace scenes
