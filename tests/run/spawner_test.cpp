// The ranked run's event spawner: the window of events, the speeds, the power-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/score_script.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using run::EventSpawner;

// Tells from the spawner's own kFastEvents list whether an index is a fast one, so the speed test
// keeps no second copy of that list.
bool IsFast(int index) {
  return std::find(std::begin(EventSpawner::kFastEvents), std::end(EventSpawner::kFastEvents),
                   index) != std::end(EventSpawner::kFastEvents);
}

// A snapshot of one copy, taken after the frame in which it was first seen. It holds values, not a
// pointer, because Run destroys the object straight afterwards. vy is NaN if the copy has no
// Rigidbody, so any equality check on it fails.
struct Spawned {
  std::string name;  // "E<index>" or "P<index>"
  int index;
  float x, y, vy;
  double time;  // game time
  engine::Vec3 scale;
};

class SpawnerTest : public testsupport::GameTest {
 protected:
  static constexpr float kSpawnerY = 25;

  // The templates go into ActiveScene(), so the scene is loaded and a frame stepped first. The
  // template lists are handed to the spawner before the first Run, because that frame already
  // spawns an event.
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("Game", [](engine::Scene&) {});
    world_->LoadScene("Game");
    Frames(1);
    GameObject& camera = world_->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>().orthographicSize = 20;  // a view 40 high, 22.5 wide
    // Thirty templates cover the widest window tested, whose upper bound is 30 and last index 29.
    // The number in the name is what Run reads back as the index.
    for (int i = 0; i < 30; ++i) {
      GameObject& e = world_->ActiveScene()->CreateTemplate("E" + std::to_string(i));
      e.SetTag("Event" + std::to_string(i));
      // A depth of 3 differs from the other axes, so a test can tell that stretching to the view
      // leaves z alone.
      e.transform.localScale = {1, 1, 3};
      e.AddComponent<Rigidbody>();
      templates_.push_back(&e);
    }
    for (int i = 0; i < 4; ++i) {
      GameObject& p = world_->ActiveScene()->CreateTemplate("P" + std::to_string(i));
      p.AddComponent<Rigidbody>();
      powerUps_.push_back(&p);
    }
    GameObject& o = world_->CreateObject("EventSpawner");
    o.transform.localPosition = {0, kSpawnerY, 0};
    spawner_ = &o.AddComponent<EventSpawner>();
    spawner_->Events = templates_;
    spawner_->PowerUps = powerUps_;
    // Taken before the spawner's first frame, so Spawned::time counts from the spawner's start and
    // not from the fixture's.
    start_ = world_->Time().time;
    Run(1);  // the spawner starts and spawns its first event
  }

  // Steps frames and collects every new copy; copies are removed once seen to keep the world small.
  void Run(int frames, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      Frames(1, dt);
      for (GameObject* o : world_->ActiveScene()->roots()) {
        // Ids of objects that are not copies, such as the camera, are stored too, which skips them
        // on later frames.
        if (!seen_.insert(o->id()).second) continue;
        // The spawner's own name begins with E, so it has to be ruled out here: std::stoi on
        // "ventSpawner" would throw.
        if (o->name.empty() || (o->name[0] != 'E' && o->name[0] != 'P') ||
            o->name == "EventSpawner")
          continue;
        const auto* body = o->GetComponent<Rigidbody>();
        spawned_.push_back({o->name, std::stoi(o->name.substr(1)), o->Position().x, o->Position().y,
                            body ? body->velocity().y : NAN, world_->Time().time - start_,
                            o->transform.localScale});
        world_->Destroy(*o);
      }
    }
  }
  // `from` is a position in spawned_, which also holds power-ups, so it is not a count of events.
  std::vector<Spawned> Events(size_t from = 0) const {
    std::vector<Spawned> out;
    for (size_t i = from; i < spawned_.size(); ++i)
      if (spawned_[i].name[0] == 'E') out.push_back(spawned_[i]);
    return out;
  }
  // Runs until `n` more events have been spawned, quickly: the wait is read at each cycle.
  std::vector<Spawned> Cycles(int n) {
    // The short wait stays in force after the return, so later Run calls in the same test spawn at
    // this rate too.
    spawner_->SpawnRate = 0.05f;
    const size_t from = spawned_.size();
    // The frame limit keeps a stalled spawner from hanging the test: for n = 300 it gives up after
    // 3060 frames. The result may then be short, so tests that depend on the count check its size.
    for (int guard = 0; guard < 10 * n + 60 && static_cast<int>(Events(from).size()) < n; ++guard)
      Run(1, 0.05);
    return Events(from);
  }
  // Not measured from start_, unlike Spawned::time. It keeps advancing while timeScale is 0, which
  // the speed-up tests rely on.
  double RealNow() const { return world_->Time().realtimeSinceStartup; }

  std::vector<GameObject*> templates_, powerUps_;
  EventSpawner* spawner_ = nullptr;
  double start_ = 0;
  std::set<unsigned long> seen_;
  std::vector<Spawned> spawned_;
};

