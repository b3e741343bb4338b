// The run's score label and the result panel.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/high_score.h"
#include "run/score_script.h"
#include "services/game_services.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Text;

class ScoreTest : public testsupport::GameTest {};

TEST_F(ScoreTest, TheLabelStartsTheRunAtZeroAndFollowsTheScoreEveryPhysicsStep) {
  Result().score = 37;  // what the last run left
  GameObject& o = Object("Score");
  auto& label = o.AddComponent<Text>();
  label.text = "placeholder";
  o.AddComponent<run::ScoreScript>();
  // Two frames are about 0.033 s, longer than a physics step of 0.02 s, so the label has had at
  // least one step in which to refresh.
  Frames(2);
  EXPECT_EQ(Result().score, 0);
  EXPECT_EQ(label.text, "0");
  Result().score += 3;
  // Two additions before the next step: the label shows the sum, 3 + 1200 = 1203, so it follows
  // the stored score and not single changes.
  Result().score += 1200;
  Frames(2);
  EXPECT_EQ(label.text, "1203");  // plain decimal, no grouping
}

TEST_F(ScoreTest, TheScoreOutlivesTheLabelUntilTheNextRunStarts) {
  GameObject& o = Object("Score");
  o.AddComponent<Text>();
  o.AddComponent<run::ScoreScript>();
  Frames(1);
  Result().score += 12;
  // The score belongs to the run's result, not to the label, so destroying the label must leave
  // the 12 in place.
  world_->Destroy(o);
  Frames(2);
  EXPECT_EQ(Result().score, 12);
}

// The result panel, built in a scene of a given name.
class ResultPanelTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Created before any panel, because the panel submits the best score as it starts.
    services_ = &Object("GameServices").AddComponent<services::GameServices>();
  }
  // Registers a scene under the given name and switches to it; the name matters because the panel
  // acts differently in the start menu. Each call builds a new panel and repoints best_ and last_.
  void Open(const std::string& scene) {
    world_->RegisterScene(scene, [this](engine::Scene& s) {
      GameObject& panel = s.Create("HighScorePanel");
      GameObject& best = s.Create("Best", &panel);
      GameObject& last = s.Create("Last", &panel);
      best_ = &best.AddComponent<Text>();
      last_ = &last.AddComponent<Text>();
      // A marker that survives only if the panel leaves the last score unwritten.
      last_->text = "as built";
      auto& hs = panel.AddComponent<run::HighScore>();
      hs.highScoreText = best_;
      hs.obtainedScoreText = last_;
    });
    world_->LoadScene(scene);
    Frames(2);
  }
  int Submitted() const { return int(gameServices_.scores.size()); }

  services::GameServices* services_ = nullptr;
  Text* best_ = nullptr;
  Text* last_ = nullptr;
};

// One row of the table. With hasObtained false the obtained score is left as the world starts with
// it, and the obtained field is not used.
struct PanelCase {
  const char* scene;
  bool hasObtained;
  float obtained;
  const char* lastText;
};

class ResultPanelTable : public ResultPanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ResultPanelTable, ShowsTheBestAndOutsideTheMenuTheLastScore) {
  const PanelCase& c = GetParam();
  player_data::SyncedVariables::highScore = 81;
  if (c.hasObtained) Result().obtained = c.obtained;
  Open(c.scene);
  EXPECT_EQ(best_->text, "High Score\n81");
  EXPECT_EQ(last_->text, c.lastText);
}

// The last score is a float shown as a whole number: 40.9 is cut to 40, not rounded. NaN becomes
// 0, and 1e20, far beyond an int, stops at 2147483647. In StartMenu the text stays as built
// although a score was obtained.
INSTANTIATE_TEST_SUITE_P(Scenes, ResultPanelTable,
                         ::testing::Values(PanelCase{"StartMenu", true, 40, "as built"},
                                           PanelCase{"GameOver", true, 40, "Score\n40"},
                                           PanelCase{"GameOver", true, 40.9f, "Score\n40"},
                                           PanelCase{"Shop", true, 7, "Score\n7"},
                                           PanelCase{"GameOver", false, 0, "Score\n0"},
                                           PanelCase{"GameOver", true,
                                                     std::numeric_limits<float>::quiet_NaN(),
                                                     "Score\n0"},
                                           PanelCase{"GameOver", true, 1e20f, "Score\n2147483647"}),
                         [](const auto& info) {
                           // The index keeps the names unique, since GameOver occurs several times
                           // and test names in a suite may not repeat.
                           return std::string(info.param.scene) + "_" + std::to_string(info.index);
                         });

TEST_F(ResultPanelTest, EveryStartSubmitsTheBestScoreEvenWhenUnchanged) {
  player_data::SyncedVariables::highScore = 55;
  Open("StartMenu");
  ASSERT_EQ(Submitted(), 1);
  EXPECT_EQ(gameServices_.scores[0].second, 55);
  // The best score stays at 55 throughout, so counting three submissions for three openings shows
  // that there is no check for a change.
  Open("GameOver");
  Open("GameOver");
  ASSERT_EQ(Submitted(), 3);
  EXPECT_EQ(gameServices_.scores[2].second, 55);
}

TEST_F(ResultPanelTest, WithoutGameServicesThePanelStillShowsTheScores) {
  world_->Destroy(services_->gameObject());
  // The destruction takes effect with the frame; the assertion then makes sure that the panel
  // really starts without services.
  Frames(1);
  ASSERT_EQ(services::GameServices::instance, nullptr);
  player_data::SyncedVariables::highScore = 9;
  Result().obtained = 4;
  Open("GameOver");
  EXPECT_EQ(best_->text, "High Score\n9");
  EXPECT_EQ(last_->text, "Score\n4");
  EXPECT_EQ(Submitted(), 0);
}

}  // namespace
