// The ranked run as a whole, on the null backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ads/revive_ranked.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/play_checks.h"
#include "run/score_script.h"
#include "run/spaceship.h"
#include "scenes/autopilot.h"
#include "scenes/game_layout.h"
#include "scenes/scenes.h"
#include "shell/pause_button.h"
#include "support/game_fixture.h"

namespace scenes {
namespace {

class GameScene : public testsupport::GameTest {
 protected:
  // The first-play help pages hold the run; these runs are not a first play.
  void SetUp() override {
    GameTest::SetUp();
    player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
    settings_->Write();  // also for the runs that open the stores again
  }
  void Load(const char* scene = "Game") {
    RegisterAll(*world_);
    world_->Screen() = {540, 960};
    world_->LoadScene(scene);
    Frames(2);
  }
  // A world of its own, as a new start of the program has: another seed, another screen.
  void NewWorld(std::uint64_t seed) {
    world_.reset();
    world_ = std::make_unique<engine::World>(seed);
    world_->SetRenderPort(&render_);
    world_->Audio().SetPort(&audio_);
    platform::Current().world = world_.get();
  }
  int Count(const std::string& tag) const {
    return static_cast<int>(world_->FindGameObjectsWithTag(tag).size());
  }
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
  Frames(90);  // a second at half speed, then half a second at full speed
  EXPECT_GE(Count("rocket"), 3);
  // The first event is on its way down at 15 units a second.
  bool falling = false;
  for (auto* o : world_->FindObjectsOfType<engine::Rigidbody>())
    if (o->gameObject().scene() && !o->gameObject().IsTemplate() && o->velocity().y <= -14.9f &&
        !o->gameObject().CompareTag("rocket"))
      falling = true;
  EXPECT_TRUE(falling);
  EXPECT_EQ(run::ScoreScript::score, 0);
}

// The equipped ship and colour come from the device's settings file, which owns nothing: one that
// is not owned falls back to the default, one that is owned flies.
TEST_F(GameScene, OnlyAnOwnedShipAndColourAreFlown) {
  for (const bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "owned" : "not owned");
    player_data::SyncedVariables::SetFlag("ThirdEyeBB", owned ? 1 : 0);
    player_data::SyncedVariables::SetFlag("SpicyBlue", owned ? 1 : 0);
    player_data::Settings().SetString(player_data::keys::SelectedSpaceship, "Third Eye BB");
    player_data::Settings().SetString(player_data::keys::SelectedShockwave, "Spicy Blue");
    Load();
    auto* ship = world_->FindObjectOfType<run::Spaceship>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->gameObject().GetComponent<engine::SpriteRenderer>()->picture == "Third Eye BB",
              owned);
    EXPECT_EQ(player_data::Settings().GetString(player_data::keys::SelectedSpaceship),
              owned ? "Third Eye BB" : "Default");
    EXPECT_EQ(player_data::Settings().GetString(player_data::keys::SelectedShockwave),
              owned ? "Spicy Blue" : "DefaultShockwave");
  }
}

TEST_F(GameScene, AnEventPassedScoresItsPointsOnceOnEveryScreenShape) {
  // A tall screen stretches the patterns; their moving triggers must still begin one overlap
  // each (seed 4 sends a pattern the resting ship passes untouched).
  for (engine::ScreenInfo screen : {engine::ScreenInfo{540, 960}, engine::ScreenInfo{1080, 2340}}) {
    NewWorld(4);
    RegisterAll(*world_);
    world_->Screen() = screen;
    world_->LoadScene("Game");
    Frames(2);  // the score label starts at 0
    int frames = 0;
    while (run::ScoreScript::score == 0 && frames++ < 60 * 5) Frames(1);
    const int first = run::ScoreScript::score;
    Frames(30);
    EXPECT_GE(first, 1) << screen.width << "x" << screen.height;
    EXPECT_LE(first, 3) << screen.width << "x" << screen.height;
    EXPECT_EQ(run::ScoreScript::score, first)
        << screen.width << "x" << screen.height << ": scored again";
  }
}

