/*
 * Checks that the level loader plays its transition, waits in scaled game time and only then loads
 * the requested scene. The fixture builds a menu scene with an animator and a loader wired to it,
 * and tests call LoadNextLevel(), step frames and look at the loaded scene names. The scene
 * builder sets both member pointers, so they are usable only once the menu has loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation.h"
#include "screen_base/level_loader_script.h"
#include "support/game_fixture.h"

namespace screen_base {
namespace {

class LevelLoaderTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("Target", [](engine::Scene& scene) { scene.Create("TargetMarker"); });
    world_->RegisterScene("Menu", [this](engine::Scene& scene) {
      auto& fade = scene.Create("Transition");
      animator_ = &fade.AddComponent<engine::Animator>();
      // The states need no clips, as only the current state's name is read; "Start" is what moves
      // Open to Closing.
      animator_->states = {{"Open", nullptr, ""}, {"Closing", nullptr, ""}};
      animator_->transitions = {{"Open", "Start", "Closing"}};
      animator_->entry = "Open";
      loader_ = &scene.Create("LevelLoader").AddComponent<LevelLoaderScript>();
      loader_->transition = animator_;
    });
    world_->LoadScene("Menu");
    Frames(1);
  }
  bool Loaded(const std::string& name) const {
    auto names = world_->LoadedSceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  engine::Animator* animator_ = nullptr;
  LevelLoaderScript* loader_ = nullptr;
};

TEST_F(LevelLoaderTest, PlaysTheTransitionThenLoadsAfterItsTime) {
  loader_->LoadNextLevel("Target", 3);
  Frames(1);
  EXPECT_EQ(animator_->currentState(), "Closing");
  Frames(57);  // 58 frames: just short of 1 s
  EXPECT_FALSE(Loaded("Target"));
  EXPECT_FALSE(world_->LoadPending());
  Frames(4);
  EXPECT_TRUE(Loaded("Target"));
  EXPECT_NE(world_->Find("TargetMarker"), nullptr);
}

TEST_F(LevelLoaderTest, WaitsInScaledTime) {
  loader_->transitionTime = 0.5f;
  world_->Time().timeScale = 0;
  loader_->LoadNextLevel("Target", 3);
  // Five real seconds, ten times the wait, add nothing while the scale is 0.
  Frames(300);
  EXPECT_FALSE(Loaded("Target")) << "paused: the transition never completes";
  EXPECT_FALSE(world_->LoadPending());
  world_->Time().timeScale = 0.5;
  Frames(58);  // 0.483 s of game time
  EXPECT_FALSE(world_->LoadPending());
  EXPECT_FALSE(Loaded("Target"));
  // 63 frames at half speed make 0.525 s of game time, just past the wait.
  Frames(5);
  EXPECT_TRUE(Loaded("Target"));
}

TEST_F(LevelLoaderTest, LoadsWithTheGivenType) {
  struct Case {
    int type;
    bool menuStays;
  };
  // Types 1 and 2 add the target beside the menu; 0 and 3 replace it.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.type);
    // Each case needs a new world, since the load before it changed which scenes are present.
    TearDown();
    SetUp();
    loader_->LoadNextLevel("Target", c.type);
    Frames(64);
    EXPECT_TRUE(Loaded("Target"));
    EXPECT_EQ(Loaded("Menu"), c.menuStays);
  }
}

TEST_F(LevelLoaderTest, BackgroundLoadsTakeAFrameLonger) {
  // At once and in the background differ by when the scene arrives after the wait.
  int arrival[2] = {};
  for (int i = 0; i < 2; ++i) {
    TearDown();
    SetUp();
    loader_->transitionTime = 0.1f;
    loader_->LoadNextLevel("Target", i == 0 ? 3 : 0);
    // Stops at the first frame with the target loaded. If it never came, both entries would be 30
    // and the comparison would fail.
    for (int f = 1; f <= 30 && !Loaded("Target"); ++f) {
      Frames(1);
      arrival[i] = f;
    }
  }
  EXPECT_EQ(arrival[1], arrival[0] + 1);
}

}  // namespace
}  // namespace screen_base
