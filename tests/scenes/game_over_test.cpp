// The result screen after a ranked run, driven as a player would: taps on the drawn buttons and
// the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "platform/share_sheet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using player_data::Settings;
using player_data::SyncedVariables;
namespace keys = player_data::keys;

// Stands in for the platform's share sheet: it opens nothing and keeps each request, so a test can
// read afterwards what the Share button handed over.
class RecordingShareSheet final : public platform::ShareSheet {
 public:
  platform::ShareResult Share(const platform::ShareRequest& r) override {
    shares.push_back(r);
    // The first value is true just when the request names a file, so a share of text alone reports
    // false there.
    return {!r.file.empty(), true};
  }
  std::vector<platform::ShareRequest> shares;
};

class GameOverScene : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Half the canvas each way, so one pixel is two canvas units; the pixel limits in the tests
    // below rest on this size.
    world_->Screen() = {540, 960};
    platform::Current().cacheDir = (dir_ / "cache").string();
    // The platform is given the address of this member, which lives only as long as the test's
    // fixture.
    platform::Current().shareSheet = &sheet_;
    // The lowest level at which Play starts a run. The value is static, so it is set anew for each
    // test; the warning test lowers it to 4 afterwards.
    SyncedVariables::CareerLevel = 5;
    scenes::RegisterAll(*world_);
  }
  // Loads the result screen and lets it run two frames. Tests store scores, rank and settings
  // before calling it, and may call it repeatedly in one world.
  void Open() {
    // As a run leaves for this screen: time at full speed.
    world_->Time().timeScale = 1;
    world_->Time().fixedDeltaTime = 0.02;
    world_->LoadScene("GameOver");
    Frames(2);
  }

  RecordingShareSheet sheet_;
};

TEST_F(GameOverScene, ShowsTheStoredBestAndLastScoreAndTheRankBadge) {
  SyncedVariables::highScore = 1234;
  // Ranks are 20 points apart: 60 / 20 gives rank 3, hence the badge rank_badge_3 and the name
  // Pilot.
  SyncedVariables::EloLevel = 60;
  // The fraction is dropped, not rounded: 987.6 has to read 987, not 988.
  Settings().SetFloat(keys::ObtainedScore, 987.6f);
  Open();
  EXPECT_TRUE(Drawn("High Score\n1234"));
  EXPECT_TRUE(Drawn("Score\n987"));
  EXPECT_TRUE(Drawn("Pilot"));
  auto* badge = world_->Find("RankImage");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetComponent<engine::Image>()->picture, "rank_badge_3");
  // Scaled into its box: the badge never runs over the heading or the result.
  engine::Vec2 c[4];
  // Entries 0 and 2 are opposite corners, so their difference in y is the drawn height. The limit
  // is a box 300 units high, 150 pixels here, plus one pixel of tolerance.
  ASSERT_TRUE(world_->Ui().ScreenCorners(*badge, c));
  EXPECT_LE(c[2].y - c[0].y, 300 * 0.5f + 1);  // the 540 x 960 window is half the canvas
  EXPECT_FALSE(Shown("RankWarningPanel"));
}

TEST_F(GameOverScene, TheLastRankChangeIsAnnouncedOnThePlayButton) {
  struct Case {
    int rankUp;
    const char* text;  // empty: nothing shown
    engine::Color color;
    const char* sound;
  };
  const Case cases[] = {
      {1, "Rank Up", engine::Color::Rgba255(45, 166, 61, 255), "rank_up"},
      {2, "Deranked", engine::Color::Rgba255(166, 61, 89, 255), "rank_down"},
      {0, "", {}, ""},
  };
  // All cases share one world. The case without a change comes last, after two that showed the
  // text, so it also proves that a new load does not keep the old announcement.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rankUp);
    audio_.shots.clear();
    Settings().SetInt(keys::RankUp, c.rankUp);
    Open();
    ASSERT_EQ(Shown("RankUpText"), *c.text != '\0');
    if (*c.text == '\0') {
      EXPECT_EQ(Shots("rank_up") + Shots("rank_down"), 0);
      continue;
    }
    const auto* label = world_->Find("RankUpText")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color, c.color);
    EXPECT_TRUE(Drawn(c.text));
    EXPECT_EQ(Shots(c.sound), 1);
  }
}

