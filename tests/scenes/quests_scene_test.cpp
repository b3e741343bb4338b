// The quest list and the candy panel on the screens that carry them, driven as a player would:
// taps on the drawn buttons and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/quest.h"
#include "run/play_checks.h"
#include "run/score_script.h"
#include "scenes/scenes.h"
#include "shell/android_controller_game_over.h"
#include "support/game_fixture.h"

namespace {

using player_data::Settings;
using player_data::SyncedVariables;
namespace keys = player_data::keys;

engine::GameObject* Below(const engine::GameObject& root, const std::string& name) {
  for (engine::GameObject* child : root.children()) {
    if (child->name == name) return child;
    if (engine::GameObject* found = Below(*child, name)) return found;
  }
  return nullptr;
}

class QuestsScene : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    SyncedVariables::CareerLevel = 5;
    scenes::RegisterAll(*world_);
  }
  void TearDown() override {
    progression::Quest::questPanelActive = false;
    shell::AndroidControllerGameOver::questListOpen = nullptr;
    GameTest::TearDown();
  }
  void Open(const std::string& scene) {
    world_->Time().timeScale = 1;
    world_->Time().fixedDeltaTime = 0.02;
    world_->LoadScene(scene);
    Frames(2);
  }
  // Opens the list and waits for the card to slide in.
  void OpenQuests() {
    Tap("QuestButton");
    Frames(30);
  }
  engine::GameObject& Row(const std::string& quest) {
    engine::GameObject* row = world_->Find(quest + "Row");
    EXPECT_NE(row, nullptr) << quest;
    return *row;
  }
  std::string RowText(const std::string& quest, const std::string& part) {
    engine::GameObject* o = Below(Row(quest), part);
    if (!o) return "<no " + part + ">";
    // The claim button's caption is its child "Text".
    if (part == "QuestClaimButton") o = Below(*o, "Text");
    return o->GetComponent<engine::Text>()->text;
  }
  void Claim(const std::string& quest) { TapAt(*Below(Row(quest), "QuestClaimButton")); }
  std::string Badge() {
    engine::GameObject* badge = world_->Find("QuestNotification");
    return badge ? badge->GetComponent<engine::Image>()->picture : "<none>";
  }
};

TEST_F(QuestsScene, AFreshPlayerSeesTheFirstQuestsAndNoBadge) {
  Open("StartMenu");
  OpenQuests();
  EXPECT_EQ(RowText("BirdQuest", "BirdQuest"), "Slay 1 bird");
  EXPECT_EQ(RowText("EnemyQuest", "EnemyQuest"), "Slay 5 enemies");
  EXPECT_EQ(RowText("PowerupQuest", "PowerupQuest"), "Pick 1 powerup");
  EXPECT_EQ(RowText("ScoreQuest", "ScoreQuest"), "Get 100 score");
  for (const char* quest : {"BirdQuest", "EnemyQuest", "PowerupQuest", "ScoreQuest"})
    EXPECT_EQ(RowText(quest, "Reward"), "Reward: 5") << quest;
  EXPECT_EQ(RowText("BirdQuest", "QuestClaimButton"), "0/1");
  EXPECT_EQ(RowText("EnemyQuest", "QuestClaimButton"), "0/5");
  EXPECT_EQ(RowText("PowerupQuest", "QuestClaimButton"), "0/1");
  EXPECT_EQ(RowText("ScoreQuest", "QuestClaimButton"), "0/100");
  EXPECT_EQ(Badge(), "quest_badge_0");
  EXPECT_TRUE(Drawn("Slay 5 enemies"));
}

