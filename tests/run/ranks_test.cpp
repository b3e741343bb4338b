/*
 * Drives the rank badge, the sliding ranks panel and the play button in a simulated world, then
 * reads the outcome from recorded sounds, achievement unlocks, the held back key, stored settings
 * and the loaded scenes. A shared base fixture supplies sound names and lookups, and a derived
 * fixture for each of the three subjects builds its objects. Components start in the frame after
 * they are built, so each builder steps a frame before it hands over. Whatever a start reads, such
 * as the elo, the career level or the stored rank change, must therefore be set before the builder
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/play_button_script.h"
#include "run/ranking_system.h"
#include "run/ranks_panel.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/build_settings.h"
#include "services/game_services.h"
#include "support/game_fixture.h"

namespace run {
namespace {

using player_data::SyncedVariables;
namespace keys = player_data::keys;

class RanksTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Cleared after the base set-up, so an unlock left by an earlier test cannot decide this one.
    for (auto& a : services::Achievements()) a.unlocked = false;
  }
  // Gives each sound its own clip name, so a recorded shot tells which sound was asked for. It
  // adds a component per call, so call it once per object; the object comes back for use in the
  // same expression.
  engine::GameObject& Sounds(engine::GameObject& sfx) {
    auto& p = sfx.AddComponent<screen_base::SFXPlayer>();
    p.buttonSFX = "button";
    p.panelSwipeSFX = "swipe";
    p.rankUpSFX = "rankUp";
    p.rankDownSFX = "rankDown";
    return sfx;
  }
  // Keeps the order of playing, so comparing the result checks sequence as well as number. Shots
  // pile up until a test clears audio_.shots.
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const auto& s : audio_.shots) out.push_back(s.clip);
    return out;
  }
  // Searches the whole list of loaded scenes, not just the active one, so a scene loaded behind
  // the current one would be found too.
  bool Loaded(const std::string& name) const {
    const auto names = world_->LoadedSceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

// ---- the rank badge ----

class RankBadgeTest : public RanksTest {
 protected:
  void SetUp() override {
    RanksTest::SetUp();
    // The services object gets a frame of its own, so it has started before a badge asks it for an
    // unlock.
    Object("GameServices").AddComponent<services::GameServices>();
    Frames(1);
  }
  // Each call builds a new badge and a new RankingSystem and lets them start, which is how a test
  // gets a second start. The 1 by 1 size is a marker: a size from the table can then come only
  // from the start.
  RankingSystem& Badge() {
    auto& badge = Object("RankImage");
    auto& rect = badge.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {1, 1};
    auto& image = badge.AddComponent<engine::Image>();
    auto& ranking = Object("RankingSystem").AddComponent<RankingSystem>();
    ranking.RankImage = &image;
    // Eleven pictures, rank0 to rank10, named after their index so that the picture shown reveals
    // the index used.
    for (int i = 0; i <= 10; ++i) ranking.ranks.push_back("rank" + std::to_string(i));
    Frames(1);
    return ranking;
  }
};

TEST_F(RankBadgeTest, EachRankShowsItsBadgeAndUnlocksItsAchievementEveryStart) {
  struct Row {
    int elo;
    const char* achievement;  // platform id, "" for none
    int index;
    float width, height;
  };
  // Each 20 elo is one index: 40 gives 2 and 200 gives 10. Beyond the top the index stays put, so
  // 260 still gives 10 with the same achievement. An elo of 30 lies between two steps and gets
  // index 0 with the smallest badge and no unlock.
  const Row rows[] = {
      {0, "", 0, 165.341f, 425.4f},
      {20, settings::kAchievementCarrierRank, 1, 165.341f, 425.4f},
      {40, settings::kAchievementDistributorRank, 2, 175.8f, 396.518f},
      {60, settings::kAchievementDefenderRank, 3, 275.625f, 420.f},
      {80, settings::kAchievementStuntmanRank, 4, 275.4563f, 398.4f},
      {100, settings::kAchievementRunnerRank, 5, 530.65f, 476.8f},
      {120, settings::kAchievementFighterRank, 6, 707.7f, 478.23f},
      {140, settings::kAchievementHunterRank, 7, 557.67f, 557.67f},
      {160, settings::kAchievementAssassinRank, 8, 577.3f, 577.3f},
      {180, settings::kAchievementTimeTravellerRank, 9, 533.93f, 533.9f},
      {200, settings::kAchievementSupremeDiety, 10, 500.f, 500.f},
      {260, settings::kAchievementSupremeDiety, 10, 500.f, 500.f},
      {30, "", 0, 165.341f, 425.4f},  // off the grid: no row matches
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.elo);
    SyncedVariables::EloLevel = r.elo;
    // Cleared once per row and not per start, so the list checked below holds the requests of both
    // starts.
    gameServices_.unlocks.clear();
    for (int start = 0; start < 2; ++start) {
      RankingSystem& b = Badge();
      EXPECT_FLOAT_EQ(b.EloLevel, float(r.elo));
      EXPECT_EQ(b.rankindex, r.index);
      EXPECT_FLOAT_EQ(b.width, r.width);
      EXPECT_FLOAT_EQ(b.height, r.height);
      EXPECT_EQ(b.RankImage->picture, "rank" + std::to_string(r.index));
      auto* rect = b.RankImage->gameObject().GetComponent<engine::RectTransform>();
      EXPECT_FLOAT_EQ(rect->sizeDelta.x, r.width);
      EXPECT_FLOAT_EQ(rect->sizeDelta.y, r.height);
    }
    const std::vector<std::string> expected =
        *r.achievement ? std::vector<std::string>{r.achievement, r.achievement}
                       : std::vector<std::string>{};
    EXPECT_EQ(gameServices_.unlocks, expected) << "asked again at each start";
  }
}

// ---- the ranks panel ----

class RanksPanelTest : public RanksTest {
 protected:
  void SetUp() override {
    RanksTest::SetUp();
    auto& sfx = Sounds(Object("SFXPlayer"));
    auto& panel = Object("RanksPanelObject");
    anim_ = &panel.AddComponent<engine::Animation>();
    // Both clips slide for half a second, so they end well before the second for which a closed
    // panel still holds the back key.
    for (const char* name : {"ranksPanelAnimation", "ranksPanelCloseAnimation"}) {
      auto clip = std::make_shared<engine::AnimationClip>();
      clip->name = name;
      clip->Add("", engine::AnimProperty::PositionX, {{0, 0}, {0.5f, 100}});
      anim_->AddClip(clip);
    }
    panel_ = &Object("RanksPanel").AddComponent<RanksPanel>();
    panel_->SFXPlayer = &sfx;
    panel_->ranksPanel = &panel;
    // Stands for the screen under the panel and counts the back presses that reach it.
    menu_ = &Object("Menu").AddComponent<testsupport::ScreenBackKey>();
    Frames(1);
  }
  // Press and release each get a frame of their own. With frames of 0.005 s the five frames make
  // 0.025 s, just over one physics step of 0.02 s, so the panel has had its chance to react when
  // this returns.
  void PressBack(double dt = kFrame) {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(engine::Key::Escape);
    world_->Step(dt);
    world_->Input().BeginFrame();
    world_->Input().KeyReleased(engine::Key::Escape);
    world_->Step(dt);
    Frames(3, dt);  // past the next physics step, however short the frames
  }

  engine::Animation* anim_ = nullptr;
  RanksPanel* panel_ = nullptr;
  testsupport::ScreenBackKey* menu_ = nullptr;
};

TEST_F(RanksPanelTest, OpensAndClosesWithItsClipsAndSoundsAndLetsGoOfTheBackKeyASecondAfter) {
  EXPECT_FALSE(world_->Input().BackKeyHeld()) << "closed when it starts";
  EXPECT_EQ(panel_->animation, anim_);

  panel_->OpenPanel();
  EXPECT_TRUE(anim_->IsPlaying("ranksPanelAnimation"));
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  EXPECT_EQ(Clips(), (std::vector<std::string>{"button", "swipe"}));

  // A full second with the panel open: the hold does not lapse by itself.
  Frames(60);
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  panel_->ClosePanel();
  EXPECT_TRUE(anim_->IsPlaying("ranksPanelCloseAnimation"));
  EXPECT_EQ(Clips(), (std::vector<std::string>{"button", "swipe", "button", "swipe"}));
  // 58 frames are 0.97 s and four more make 1.03 s, which brackets the one-second release from
  // both sides.
  Frames(58);
  EXPECT_TRUE(world_->Input().BackKeyHeld())
      << "held while it closes: the menu leaves a press alone";
  Frames(4);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(RanksPanelTest, TheBackKeyClosesAnOpenPanelInThePhysicsStepAndTheMenuDoesNotSeeIt) {
  // Frames long and short: a press whose own frame takes no physics step is seen by the next one.
  for (double dt : {kFrame, 0.005}) {
    SCOPED_TRACE(dt);
    panel_->OpenPanel();
    Frames(30);
    audio_.shots.clear();
    PressBack(dt);
    EXPECT_TRUE(anim_->IsPlaying("ranksPanelCloseAnimation"));
    EXPECT_EQ(Clips(), (std::vector<std::string>{"button", "swipe"}));
    EXPECT_EQ(menu_->presses, 0) << "the press that closed the panel is the panel's";
    // More than a second at normal frame length, so the next round opens a panel that has let go
    // of the key.
    Frames(62);
    EXPECT_FALSE(world_->Input().BackKeyHeld());
  }
}

TEST_F(RanksPanelTest, TheBackKeyLeavesAClosedPanelAlone) {
  PressBack();
  EXPECT_FALSE(anim_->isPlaying());
  EXPECT_TRUE(Clips().empty());

  // A second press in the second after closing: the panel takes it and does not slide again.
  panel_->OpenPanel();
  Frames(30);
  PressBack();
  Frames(30);
  audio_.shots.clear();
  PressBack();
  EXPECT_TRUE(Clips().empty());
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  EXPECT_EQ(menu_->presses, 1) << "only the press on the closed panel reached the menu";
  // Only about 0.7 s after the second press but more than a second after the close. The key being
  // free here shows that the second press did not restart the count.
  Frames(40);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(RanksPanelTest, OpeningAgainWithinTheSecondKeepsTheBackKey) {
  panel_->OpenPanel();
  panel_->ClosePanel();
  Frames(30);
  panel_->OpenPanel();
  // The earlier close would have released the key one second after it, and this is 1.5 s after it,
  // with the panel open again since 0.5 s.
  Frames(60);
  EXPECT_TRUE(world_->Input().BackKeyHeld())
      << "the earlier close must not let go of an open panel's hold";
  PressBack();
  EXPECT_TRUE(anim_->IsPlaying("ranksPanelCloseAnimation"));
  Frames(62);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

// ---- the play button ----

class PlayButtonTest : public RanksTest {
 protected:
  // A screen with the play button, its label, the warning and the scene loader.
  void Build(const std::string& sceneName) {
    world_->RegisterScene("Game", [](engine::Scene& scene) { scene.Create("GameMarker"); });
    // The builder runs when the scene loads and overwrites the fixture's pointers, so after
    // another Build they refer to the new screen and the old objects must not be used.
    world_->RegisterScene(sceneName, [this](engine::Scene& scene) {
      auto& sfx = scene.Create("SFXPlayer");
      Sounds(sfx);
      auto& label = scene.Create("RankUpText");
      label_ = &label.AddComponent<engine::Text>();
      // A marker text: a case that still expects "label" says that the button left the text alone.
      label_->text = "label";
      warning_ = &scene.Create("RankWarningPanel");
      warning_->SetActive(false);
      auto& loader = scene.Create("LevelLoader");
      loader.AddComponent<screen_base::LevelLoaderScript>();
      button_ = &scene.Create("PlayButton").AddComponent<PlayButtonScript>();
      button_->RankUpText = label_;
      button_->SFXPlayer = &sfx;
      button_->RankWarningPanel = warning_;
      button_->LevelLoader = &loader;
    });
    world_->LoadScene(sceneName);
    Frames(1);
  }

  engine::Text* label_ = nullptr;
  engine::GameObject* warning_ = nullptr;
  PlayButtonScript* button_ = nullptr;
};

TEST_F(PlayButtonTest, TheGameOverScreenAnnouncesTheLastRankChange) {
  struct Case {
    const char* scene;
    int rankUp;
    bool shown;
    const char* text;
    engine::Color colour;
    std::vector<std::string> sounds;
  };
  const engine::Color white = engine::Color::White();
  // On the game over screen 1 announces a promotion, 2 a demotion, and 0 hides the label. On the
  // start menu the label stays as built and no sound plays, whatever the stored value.
  const Case cases[] = {
      {"GameOver", 1, true, "Rank Up", engine::Color::Rgba255(45, 166, 61, 255), {"rankUp"}},
      {"GameOver", 2, true, "Deranked", engine::Color::Rgba255(166, 61, 89, 255), {"rankDown"}},
      {"GameOver", 0, false, "label", white, {}},
      {"StartMenu", 1, true, "label", white, {}},
      {"StartMenu", 2, true, "label", white, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.rankUp);
    // Tearing down and setting up by hand gives each case a new world within one test. The stored
    // rank change has to follow this and precede Build, because the button reads it as it starts.
    TearDown();
    SetUp();
    audio_.shots.clear();
    settings_->SetInt(keys::RankUp, c.rankUp);
    Build(c.scene);
    EXPECT_EQ(label_->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(label_->text, c.text);
    EXPECT_EQ(label_->color, c.colour);
    EXPECT_EQ(Clips(), c.sounds);
  }
}

TEST_F(PlayButtonTest, CareerLevelFourShowsTheWarningAndStartsNothing) {
  SyncedVariables::CareerLevel = 4;
  Build("StartMenu");
  const long saves = Saves();
  button_->LoadGameScene();
  EXPECT_TRUE(warning_->activeSelf());
  // Two seconds, twice the wait that a permitted start takes before it asks for the scene, so a
  // late load would show.
  Frames(120);
  EXPECT_FALSE(Loaded("Game"));
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(settings_->GetInt(keys::RoundsPlayed), 0);
  button_->CloseRankWarning();
  EXPECT_FALSE(warning_->activeSelf());
}

TEST_F(PlayButtonTest, CareerLevelFiveSavesAndLoadsTheRunInTheBackground) {
  SyncedVariables::CareerLevel = 5;
  Build("StartMenu");
  const long saves = Saves();
  button_->LoadGameScene();
  EXPECT_FALSE(warning_->activeSelf());
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(settings_->GetInt(keys::RoundsPlayed), 1);
  button_->LoadGameScene();  // a second press during the transition
  EXPECT_EQ(settings_->GetInt(keys::RoundsPlayed), 1);
  EXPECT_EQ(Saves(), saves + 1);

  // Counts the frames until the load is requested: one second is 60 frames, with two of slack
  // either way. The limit of 120 ends the loop if no request comes.
  int frames = 0;
  while (!world_->LoadPending() && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Saves(), saves + 2) << "saved again 1 s later";
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 62);
  // Type 0: loaded over a frame, then replacing the menu.
  Frames(1);
  EXPECT_FALSE(Loaded("Game"));
  Frames(1);
  EXPECT_EQ(world_->LoadedSceneNames(), std::vector<std::string>{"Game"});
  Frames(120);
  EXPECT_EQ(world_->LoadedSceneNames(), std::vector<std::string>{"Game"}) << "loaded once";
}

// The counter wraps from 13 to 2, not to 1. The 26 plays cover 1 to 13, then 2 to 13, then the
// next wrap to 2.
TEST_F(PlayButtonTest, RoundsPlayedRunsOneToThirteenThenTwoToThirteen) {
  SyncedVariables::CareerLevel = 5;
  std::vector<int> seen;
  for (int play = 0; play < 26; ++play) {
    // The stored counter survives the rebuild; only the button is new, which matters because a
    // pressed button ignores further presses.
    Build("StartMenu");  // each play from a fresh menu
    button_->LoadGameScene();
    seen.push_back(settings_->GetInt(keys::RoundsPlayed));
  }
  std::vector<int> expected;
  for (int i = 1; i <= 13; ++i) expected.push_back(i);
  for (int i = 2; i <= 13; ++i) expected.push_back(i);
  expected.push_back(2);
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace run
