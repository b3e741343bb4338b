// The ranked run as a whole, on the null backend.
#include <gtest/gtest.h>

#include "ads/revive_ranked.h"
#include "engine/physics.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/score_script.h"
#include "run/spaceship.h"
#include "scenes/autopilot.h"
#include "scenes/game_layout.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace scenes {
namespace {

class GameScene : public testsupport::GameTest {
 protected:
  void Load(const char* scene = "Game") {
    RegisterAll(*world_);
    world_->Screen() = {540, 960};
    world_->LoadScene(scene);
    Frames(2);
  }
  int Count(const std::string& tag) const { return static_cast<int>(world_->FindGameObjectsWithTag(tag).size()); }
  int Shown(const std::string& name) const {
    auto* o = world_->Find(name);
    return o && o->activeInHierarchy();
  }
};

TEST_F(GameScene, ARunStartsFiresAndSpawnsFromTheFirstFrame) {
  Load();
  auto* ship = world_->FindObjectOfType<run::Spaceship>();
  ASSERT_NE(ship, nullptr);
  EXPECT_FLOAT_EQ(ship->gameObject().Position().y, layout::kShipY);
  EXPECT_GE(Count("rocket"), 1) << "the first shot leaves at once";
  Frames(60);
  EXPECT_GE(Count("rocket"), 3);
  // The first event is on its way down at 15 units a second.
  bool falling = false;
  for (auto* o : world_->FindObjectsOfType<engine::Rigidbody>())
    if (o->gameObject().scene() && !o->gameObject().IsTemplate() && o->velocity().y <= -14.9f &&
        o->gameObject().tag != "rocket")
      falling = true;
  EXPECT_TRUE(falling);
  EXPECT_EQ(run::ScoreScript::score, 0);
}

TEST_F(GameScene, AnEventPassedScoresItsPointsOnce) {
  Load();
  auto* spawner = world_->FindObjectOfType<run::EventSpawner>();
  auto* move = world_->FindObjectOfType<run::Move>();
  ASSERT_TRUE(spawner && move);
  // Clear what the spawner has sent, keep it quiet, and send one pattern: an asteroid in the middle
  // (1 point), while the ship waits in the left lane.
  spawner->ActiveSpawner = false;
  for (auto* t : spawner->Events)
    for (auto* o : world_->FindGameObjectsWithTag(t->tag)) world_->Destroy(*o);
  Frames(1);
  run::ScoreScript::score = 0;
  move->MoveLeft();
  auto& e = world_->Instantiate(*spawner->Events[1], {0, layout::kSpawnerY, 0});
  e.GetComponent<engine::Rigidbody>()->SetVelocity({0, -20});
  Frames(60 * 4);
  EXPECT_EQ(run::ScoreScript::score, 1);
  EXPECT_FALSE(run::Spaceship::deadoncollider);
}

TEST_F(GameScene, WithNobodyAtTheControlsTheRunEndsInTheResultScreen) {
  Load();
  bool offered = false;
  for (int i = 0; i < 60 * 60 && world_->ActiveScene()->name() == "Game"; ++i) {
    Frames(1);
    if (!offered && Shown("RevivePanel")) offered = true;
  }
  EXPECT_TRUE(offered) << "a fatal hit opens the revive offer";
  EXPECT_EQ(world_->ActiveScene()->name(), "GameOver");
  EXPECT_EQ(world_->Time().timeScale, 1.0);
}

TEST_F(GameScene, ThePilotPlaysTheSameRunsFromTheSameSeed) {
  auto play = [&](std::uint64_t seed) {
    world_.reset();
    world_ = std::make_unique<engine::World>(seed);
    world_->SetRenderPort(&render_);
    world_->Audio().SetPort(&audio_);
    platform::Current().world = world_.get();
    OpenStores();
    Autopilot::stats = {};
    Load();
    StartAutopilot(*world_);
    Frames(60 * 120);
    return Autopilot::stats;
  };
  const AutopilotStats a = play(42), b = play(42);
  EXPECT_GT(a.eventsSpawned, 20);
  EXPECT_EQ(a.runs, b.runs);
  EXPECT_EQ(a.totalScore, b.totalScore);
  EXPECT_EQ(a.bestScore, b.bestScore);
  EXPECT_EQ(a.eventsSpawned, b.eventsSpawned);
  EXPECT_GT(a.bestScore, 0) << "the pilot passes events; runs " << a.runs << " events " << a.eventsSpawned;
}

}  // namespace
}  // namespace scenes
