// The start menu's way into the career: the Career button, the level-select pages and their
// locks, choosing a level, and the back key on the open panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career_mode_script.h"
#include "career/level_panel_configuration.h"
#include "career/level_setter.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace scenes {
namespace {

using career::LevelPanelConfiguration;
using player_data::SyncedVariables;

// Opens the start menu at a chosen career level, taps through to the level panel and reads the
// page back from the panel's own objects. OpenPanel has to run first, because Panel dereferences
// what Find returns without a check.
class LevelSelect : public testsupport::GameTest {
 protected:
  // The career level is stored before the scene loads, so the menu and its panel are built from
  // it. The table test calls this once per row, which loads the menu afresh each time.
  void OpenPanel(int careerLevel) {
    SyncedVariables::CareerLevel = careerLevel;
    RegisterAll(*world_);
    world_->Screen() = {540, 960};
    world_->LoadScene("StartMenu");
    Frames(2);
    Tap("CareerButton");
    Frames(1);
  }
  engine::GameObject& Panel() const { return *world_->Find("LevelPanel"); }
  // The ten objects keep the names Level1 to Level10 on every page and only their labels change:
  // on page 41-50 the object Level1 is labelled 41.
  std::vector<engine::GameObject*> Buttons() const {
    std::vector<engine::GameObject*> out;
    for (int i = 1; i <= 10; ++i) out.push_back(Panel().Find("Card/Level" + std::to_string(i)));
    return out;
  }
  // The page as "first-last", the open levels on it, and the arrows.
  struct Page {
    int first, last, open;
    bool next, prev;
  };
  Page Seen() const {
    // The braces zero the struct, which the count of open levels needs since it is only added to.
    Page p{};
    std::vector<engine::GameObject*> b = Buttons();
    p.first = LevelPanelConfiguration::LabelOf(*b.front());
    p.last = LevelPanelConfiguration::LabelOf(*b.back());
    for (auto* button : b) p.open += !LevelPanelConfiguration::Locked(*button);
    p.next = Panel().Find("Card/NextPage")->activeSelf();
    p.prev = Panel().Find("Card/PrevPage")->activeSelf();
    return p;
  }
};

// A career level of n opens the levels up to n + 1, and the panel starts on the page that holds n.
// Career 25 starts on 21-30 with 21 to 26 open, which is six; career 10 starts on 1-10, though its
// newest level, 11, is a page further on.
TEST_F(LevelSelect, ThePanelOpensOnThePageOfTheCareerAndTurnsPagesAtBothEnds) {
  struct Row {
    int career;
    Page start;
    const char* turns;  // n = next, p = previous
    Page after;
  };
  const Row rows[] = {
      {0, {1, 10, 1, true, false}, "", {1, 10, 1, true, false}},
      {10, {1, 10, 10, true, false}, "n", {11, 20, 1, true, true}},  // 11 open on the next page
      {20, {11, 20, 10, true, true}, "n", {21, 30, 1, true, true}},  // 21 open, 22 locked
      {50, {41, 50, 10, false, true}, "p", {31, 40, 10, true, true}},
      {3, {1, 10, 4, true, false}, "nnnn", {41, 50, 0, false, true}},
      {25, {21, 30, 6, true, true}, "pp", {1, 10, 10, true, false}},  // back to 1-10: no prev
  };
  for (const Row& r : rows) {
    OpenPanel(r.career);
    const Page s = Seen();
    EXPECT_EQ(s.first, r.start.first) << "career " << r.career;
    EXPECT_EQ(s.last, r.start.last) << "career " << r.career;
    EXPECT_EQ(s.open, r.start.open) << "career " << r.career;
    EXPECT_EQ(s.next, r.start.next) << "career " << r.career;
    EXPECT_EQ(s.prev, r.start.prev) << "career " << r.career;
    for (const char* t = r.turns; *t; ++t) Tap(*t == 'n' ? "NextPage" : "PrevPage");
    const Page a = Seen();
    EXPECT_EQ(a.first, r.after.first) << "career " << r.career << " after " << r.turns;
    EXPECT_EQ(a.open, r.after.open) << "career " << r.career << " after " << r.turns;
    EXPECT_EQ(a.next, r.after.next) << "career " << r.career << " after " << r.turns;
    EXPECT_EQ(a.prev, r.after.prev) << "career " << r.career << " after " << r.turns;
  }
}

TEST_F(LevelSelect, ALockedLevelDoesNothingAndAnOpenOneStartsThatLevel) {
  OpenPanel(1);
  // The choice is a static, so it is cleared here to show that the tap on a locked level leaves it
  // alone.
  career::LevelSetter::SelectedLevel = 0;
  Tap("Level3");
  Frames(120);
  EXPECT_EQ(Active(), "StartMenu");
  EXPECT_EQ(career::LevelSetter::SelectedLevel, 0);
  Tap("Level2");
  // The level is chosen by the tap itself, while the scene changes only during the frames that
  // follow.
  EXPECT_EQ(career::LevelSetter::SelectedLevel, 2);
  Frames(120);
  EXPECT_EQ(Active(), "CareerMode");
  EXPECT_TRUE(Drawn("Level 2"));
}

TEST_F(LevelSelect, TheFocusKeysPassOverLockedLevelsOnEveryPage) {
  OpenPanel(12);  // page 11-20: 11, 12 and 13 open
  // Collects page labels, not object names; rfind at position 0 is a starts-with test that drops
  // the arrows and the close button.
  auto levelsInFocus = [&] {
    std::vector<int> out;
    for (engine::Button* b : world_->Ui().FocusOrder())
      if (b->gameObject().name.rfind("Level", 0) == 0 && b->gameObject().name != "LevelPanel")
        out.push_back(LevelPanelConfiguration::LabelOf(b->gameObject()));
    return out;
  };
  EXPECT_EQ(levelsInFocus(), (std::vector<int>{11, 12, 13}));
  Tap("PrevPage");
  EXPECT_EQ(levelsInFocus().size(), 10u) << "every level of 1-10 is open";
  Tap("NextPage");
  Tap("NextPage");
  EXPECT_TRUE(levelsInFocus().empty()) << "21-30 are all locked";
}

TEST_F(LevelSelect, TheBackKeyClosesThePanelAndNothingElse) {
  OpenPanel(0);
  ASSERT_TRUE(Shown("LevelPanel"));
  EXPECT_TRUE(world_->FindObjectOfType<career::CareerModeScript>()->LevelPanelShown);
  BackKey();
  Frames(2);
  EXPECT_FALSE(Shown("LevelPanel"));
  EXPECT_FALSE(world_->FindObjectOfType<career::CareerModeScript>()->LevelPanelShown);
  EXPECT_FALSE(Shown("ExitDialog")) << "the press that closed the panel opens nothing";
  // The first press has cleared LevelPanelShown by now, so this one reaches the menu.
  BackKey();
  Frames(2);
  EXPECT_TRUE(Shown("ExitDialog"));
  EXPECT_FALSE(Shown("CareerButton"));
}

}  // namespace
}  // namespace scenes