TEST_F(QuestsScene, AClaimPaysTheRewardRaisesTheQuestAndDropsTheSurplus) {
  struct Case {
    const char* quest;
    const char* progressKey;
    int progress;
    void (*before)();  // the quest's stored target and level
    long paid;
    const char *description, *reward, *claim;  // the row after the claim
    int (*target)();
    int target_after;
    int (*level)();
    int level_after;
  };
  const Case cases[] = {
      {"EnemyQuest", keys::SlayedEnemies, 7, [] {}, 5, "Slay 7 enemies", "Reward: 10", "0/7",
       [] { return int(SyncedVariables::EnemiesToSlay); }, 7,
       [] { return int(SyncedVariables::EnemyQuestLevel); }, 1},
      {"ScoreQuest", keys::PickedScore, 150,
       [] {
         SyncedVariables::ScoreToGet = 140;
         SyncedVariables::ScoreQuestLevel = 2;
       },
       15, "Get 160 score", "Reward: 20", "0/160", [] { return int(SyncedVariables::ScoreToGet); },
       160, [] { return int(SyncedVariables::ScoreQuestLevel); }, 3},
      {"BirdQuest", keys::SlayedBirds, 3, [] { SyncedVariables::BirdsToSlay = 3; }, 15,
       "Slay 4 birds", "Reward: 20", "0/4", [] { return int(SyncedVariables::BirdsToSlay); }, 4,
       [] { return 0; }, 0},
      {"PowerupQuest", keys::PickedPowerups, 9, [] { SyncedVariables::PowerupsToGet = 2; }, 10,
       "Pick 3 powerups", "Reward: 15", "0/3", [] { return int(SyncedVariables::PowerupsToGet); },
       3, [] { return 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    TearDown();
    SetUp();
    c.before();
    SyncedVariables::CoinWallet = 100;
    Settings().SetInt(c.progressKey, c.progress);
    settings_->Write();  // as the run that made the progress left it
    Open("StartMenu");
    OpenQuests();
    ASSERT_EQ(RowText(c.quest, "QuestClaimButton"), "Claim");
    const long saves = Saves();
    Claim(c.quest);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 100 + c.paid);
    EXPECT_EQ(c.target(), c.target_after);
    EXPECT_EQ(c.level(), c.level_after);
    EXPECT_EQ(Settings().GetInt(c.progressKey), 0) << "the surplus is dropped";
    EXPECT_EQ(RowText(c.quest, c.quest), c.description);
    EXPECT_EQ(RowText(c.quest, "Reward"), c.reward);
    EXPECT_EQ(RowText(c.quest, "QuestClaimButton"), c.claim);
    EXPECT_EQ(Saves(), saves + 1);
    Frames(55);
    const long beforeResave = Saves();
    Frames(10);
    EXPECT_EQ(Saves(), beforeResave + 1) << "saved again a second later";
    // The label now shows progress: a second press is only a click.
    const int clicks = Shots("button");
    Claim(c.quest);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 100 + c.paid);
    EXPECT_EQ(Shots("button"), clicks + 1);
    // The program stopped right after the claim, with no scene change to write the settings:
    // after a restart the counter is still 0, so the same progress never pays twice.
    OpenStores();
    EXPECT_EQ(Settings().GetInt(c.progressKey), 0);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 100 + c.paid);
  }
}

// A reward goes into the balance, not into a run's coins: claimed on the result screen, where the
// checks watch both the run's coins and the wallet, it is neither run coins paid out nor coins
// that reached the wallet unpaid.
TEST_F(QuestsScene, AClaimUnderTheRunChecksIsPaidIntoTheWallet) {
  Settings().SetInt(keys::SlayedBirds, 1);
  Open("GameOver");
  world_->CreateObject("PlayChecks").AddComponent<run::PlayCheckMonitor>();
  OpenQuests();
  Claim("BirdQuest");
  Frames(2);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 5);
  EXPECT_EQ(run::PlayChecks::Breaches(), 0);
}

TEST_F(QuestsScene, AQuestNotReadyPaysNothingAndProgressCountsFromTheNextShowing) {
  Settings().SetInt(keys::SlayedEnemies, 4);
  Open("StartMenu");
  OpenQuests();
  EXPECT_EQ(RowText("EnemyQuest", "QuestClaimButton"), "4/5");
  const long saves = Saves();
  Claim("EnemyQuest");
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  EXPECT_EQ(Saves(), saves);
  // Progress made while the screen is open shows, and pays, only when the screen opens again.
  Settings().SetInt(keys::SlayedEnemies, 5);
  Claim("EnemyQuest");
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  EXPECT_EQ(RowText("EnemyQuest", "QuestClaimButton"), "4/5");
  Open("GameOver");
  OpenQuests();
  EXPECT_EQ(RowText("EnemyQuest", "QuestClaimButton"), "Claim");
  Claim("EnemyQuest");
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 5);
}

TEST_F(QuestsScene, TheBadgeCountsTheQuestsReadyAndFollowsEachClaim) {
  struct Case {
    int birds, enemies, powerups, score;
    const char* badge;
  };
  const Case cases[] = {
      {0, 4, 0, 99, "quest_badge_0"},   // each one short of its target
      {1, 0, 0, 0, "quest_badge_1"},    // exactly at the target
      {0, 9, 3, 0, "quest_badge_2"},    // beyond it
      {1, 5, 0, 100, "quest_badge_3"},  //
      {2, 6, 1, 250, "quest_badge_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badge);
    TearDown();
    SetUp();
    Settings().SetInt(keys::SlayedBirds, c.birds);
    Settings().SetInt(keys::SlayedEnemies, c.enemies);
    Settings().SetInt(keys::PickedPowerups, c.powerups);
    Settings().SetInt(keys::PickedScore, c.score);
    Open("StartMenu");
    EXPECT_EQ(Badge(), c.badge);
  }
  // Two ready: entry 1, then entry 0 after one claim, then the empty badge after the other.
  TearDown();
  SetUp();
  Settings().SetInt(keys::SlayedBirds, 1);
  Settings().SetInt(keys::PickedScore, 130);
  Open("GameOver");
  EXPECT_EQ(Badge(), "quest_badge_2");
  OpenQuests();
  Claim("ScoreQuest");
  EXPECT_EQ(Badge(), "quest_badge_1");
  Claim("BirdQuest");
  EXPECT_EQ(Badge(), "quest_badge_0");
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 10);
}