TEST_F(SpawnerTest, APatternThatMayNotFollowTheLastIsDrawnAgain) {
  // Bars just the direct successor: after 4, a 5 must be drawn again, while 3 or 7 may come.
  spawner_->MayFollow = [](int previous, int next) { return next != previous + 1; };
  const auto events = Cycles(300);
  ASSERT_EQ(events.size(), 300u);
  std::set<int> used;
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_NE(events[i].index, events[i - 1].index + 1) << "spawn " << i;
    used.insert(events[i].index);
  }
  EXPECT_EQ(used.size(), 9u) << "every index still comes, after others";
}

TEST_F(SpawnerTest, AWindowWithNothingThatMayFollowStillSpawns) {
  spawner_->startEventCounter = 3;
  spawner_->eventcounter = 5;  // {3, 4}, and neither may follow the other
  // With each candidate refused, redrawing can't succeed, so reaching 20 events shows that the
  // spawner stops trying and spawns anyway.
  spawner_->MayFollow = [](int, int) { return false; };
  const auto events = Cycles(20);
  EXPECT_EQ(events.size(), 20u);
}

TEST_F(SpawnerTest, WithNoScoreOnlyTheFirstNineComeAndNeverTheSameTwiceInARow) {
  auto events = Cycles(210);
  ASSERT_EQ(events.size(), 210u);
  std::set<int> used;
  for (size_t i = 0; i < events.size(); ++i) {
    used.insert(events[i].index);
    if (i > 0) {
      EXPECT_NE(events[i].index, events[i - 1].index) << "spawn " << i;
    }
  }
  EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(spawner_->prevEvent, events.back().index);
  // Events() without an argument includes the one spawned in SetUp, so the total is 211 and the
  // counter should stand at 211 % 25 = 11.
  EXPECT_EQ(spawner_->counterGC, static_cast<int>(Events().size()) % 25);
}

TEST_F(SpawnerTest, EachGrowthWidensTheWindowAndTheFourthLeavesTheFirstThreeBehind) {
  struct Stage {
    // hi is exclusive, as eventcounter is: a window of 0 to 9 yields indexes up to 8.
    int score, lo, hi, scorecheck;
    bool late;
  };
  const Stage stages[] = {
      {19, 0, 9, 0, false},  {20, 0, 14, 1, false}, {40, 0, 19, 2, false},
      {60, 0, 24, 3, false}, {80, 3, 30, 4, true},  {200, 3, 30, 4, true},
  };
  for (const Stage& s : stages) {
    Result().score = s.score;
    // A large sample, so that both ends of a window as wide as 27 indexes can be expected to turn
    // up.
    auto events = Cycles(250);
    ASSERT_EQ(events.size(), 250u);
    // The first cycle of a stage may still use the window it grew from.
    int lo = 99, hi = -1;
    for (size_t i = 1; i < events.size(); ++i) {
      lo = std::min(lo, events[i].index);
      hi = std::max(hi, events[i].index);
    }
    EXPECT_EQ(lo, s.lo) << "score " << s.score;
    EXPECT_EQ(hi, s.hi - 1) << "score " << s.score;
    EXPECT_EQ(spawner_->startEventCounter, s.lo) << "score " << s.score;
    EXPECT_EQ(spawner_->eventcounter, s.hi) << "score " << s.score;
    EXPECT_EQ(spawner_->scorecheck, s.scorecheck) << "score " << s.score;
    EXPECT_EQ(spawner_->IncreaseStarted, s.late) << "score " << s.score;
  }
}