TEST_F(GameScene, EveryEventLeavesTheViewWholeBeforeTheRemoverTakesIt) {
  // The play checks (on in every test) report a removal while any part is drawn in view.
  for (engine::ScreenInfo screen : {engine::ScreenInfo{540, 960}, engine::ScreenInfo{1080, 2340},
                                    engine::ScreenInfo{400, 1300}}) {
    NewWorld(3);
    RegisterAll(*world_);
    world_->Screen() = screen;
    world_->LoadScene("Game");
    run::EventSpawner* spawner = nullptr;
    for (int f = 0; f < 600 && !spawner; ++f) {  // the slow start holds the spawner back
      Frames(1);
      spawner = world_->FindObjectOfType<run::EventSpawner>();
    }
    auto* ship = world_->FindObjectOfType<run::Spaceship>();
    ASSERT_TRUE(spawner && ship);
    spawner->ActiveSpawner = false;
    ship->gameObject().SetActive(false);  // nothing stops the events on their way down
    const int before = run::PlayChecks::Breaches();
    for (int i = 0; i < 30; ++i) {
      engine::GameObject& event = *spawner->Events[size_t(i)];
      // Stretched and sent down as the spawner does, at the slowest and the fastest fall.
      for (float fall : {14.f, 55.f}) {
        event.transform.localScale = {spawner->Screenwidth / 18, spawner->Screenheight / 36, 1};
        engine::GameObject& copy =
            world_->Instantiate(event, {0, spawner->gameObject().Position().y, 0});
        copy.GetComponent<engine::Rigidbody>()->SetVelocity({0, -fall});
        const engine::AliveWatch alive = copy.Watch();
        for (int f = 0; f < 60 * 12 && !alive.expired(); ++f) Frames(1);
        EXPECT_TRUE(alive.expired())
            << "event " << i << " was never removed at " << screen.width << "x" << screen.height;
      }
    }
    EXPECT_EQ(run::PlayChecks::Breaches(), before) << screen.width << "x" << screen.height;
  }
}

TEST_F(GameScene, PauseStopsTheRunAndATapOrTheBackKeyResumesIt) {
  Load();
  auto click = [&](const std::string& name) {
    engine::GameObject* o = world_->Find(name);
    ASSERT_NE(o, nullptr) << name;
    engine::Vec2 c[4];
    ASSERT_TRUE(world_->Ui().ScreenCorners(*o, c));
    const engine::Vec2 at{(c[0].x + c[2].x) / 2, world_->Screen().height - (c[0].y + c[2].y) / 2};
    world_->Input().BeginFrame();
    world_->Input().PointerPressed(at);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().PointerReleased(at);
    world_->Step(kFrame);
  };
  auto backKey = [&] {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(engine::Key::Escape);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().KeyReleased(engine::Key::Escape);
    world_->Step(kFrame);
  };
  click("PauseButton");
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  EXPECT_TRUE(Shown("TapToContinue"));
  EXPECT_TRUE(audio_.paused);
  const long steps = world_->physicsStepCount();
  Frames(30);
  EXPECT_EQ(world_->physicsStepCount(), steps) << "nothing moves while paused";
  click("TapToContinue");
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  EXPECT_FALSE(Shown("TapToContinue"));
  EXPECT_FALSE(audio_.paused);
  backKey();
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  backKey();
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  // From the pause, Menu leads back to the menu through the transition.
  click("PauseButton");
  click("MenuButton");
  Frames(90);
  EXPECT_EQ(world_->ActiveScene()->name(), "StartMenu");
}

// From the hit to the end of the offer the offer is the one thing on screen to answer: the pause
// button is away, neither it, the pause key nor a return to the window pauses, and the back key
// declines the offer as its "No thanks" does.
TEST_F(GameScene, TheReviveOfferCannotBePausedAndTheBackKeyDeclinesIt) {
  Load();
  for (int i = 0; i < 60 * 60 && !Shown("RevivePanel"); ++i) Frames(1);
  ASSERT_TRUE(Shown("RevivePanel"));
  auto* heart = world_->Find("HeartFill")->GetComponent<engine::Image>();
  auto press = [this](engine::Key key) {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(key);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().KeyReleased(key);
    world_->Step(kFrame);
  };
  for (int f = 0; f < 60; ++f) {  // the ship's fall, then the offer
    EXPECT_FALSE(Shown("PauseButton")) << f;
    if (f == 10) press(engine::Key::Pause);
    if (f == 20) world_->FindObjectOfType<shell::PauseButton>()->PauseGame();
    if (f == 30) {
      world_->Input().BeginFrame();
      world_->Input().AppResumedNow();
      world_->Step(kFrame);
    }
    Frames(1);
    EXPECT_FALSE(Shown("TapToContinue")) << f;
    EXPECT_GT(world_->Time().timeScale, 0) << f;
  }
  const float left = heart->fillAmount;
  Frames(10);
  EXPECT_LT(heart->fillAmount, left) << "the heart drains";
  BackKey();
  Frames(1);
  EXPECT_FALSE(Shown("TapToContinue"));
  EXPECT_FALSE(world_->Find("RevivePanel")->Find("Frame")->activeSelf()) << "declined";
  Frames(300);
  EXPECT_EQ(Active(), "GameOver");
}