TEST_F(GameOverScene, PlayAgainAndHomeLeaveAfterTheFadeWithOneClick) {
  struct Case {
    const char* button;
    const char* scene;
    int roundsAfter;  // "RoundsPlayed" from 3
  };
  // Both buttons start from 3 rounds: Play counts one more at the tap, before the fade has ended,
  // while Home leaves the count alone.
  for (const Case& c : {Case{"PlayButton", "Game", 4}, Case{"HomeButton", "StartMenu", 3}}) {
    SCOPED_TRACE(c.button);
    Settings().SetInt(keys::RoundsPlayed, 3);
    Settings().SetInt(keys::TutorialPlayed, 1);
    Open();
    // Cleared after the screen has opened, so that only the tap's own click is counted.
    audio_.shots.clear();
    Tap(c.button);
    EXPECT_EQ(Shots("button"), 1);
    EXPECT_EQ(Settings().GetInt(keys::RoundsPlayed), c.roundsAfter);
    // At 60 frames a second this is about 0.87 s, just short of the fade's end; the ten frames
    // after it bring the total to 62, just past one second.
    Frames(52);  // the fade closes over a second
    EXPECT_EQ(Active(), "GameOver");
    Frames(10);
    EXPECT_EQ(Active(), c.scene);
  }
}

TEST_F(GameOverScene, BelowCareerLevelFiveTheWarningOpensAndItsButtonsCloseIt) {
  SyncedVariables::CareerLevel = 4;
  Open();
  for (const char* close : {"OkayButton", "CloseButton"}) {
    SCOPED_TRACE(close);
    audio_.shots.clear();
    Tap("PlayButton");
    ASSERT_TRUE(Shown("RankWarningPanel"));
    EXPECT_TRUE(Drawn("Ranked mode opens at career level 5.\nPlay the career to unlock it."));
    Tap("PlayButton");  // under the warning's dim: nothing happens
    Tap(close);
    EXPECT_FALSE(Shown("RankWarningPanel"));
    // One click for the Play tap that opened the warning and one for the button that closed it. A
    // tap reaching Play through the dim would make it three.
    EXPECT_EQ(Shots("button"), 2);
  }
  // A second and a half, longer than the fade, so a scene change started by any of the taps would
  // have shown by now.
  Frames(90);
  EXPECT_EQ(Active(), "GameOver");
  EXPECT_EQ(Settings().GetInt(keys::RoundsPlayed), 0);
}

TEST_F(GameOverScene, TheBackKeyGoesHomeAtOnce) {
  Open();
  BackKey();
  // A single frame is enough because the back key skips the fade that the Home button goes
  // through.
  Frames(1);
  EXPECT_EQ(Active(), "StartMenu");
}

TEST_F(GameOverScene, ShareHandsTheSheetThePictureOfTheScreenAndTheBestScore) {
  SyncedVariables::highScore = 250;
  Open();
  audio_.shots.clear();
  Tap("ShareButton");
  EXPECT_EQ(Shots("button"), 1);
  Frames(1);
  const std::string picture = (dir_ / "cache" / "sharedImage.png").string();
  // The null backend is asked for the picture and cannot make one: the text goes alone.
  EXPECT_EQ(render_.captures, std::vector<std::string>{picture});
  // Stops the test here if nothing was shared, since the next line reads the first entry.
  ASSERT_EQ(sheet_.shares.size(), 1u);
  EXPECT_EQ(sheet_.shares[0].text, "My highscore on Orbelia is 250");
  EXPECT_EQ(Active(), "GameOver");
}

}  // namespace

namespace {

// A shown element's rectangle on the screen, in pixels (y down).
struct ScreenRect {
  float left, top, right, bottom;
};
// Takes the smaller and larger of two opposite corners, so their order does not matter. An element
// that is missing or cannot be placed gives a rectangle of zeros.
ScreenRect RectOf(engine::World& world, const std::string& name) {
  engine::Vec2 c[4];
  engine::GameObject* o = world.Find(name);
  if (!o || !world.Ui().ScreenCorners(*o, c)) return {0, 0, 0, 0};
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
          std::max(c[0].y, c[2].y)};
}

