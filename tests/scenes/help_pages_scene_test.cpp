// The ranked run's first-play help pages and its slow start, driven through the drawn controls.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"
#include "tutorial/tutorial.h"

namespace {

using player_data::Settings;
namespace keys = player_data::keys;

class HelpPagesScene : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    scenes::RegisterAll(*world_);
  }
  void Open() {
    world_->LoadScene("Game");
    Frames(2);
  }
  // Events falling towards the ship: spawned copies with a body, other than the ship's shots.
  int EventsFalling() const {
    int n = 0;
    for (auto* body : world_->FindObjectsOfType<engine::Rigidbody>()) {
      const engine::GameObject& o = body->gameObject();
      n += o.scene() && !o.IsTemplate() && o.activeInHierarchy() && !o.CompareTag("rocket") &&
           body->velocity().y < -1;
    }
    return n;
  }
  double Scale() const { return world_->Time().timeScale; }
};

TEST_F(HelpPagesScene, AFirstPlayWaitsOnThePagesThenStartsSlowly) {
  Open();
  ASSERT_TRUE(Shown("HelpPages"));
  EXPECT_TRUE(Shown("HelpDim"));
  EXPECT_TRUE(Drawn("How to play"));
  EXPECT_EQ(Scale(), 0.0);
  const double time = world_->Time().time;
  const long steps = world_->physicsStepCount();

  // Page by page, with the caption under the picture, while the run stands still.
  const struct {
    const char* picture;
    const char* captionPart;
  } pages[] = {{"help_page_move", "change lanes"},
               {"help_page_shoot", "fires on its own"},
               {"help_page_powerups", "power-ups"}};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    if (page > 0) Tap("NextPage");
    Frames(120);
    EXPECT_EQ(world_->Find("HelpPages")->GetComponent<engine::Image>()->picture,
              pages[page].picture);
    const std::string caption = world_->Find("Caption")->GetComponent<engine::Text>()->text;
    EXPECT_NE(caption.find(pages[page].captionPart), std::string::npos) << caption;
    EXPECT_TRUE(Drawn(caption));
  }
  EXPECT_EQ(world_->Time().time, time);
  EXPECT_EQ(world_->physicsStepCount(), steps);
  EXPECT_FALSE(Shown("EventSpawner"));
  EXPECT_EQ(EventsFalling(), 0);

  // The pause button is not there to press, and a tap where it sits falls on the pages' dim.
  EXPECT_FALSE(Shown("PauseButton"));
  engine::GameObject* pause = nullptr;
  for (engine::GameObject* o : world_->Find("PauseCanvas")->children())
    if (o->name == "PauseButton") pause = o;
  ASSERT_NE(pause, nullptr);
  pause->SetActive(true);
  TapAt(*pause);
  pause->SetActive(false);
  EXPECT_FALSE(Shown("TapToContinue"));

  audio_.shots.clear();
  Tap("OkayButton");
  ASSERT_EQ(audio_.shots.size(), 1u);
  EXPECT_EQ(audio_.shots[0].clip, "button");
  EXPECT_EQ(Settings().GetInt(keys::TutorialPlayed), 1);
  EXPECT_FALSE(Shown("HelpPages"));
  EXPECT_FALSE(Shown("HelpDim"));
  EXPECT_EQ(Scale(), 0.5);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.01);
  Frames(50);  // half a second of game time at half speed takes a second
  EXPECT_EQ(Scale(), 0.5);
  EXPECT_FALSE(Shown("EventSpawner"));
  Frames(15);
  EXPECT_EQ(Scale(), 1.0);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  EXPECT_TRUE(Shown("EventSpawner"));
  EXPECT_TRUE(Shown("PauseButton"));
  Frames(30);
  EXPECT_GE(EventsFalling(), 1);
}

TEST_F(HelpPagesScene, AfterTheFirstPlayTheRunStartsSlowlyWithoutThem) {
  Settings().SetInt(keys::TutorialPlayed, 1);
  Open();
  EXPECT_FALSE(Shown("HelpPages"));
  EXPECT_FALSE(Shown("HelpDim"));
  EXPECT_TRUE(Shown("PauseButton"));
  // Half speed for half a second of game time (a second of real time), without events.
  EXPECT_EQ(Scale(), 0.5);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.01);
  Frames(55);
  EXPECT_FALSE(Shown("EventSpawner"));
  EXPECT_EQ(Scale(), 0.5);
  Frames(10);
  EXPECT_TRUE(Shown("EventSpawner"));
  EXPECT_EQ(Scale(), 1.0);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  Frames(30);
  EXPECT_GE(EventsFalling(), 1);
}

TEST_F(HelpPagesScene, CloseAndTheBackKeyLeaveThePagesUnrememberedAndTheRunUnpaused) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey);
    Open();
    ASSERT_TRUE(Shown("HelpPages"));
    auto* pages = world_->FindObjectOfType<tutorial::Tutorial>();
    ASSERT_NE(pages, nullptr);
    Tap("NextPage");
    ASSERT_EQ(pages->thisPage, 1);
    if (backKey) {
      BackKey();
    } else {
      Tap("QuitButton");
    }
    EXPECT_FALSE(Shown("HelpPages"));
    EXPECT_EQ(pages->thisPage, 0);
    EXPECT_EQ(Settings().GetInt(keys::TutorialPlayed), 0);
    Frames(2);
    EXPECT_FALSE(Shown("TapToContinue"))
        << "the press that closed the pages does not pause the run";
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_EQ(Scale(), 0.5);
  }
}

}  // namespace