// Window size follows the number of growths, not the score. Going from 15 to 65 moves scorecheck
// straight to 3 but adds one step, 9 to 14. At 80 the second growth gives 19, where a run that met
// each band in turn would have 30.
TEST_F(SpawnerTest, AJumpOverSeveralBandsWidensTheWindowOnce) {
  Result().score = 15;
  Cycles(3);
  EXPECT_EQ(spawner_->eventcounter, 9);
  Result().score = 65;
  Cycles(1);
  EXPECT_EQ(spawner_->eventcounter, 14);
  EXPECT_EQ(spawner_->scorecheck, 3);
  Result().score = 79;
  Cycles(5);
  EXPECT_EQ(spawner_->eventcounter, 14);
  Result().score = 80;
  Cycles(1);
  EXPECT_EQ(spawner_->eventcounter, 19);
  EXPECT_EQ(spawner_->scorecheck, 4);
}

TEST_F(SpawnerTest, TheFirstEventFallsAt15AndAFastOneAt15More) {
  auto first = Events();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].vy, -15);
  EXPECT_EQ(first[0].x, 0);
  EXPECT_NEAR(first[0].y, kSpawnerY, 15 * 0.02 + 1e-4);  // at most one physics step of fall
  // Laid out for 18 x 36 and stretched to the 22.5 x 40 view; its own depth scale kept.
  EXPECT_FLOAT_EQ(first[0].scale.x, 22.5f / 18);
  EXPECT_FLOAT_EQ(first[0].scale.y, 40.f / 36);
  EXPECT_FLOAT_EQ(first[0].scale.z, 3);

  auto events = Cycles(100);  // within the first 9 real seconds, before the next speed-up step
  // The first early step comes at about 9 real seconds and would move the base speed to -16, which
  // would break the exact comparisons below.
  ASSERT_LT(RealNow(), 9);
  int fast = 0;
  for (const Spawned& e : events) {
    EXPECT_EQ(e.vy, IsFast(e.index) ? -30.f : -15.f) << "index " << e.index;
    fast += IsFast(e.index);
  }
  EXPECT_GT(fast, 0);
  EXPECT_EQ(spawner_->Speed, -15);
  EXPECT_FALSE(spawner_->fastEventSpawned);
}

TEST_F(SpawnerTest, TheEarlySpeedUpCountsInRealTimeEvenWhilePaused) {
  EXPECT_EQ(spawner_->Speed, -15);
  EXPECT_FLOAT_EQ(Shared().speed, 30.3f);
  world_->Time().timeScale = 0;
  const size_t spawnedBefore = spawned_.size();
  struct Check {
    double real;
    float speed;
  };
  // One unit per 9 real seconds: the fifth step, at 45, gives -20, and the seventh, at 63, gives
  // -22, where it ends. Each step also adds 0.3 to both shared values, so seven take 30.3 to 32.4
  // and 0.3 to 2.4.
  for (const Check& c : {Check{8.5, -15}, Check{9.5, -16}, Check{45.5, -20}, Check{62.5, -21},
                         Check{63.5, -22}, Check{120, -22}}) {
    while (RealNow() < c.real) Run(1, 0.25);
    EXPECT_FLOAT_EQ(spawner_->Speed, c.speed) << "at " << c.real << " s";
  }
  EXPECT_NEAR(Shared().speed, 32.4f, 1e-4);
  EXPECT_NEAR(Shared().increaseSpeedPoints, 2.4f, 1e-4);
  EXPECT_EQ(spawned_.size(), spawnedBefore);  // spawns and power-ups wait for game time
}

TEST_F(SpawnerTest, SpeedUpStepsWaitWhileTheSpawnerIsInactive) {
  spawner_->ActiveSpawner = false;
  const size_t spawnedBefore = spawned_.size();
  while (RealNow() < 30) Run(1, 0.25);
  EXPECT_EQ(spawner_->Speed, -15);
  EXPECT_EQ(spawned_.size(), spawnedBefore);
  spawner_->ActiveSpawner = true;
  while (RealNow() < 36.5) Run(1, 0.25);  // the step due at 36 s
  // The steps due at 9, 18 and 27 seconds are lost, not saved up: the one at 36 moves the speed by
  // a single unit.
  EXPECT_EQ(spawner_->Speed, -16);
  EXPECT_GT(spawned_.size(), spawnedBefore);
}