TEST_F(QuestsScene, OnTheStartMenuTheBackKeyClosesTheQuestListBeforeTheMenuActs) {
  Open("StartMenu");
  OpenQuests();
  ASSERT_TRUE(progression::Quest::questPanelActive);
  BackKey();
  Frames(1);
  auto* animation = world_->Find("QuestsPanel")->GetComponent<engine::Animation>();
  EXPECT_TRUE(animation->IsPlaying("questPanelCloseAnimation"));
  EXPECT_FALSE(Shown("ExitDialog")) << "the press closed the list only";
  // Within the second after closing a press still belongs to the list: it neither opens it
  // again nor reaches the menu.
  Frames(20);
  BackKey();
  Frames(1);
  EXPECT_FALSE(animation->IsPlaying("questPanelAnimation"));
  EXPECT_TRUE(progression::Quest::questPanelActive);
  EXPECT_FALSE(Shown("ExitDialog"));
  Frames(60);
  EXPECT_FALSE(progression::Quest::questPanelActive);
  BackKey();
  Frames(1);
  EXPECT_TRUE(Shown("ExitDialog")) << "with the list closed the menu has the key again";
}

TEST_F(QuestsScene, OnTheResultScreenTheBackKeyClosesTheQuestListAndStays) {
  Open("GameOver");
  OpenQuests();
  BackKey();
  Frames(1);
  EXPECT_EQ(Active(), "GameOver");
  EXPECT_TRUE(world_->Find("QuestsPanel")
                  ->GetComponent<engine::Animation>()
                  ->IsPlaying("questPanelCloseAnimation"));
  Frames(20);
  BackKey();
  Frames(1);
  EXPECT_EQ(Active(), "GameOver") << "a press while the list is closing stays with the list";
  Frames(60);
  BackKey();
  Frames(2);
  EXPECT_EQ(Active(), "StartMenu");
}

TEST_F(QuestsScene, ARankedRunsProgressShowsOnTheResultScreensQuestList) {
  player_data::Settings().SetInt(keys::TutorialPlayed, 1);
  Settings().SetInt(keys::PickedScore, 30);
  // Seed 4 sends first a pattern that the resting ship passes untouched.
  world_.reset();
  world_ = std::make_unique<engine::World>(4);
  world_->SetRenderPort(&render_);
  world_->Audio().SetPort(&audio_);
  world_->Screen() = {540, 960};
  platform::Current().world = world_.get();
  scenes::RegisterAll(*world_);
  world_->LoadScene("Game");
  Frames(2);
  ASSERT_EQ(Active(), "Game");
  int frames = 0;
  for (; frames < 60 * 90 && Active() != "GameOver"; ++frames) Frames(1);
  ASSERT_EQ(Active(), "GameOver") << frames;
  const int score = run::ScoreScript::score;
  ASSERT_GT(score, 0) << "nobody at the controls still passes an event or two";
  Frames(2);
  OpenQuests();
  const int total = 30 + score;
  EXPECT_EQ(Settings().GetInt(keys::PickedScore), total);
  EXPECT_EQ(RowText("ScoreQuest", "QuestClaimButton"),
            total < 100 ? std::to_string(total) + "/100" : "Claim");
  // The ship fires by itself: whatever it slew or picked up shows against its target.
  EXPECT_EQ(RowText("EnemyQuest", "QuestClaimButton"),
            Settings().GetInt(keys::SlayedEnemies) < 5
                ? std::to_string(Settings().GetInt(keys::SlayedEnemies)) + "/5"
                : "Claim");
}

TEST_F(QuestsScene, TheCandyPanelCountsTheCandiesOfTwenty) {
  struct Case {
    int candies;
    const char* ending;
  };
  for (const Case& c : {Case{19, "19 / 20"}, Case{20, "20 / 20"}, Case{0, "0 / 20"}}) {
    SCOPED_TRACE(c.candies);
    TearDown();
    SetUp();
    SyncedVariables::ChristmasQuest = c.candies;
    Open("StartMenu");
    EXPECT_FALSE(Shown("ChristmasQuestPanel"));
    Tap("CandyButton");
    Frames(1);
    ASSERT_TRUE(Shown("ChristmasQuestPanel"));
    EXPECT_TRUE(Drawn(std::string("Collect 20\nto unlock Santa's spaceship!\nYou collected:\n") +
                      c.ending));
    EXPECT_TRUE(Drawn("Catch the candies that fall in runs and levels")) << "what it counts";
    auto* fill = Below(*world_->Find("CandyBar"), "Fill")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, float(c.candies) / 20);
    // The back key puts the panel away, and only that.
    BackKey();
    Frames(1);
    EXPECT_FALSE(Shown("ChristmasQuestPanel"));
    EXPECT_FALSE(Shown("ExitDialog"));
    Tap("CandyButton");
    Frames(1);
    TapAt(*Below(*world_->Find("ChristmasQuestPanel"), "CloseButton"));
    EXPECT_FALSE(Shown("ChristmasQuestPanel"));
  }
}

}  // namespace