// A newcomer sees where the lanes are at a glance: a clear but quiet line between each two, over
// the sky and under the ship and the events, from the bottom of the view to its top.
TEST_F(GameScene, LinesMarkTheLanes) {
  Load();
  std::vector<float> xs;
  const float halfView = world_->MainCamera()->orthographicSize;
  for (auto* sprite : world_->FindObjectsOfType<engine::SpriteRenderer>()) {
    const engine::GameObject& o = sprite->gameObject();
    if (o.name != "LaneGuide" || !o.activeInHierarchy()) continue;
    xs.push_back(o.transform.localPosition.x);
    EXPECT_GE(sprite->color.a, 0.25f) << "seen at a glance over the star field";
    EXPECT_LE(sprite->color.a, 0.45f) << "quieter than what falls";
    EXPECT_GE(sprite->size.y / 2, halfView);
    EXPECT_GT(sprite->sortingOrder,
              world_->Find("Background")->GetComponent<engine::SpriteRenderer>()->sortingOrder);
    EXPECT_LT(
        sprite->sortingOrder,
        world_->FindWithTag("SpaceShip")->GetComponent<engine::SpriteRenderer>()->sortingOrder);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{-2.5f, 2.5f})) << "one line between each two lanes";
}

// A fatal hit is seen before the offer covers it: the ship blows up and falls with the offer not
// yet drawn nor counting, then the offer fades in with a full heart.
TEST_F(GameScene, TheShipsDeathShowsBeforeTheReviveOfferOpensOverIt) {
  Load();
  for (int i = 0; i < 60 * 60 && !Shown("RevivePanel"); ++i) Frames(1);
  ASSERT_TRUE(Shown("RevivePanel"));
  auto* group = world_->Find("RevivePanel")->GetComponent<engine::CanvasGroup>();
  auto* heart = world_->Find("HeartFill")->GetComponent<engine::Image>();
  ASSERT_NE(group, nullptr);
  int explosions = 0;
  for (auto* p : world_->FindObjectsOfType<engine::ParticleSystem>())
    explosions +=
        p->gameObject().name.rfind("ShipExplosion", 0) == 0 && !p->gameObject().IsTemplate();
  EXPECT_EQ(explosions, 1) << "the ship blows up where it is hit";
  Frames(30);  // half a second: the fall and the blast, no offer yet
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(heart->fillAmount, 1.f) << "the heart waits for the offer to show";
  Frames(30);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(Drawn("Keep flying?"));
  EXPECT_GT(heart->fillAmount, 0.9f);
  int frames = 0;
  while (heart->fillAmount > 0 && frames < 60 * 10) Frames(1), ++frames;
  EXPECT_NEAR(frames / 60.0, 5 * 0.95, 0.3) << "the whole heart is there to see";
}

// Back from another window, a run in play waits for the player; an ended one does not pause.
TEST_F(GameScene, ARunComesBackFromTheBackgroundPaused) {
  Load();
  Frames(60);
  world_->Input().BeginFrame();
  world_->Input().AppResumedNow();
  world_->Step(kFrame);
  EXPECT_TRUE(Shown("TapToContinue"));
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  Tap("TapToContinue");
  EXPECT_FALSE(Shown("TapToContinue"));
  EXPECT_EQ(world_->Time().timeScale, 1.0);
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

// The pilot closes the first play's help pages to fly, without marking them seen: the first ranked
// run a person plays after it still shows them.
TEST_F(GameScene, ThePilotLeavesTheHelpPagesUnseen) {
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 0);
  Load();
  ASSERT_TRUE(Shown("HelpPages"));
  StartAutopilot(*world_);
  Frames(60 * 5);
  EXPECT_FALSE(Shown("HelpPages"));
  EXPECT_GT(world_->Time().timeScale, 0) << "the run goes on";
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 0);
}

TEST_F(GameScene, ThePilotPlaysTheSameRunsFromTheSameSeed) {
  auto play = [&](std::uint64_t seed) {
    NewWorld(seed);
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
  EXPECT_EQ(a.cutOffScore, b.cutOffScore);
  EXPECT_EQ(a.eventsSpawned, b.eventsSpawned);
  EXPECT_GT(std::max(a.bestScore, a.cutOffScore), 0)
      << "the pilot passes events; runs " << a.runs << " events " << a.eventsSpawned;
}

}  // namespace
}  // namespace scenes