// From top to bottom the screen must read result, reason, ribbon, Play button. With y growing
// downwards, each one's bottom is compared with the top of the next.
TEST_F(GameOverScene, ARankChangeStandsClearOfPlayAgainAndSaysWhy) {
  const struct {
    int change;
    const char* ribbon;
    const char* why;
  } cases[] = {{1, "Rank Up", "Wins filled your gauge"},
               {2, "Deranked", "Losses drained your gauge"},
               {0, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Settings().SetInt(keys::RankUp, c.change);
    Open();
    Frames(60);
    if (!c.ribbon) {
      EXPECT_FALSE(Shown("RankUpText"));
      EXPECT_FALSE(Shown("RankReason"));
      continue;
    }
    // Has to hold before the rectangles are compared: a ribbon that could not be placed would have
    // its bottom at 0 and pass as lying above the button.
    ASSERT_TRUE(Shown("RankUpText"));
    EXPECT_TRUE(Drawn(c.ribbon));
    const ScreenRect ribbon = RectOf(*world_, "RankUpText"), play = RectOf(*world_, "PlayButton");
    EXPECT_LT(ribbon.bottom, play.top) << "the ribbon overlaps the play button";
    ASSERT_TRUE(Shown("RankReason"));
    const std::string why = world_->Find("RankReason")->GetComponent<engine::Text>()->text;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_TRUE(Drawn(why));
    const ScreenRect reason = RectOf(*world_, "RankReason"),
                     result = RectOf(*world_, "ResultPanel");
    EXPECT_LE(reason.bottom, ribbon.top);
    EXPECT_GE(reason.top, result.bottom) << "the reason runs into the result";
  }
}

// The line under a rank change and the menu's ranks panel tell one rule: a win is a run over the
// rank's mark, the mark each badge shows; the line names the rank now held and that mark.
TEST_F(GameOverScene, TheRankChangeLineTellsTheRuleOfTheRanksPanel) {
  // Searches depth first among the descendants of one object. The rank cells repeat the names
  // "Name" and "Score", so a search of the whole world could not tell them apart. It is a
  // std::function because the lambda calls itself.
  const std::function<engine::GameObject*(engine::GameObject&, const std::string&)> below =
      [&](engine::GameObject& root, const std::string& name) -> engine::GameObject* {
    for (engine::GameObject* c : root.children()) {
      if (c->name == name) return c;
      if (engine::GameObject* found = below(*c, name)) return found;
    }
    return nullptr;
  };
  // A missing object yields a readable placeholder, so the expectation fails with a message
  // instead of a crash.
  const auto text = [](engine::GameObject* o) {
    return o ? o->GetComponent<engine::Text>()->text : std::string("(none)");
  };
  world_->LoadScene("StartMenu");
  Frames(2);
  engine::GameObject* panel = world_->Find("RanksPanel");
  ASSERT_NE(panel, nullptr);
  const std::string rule = text(below(*panel, "Explanation"));
  EXPECT_NE(rule.find("over your rank's mark"), std::string::npos) << rule;
  struct Case {
    int change, elo;
    const char* rank;
  };
  for (const Case c : {Case{1, 20, "Cadet"}, Case{2, 0, "Recruit"}, Case{1, 200, "Star Marshal"},
                       Case{2, 100, "Major"}}) {
    SCOPED_TRACE(c.rank);
    // The previous case ended on the result screen, so the menu is loaded again and its panel
    // looked up afresh. The mark is copied into a string before Open replaces the menu.
    world_->LoadScene("StartMenu");
    Frames(2);
    // The cell's number is the mark divided by 20: 0 is Rank0, 100 is Rank5 and 200 is Rank10.
    engine::GameObject* cell =
        below(*world_->Find("RanksPanel"), "Rank" + std::to_string(c.elo / 20));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(text(below(*cell, "Name")), c.rank);
    const std::string mark = text(below(*cell, "Score"));
    EXPECT_EQ(mark, "mark " + std::to_string(c.elo));
    Settings().SetInt(keys::RankUp, c.change);
    SyncedVariables::EloLevel = c.elo;
    Open();
    Frames(2);
    const std::string why = world_->Find("RankReason")->GetComponent<engine::Text>()->text;
    EXPECT_NE(why.find(c.rank), std::string::npos) << why;
    EXPECT_NE(why.find("over " + std::to_string(c.elo)), std::string::npos) << why;
  }
}

TEST_F(GameOverScene, EveryRankBadgeSitsJustOverItsName) {
  // Covers the marks from 0 to 200 in steps of 20, one for each badge.
  for (int rank = 0; rank <= 10; ++rank) {
    SCOPED_TRACE(rank);
    SyncedVariables::EloLevel = rank * 20;
    Open();
    Frames(2);
    // The gap runs from the badge's bottom down to the name's top; a negative gap is an overlap,
    // of which one pixel is allowed.
    const ScreenRect badge = RectOf(*world_, "RankImage"), name = RectOf(*world_, "RankName");
    // At 540 x 960 a pixel is two units of the canvas: a gap of at most 10 units.
    EXPECT_GE(name.top - badge.bottom, -1.f);
    EXPECT_LE(name.top - badge.bottom, 5.f);
  }
}

}  // namespace