TEST_F(SpawnerTest, TheLateSpeedUpStopsRaisingTheGlideAt90AndStopsAt40) {
  // One cycle per band, because a cycle makes at most one growth and the late speed-up starts with
  // the fourth. Setting 80 at once would count as a single growth.
  for (int score : {20, 40, 60, 80}) {
    Result().score = score;
    Cycles(1);
  }
  ASSERT_TRUE(spawner_->IncreaseStarted);
  world_->Time().timeScale = 0;
  // Past the early speed-up's reach, and the glide just under its cap.
  spawner_->Speed = -38.9f;
  Shared().speed = 89.5f;
  const float points = Shared().increaseSpeedPoints;
  const double t0 = RealNow();
  // n counts steps from t0, not from the previous call, so waitSteps(4) after waitSteps(1) waits
  // for three more. The extra half second puts the check clear of the 8-second boundary.
  auto waitSteps = [&](int n) {
    while (RealNow() < t0 + 8 * n + 0.5) Run(1, 0.25);
  };
  waitSteps(1);
  EXPECT_NEAR(spawner_->Speed, -39.2f, 1e-4);
  // The cap is tested before the raise: 89.5 is under 90, so it still gains the full 0.7 and ends
  // above the cap.
  EXPECT_NEAR(Shared().speed, 90.2f, 1e-4);
  EXPECT_NEAR(Shared().increaseSpeedPoints, points + 0.7f, 1e-4);
  waitSteps(4);
  // Three more steps of 0.3 take -39.2 to -40.1. The last starts from -39.8, still short of 40,
  // and so overshoots; after that the speed stays put.
  EXPECT_NEAR(spawner_->Speed, -40.1f, 1e-4);
  EXPECT_NEAR(Shared().speed, 90.2f, 1e-4);
  EXPECT_NEAR(Shared().increaseSpeedPoints, points + 0.7f, 1e-4);
  waitSteps(8);
  EXPECT_NEAR(spawner_->Speed, -40.1f, 1e-4);
}

TEST_F(SpawnerTest, TheLateSpeedUpLeavesTheShockwaveGlideAlone) {
  for (int score : {20, 40, 60, 80}) {
    Result().score = score;
    Cycles(1);
  }
  world_->Time().timeScale = 0;
  spawner_->Speed = -30;
  Shared().speed = 200;
  const float points = Shared().increaseSpeedPoints;
  const double t0 = RealNow();
  while (RealNow() < t0 + 16.5) Run(1, 0.25);
  // Two steps fit into 16.5 seconds. The fall speed still changes, while a glide already above 90
  // and its points are left untouched.
  EXPECT_NEAR(spawner_->Speed, -30.6f, 1e-4);
  EXPECT_EQ(Shared().speed, 200);
  EXPECT_EQ(Shared().increaseSpeedPoints, points);
}

TEST_F(SpawnerTest, PowerUpsComeAt15And35And55SecondsFallingInALane) {
  while (world_->Time().time - start_ < 60) Run(1, 0.05);
  std::vector<Spawned> ups;
  for (const Spawned& s : spawned_)
    if (s.name[0] == 'P') ups.push_back(s);
  ASSERT_EQ(ups.size(), 3u);
  const double due[] = {15, 35, 55};
  for (size_t i = 0; i < ups.size(); ++i) {
    // The tolerance is two of the 0.05-second frames used here. Power-ups are 20 seconds apart, so
    // a fourth would fall outside the 60 seconds.
    EXPECT_NEAR(ups[i].time, due[i], 0.1) << i;
    EXPECT_TRUE(ups[i].x == -5 || ups[i].x == 0 || ups[i].x == 5) << ups[i].x;
    EXPECT_NEAR(ups[i].y, kSpawnerY, 20 * 0.02 + 1e-4);
    EXPECT_EQ(ups[i].vy, -20);
  }
}

TEST_F(SpawnerTest, AStartResetsTheSharedSpeeds) {
  spawner_->Speed = -33;
  Shared().increaseSpeedPoints = 9;
  Shared().speed = 120;
  GameObject& o = world_->CreateObject("Second");
  auto& second = o.AddComponent<EventSpawner>();
  // The reset happens when the second spawner starts, which takes a frame. It overwrites the
  // shared values the first one was using.
  Run(1);
  EXPECT_EQ(second.Speed, -15);
  EXPECT_FLOAT_EQ(Shared().increaseSpeedPoints, 0.3f);
  EXPECT_FLOAT_EQ(Shared().speed, 30.3f);
  EXPECT_FLOAT_EQ(second.SpawnRate, 1.8f);
  EXPECT_EQ(second.eventcounter, 9);
}

}  // namespace
