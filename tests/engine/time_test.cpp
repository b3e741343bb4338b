// Game time, real time, the time scale and the physics steps game time allows; delayed calls.
#include <cmath>

#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;

// One run of one real second. The expected steps are timeScale / fixedStep: 0.3 / 0.006 = 50 for
// SlowMotion and 2.0 / 0.01 = 200 for Double, whatever the frame rate.
struct StepCase {
  const char* name;
  double timeScale;
  double fixedStep;
  int framesPerSecond;
  int expectedSteps;  // in one real second
};

class PhysicsStepTest : public WorldTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, OneRealSecondGivesTheStepsGameTimeAllows) {
  const StepCase& c = GetParam();
  world.Time().timeScale = c.timeScale;
  world.Time().fixedDeltaTime = c.fixedStep;
  Record(Make("a"));
  // The frames add up to one real second. A SlowFrames frame of 0.1 s is worth five steps, a
  // Default frame less than one, so steps cannot be tied to frames.
  StepFrames(c.framesPerSecond, 1.0 / c.framesPerSecond);
  EXPECT_EQ(Count(log, "a.FixedUpdate"), c.expectedSteps);
  EXPECT_EQ(world.physicsStepCount(), c.expectedSteps);
  EXPECT_NEAR(world.Time().realtimeSinceStartup, 1.0, 1e-9);
  EXPECT_NEAR(world.Time().time, c.timeScale, 1e-9);
  // fixedTime advances by whole steps, so it is checked from the step count: 200 * 0.01 = 2 for
  // Double, and 0 when paused.
  EXPECT_NEAR(world.Time().fixedTime, c.expectedSteps * c.fixedStep, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Engine, PhysicsStepTest,
                         ::testing::Values(StepCase{"SlowMotion", 0.3, 0.006, 60, 50},
                                           StepCase{"Default", 1.0, 0.02, 60, 50},
                                           StepCase{"Half", 0.5, 0.02, 64, 25},
                                           StepCase{"Paused", 0.0, 0.02, 60, 0},
                                           StepCase{"Double", 2.0, 0.01, 50, 200},
                                           StepCase{"SlowFrames", 1.0, 0.02, 10, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, FramesReportScaledAndUnscaledLengthAndPhysicsStepsTheirOwn) {
  world.Time().timeScale = 0.5;
  // 1/32 s, like 0.125 and 0.5, is exact in binary, so the vectors below can be compared with ==.
  // A frame of 0.125 s gives 0.0625 s of game time, exactly two steps.
  world.Time().fixedDeltaTime = 0.03125;
  std::vector<double> frameDeltas, frameUnscaled, stepDeltas;
  std::vector<bool> inStep;
  // Both calls read the same deltaTime; it holds the scaled frame length in Update and the fixed
  // step in FixedUpdate.
  Record(Make("a"), [&](Recorder& r, std::string_view call, GameObject*) {
    if (call == "Update") {
      frameDeltas.push_back(r.Time().deltaTime);
      frameUnscaled.push_back(r.Time().unscaledDeltaTime);
      inStep.push_back(r.Time().inFixedStep);
    }
    if (call == "FixedUpdate") {
      stepDeltas.push_back(r.Time().deltaTime);
      inStep.push_back(r.Time().inFixedStep);
    }
  });
  StepFrames(4, 0.125);
  EXPECT_EQ(frameDeltas, std::vector<double>(4, 0.0625));
  EXPECT_EQ(frameUnscaled, std::vector<double>(4, 0.125));
  EXPECT_EQ(stepDeltas, std::vector<double>(8, 0.03125));  // two per frame
  EXPECT_EQ(std::count(inStep.begin(), inStep.end(), true), 8);
  EXPECT_DOUBLE_EQ(world.Time().time, 0.25);
  EXPECT_DOUBLE_EQ(world.Time().realtimeSinceStartup, 0.5);
  EXPECT_EQ(world.Time().frameCount, 4);
}

TEST_F(WorldTest, PostedCallsRunAtTheNextFrameOrWhenAskedWithoutAFrame) {
  std::vector<int> ran;
  world.Post([&] { ran.push_back(1); });
  world.RunPosted();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(world.Time().frameCount, 0) << "running the posted calls is no frame";
  // A call posted by a posted call waits for the next turn, as from another thread.
  world.Post([&] {
    world.Post([&] { ran.push_back(3); });
    ran.push_back(2);
  });
  // A frame runs the posted calls too. The outer call adds 2 and queues the one that adds 3, which
  // must still be waiting afterwards.
  world.Step(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  world.RunPosted();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(WorldTest, PausedGameTimeStandsStillWhileRealTimeRuns) {
  world.Time().timeScale = 0;
  Record(Make("a"));
  StepFrames(10, 0.125);
  EXPECT_EQ(world.Time().time, 0);
  EXPECT_DOUBLE_EQ(world.Time().realtimeSinceStartup, 1.25);
  EXPECT_EQ(Count(log, "a.Update"), 10);  // frames go on while paused
  EXPECT_EQ(Count(log, "a.FixedUpdate"), 0);
}

TEST_F(WorldTest, AFrameLongerThanTheLimitAdvancesGameTimeOnlyByTheLimit) {
  world.Time().maximumDeltaTime = 0.25;
  // One frame of 2 s is cut to 0.25 s of game time, but real time still counts the full 2 s. The
  // cut length allows 12.5 steps of 0.02 s, so 12 run.
  StepFrames(1, 2.0);
  EXPECT_DOUBLE_EQ(world.Time().time, 0.25);
  EXPECT_DOUBLE_EQ(world.Time().realtimeSinceStartup, 2.0);
  EXPECT_EQ(world.physicsStepCount(), 12);  // 0.25 / 0.02
}

// ---- delayed calls ----

struct InvokeCase {
  const char* name;
  double timeScale;
  double seconds;
  int frameItFires;  // frames of 0.125 s; 0 = never within 100 frames
};

class InvokeTest : public WorldTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTest, FiresAfterItsSecondsOfScaledGameTime) {
  const InvokeCase& c = GetParam();
  world.Time().timeScale = c.timeScale;
  Recorder& r = Record(Make("a"));
  r.Invoke(&Recorder::Ping, c.seconds);
  int firedAt = 0;
  for (int frame = 1; frame <= 100 && !firedAt; ++frame) {
    StepFrames(1, 0.125);
    if (Count(log, "a.Invoke")) firedAt = frame;
  }
  EXPECT_EQ(firedAt, c.frameItFires);
  // Twenty more frames would show a repeat. The bound is at most one, not exactly one, because the
  // paused call never fires.
  StepFrames(20, 0.125);
  EXPECT_LE(Count(log, "a.Invoke"), 1);  // once only
}

// The frame is seconds / (0.125 * timeScale): 1 / 0.0625 = 16 at half speed, 1 / 0.25 = 4 at
// double. A delay of zero fires in the first frame.
INSTANTIATE_TEST_SUITE_P(Engine, InvokeTest,
                         ::testing::Values(InvokeCase{"Normal", 1.0, 1.0, 8},
                                           InvokeCase{"HalfSpeed", 0.5, 1.0, 16},
                                           InvokeCase{"DoubleSpeed", 2.0, 1.0, 4},
                                           InvokeCase{"Paused", 0.0, 1.0, 0},
                                           InvokeCase{"Zero", 1.0, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, DelayedCallFiresWhileItsObjectIsHiddenAndSurvivesHidingAndRoutineStops) {
  GameObject& a = Make("a");
  Recorder& r = Record(a);
  r.Invoke(&Recorder::Ping, 0.5);
  StepFrames(1, 0.125);
  // Hidden after 0.125 s, with the call due at 0.5 s; the four frames after it bring game time to
  // 0.625 s.
  a.SetActive(false);
  r.StopAllRoutines();
  StepFrames(4, 0.125);
  EXPECT_EQ(Count(log, "a.Invoke"), 1);
}

TEST_F(WorldTest, DelayedCallIsLostWhenItsComponentIsDestroyed) {
  GameObject& a = Make("a");
  Record(a).Invoke(&Recorder::Ping, 0.5);
  StepFrames(1, 0.125);
  // Destroyed before the call is due. The OnDestroy count below proves that the component really
  // went.
  world.Destroy(a);
  StepFrames(10, 0.125);
  EXPECT_EQ(Count(log, "a.Invoke"), 0);
  EXPECT_EQ(Count(log, "a.OnDestroy"), 1);
}

TEST_F(WorldTest, DelayedCallsDueInOneFrameRunEarliestFirst) {
  // Scheduled in the order late, early, tie. One frame of 0.3125 s makes all three due, so the
  // result shows sorting by due time, with equal times kept in scheduling order.
  Record(Make("late")).Invoke(&Recorder::Ping, 0.3);
  Record(Make("early")).Invoke(&Recorder::Ping, 0.1);
  Record(Make("tie")).Invoke(&Recorder::Ping, 0.3);
  StepFrames(1, 0.3125);
  EXPECT_EQ(Only(log, {"Invoke"}), Log({"early.Invoke", "late.Invoke", "tie.Invoke"}));
}

TEST_F(WorldTest, DelayedCallScheduledByADelayedCallWaitsItsOwnTime) {
  Recorder& r = Record(Make("a"), [](Recorder& self, std::string_view call, GameObject*) {
    // Ping reaches this callback as "Invoke" and schedules itself again with no delay. If a pass
    // also ran calls added during it, this one would never end.
    if (call == "Invoke") self.Invoke(&Recorder::Ping, 0.0);
  });
  r.Invoke(&Recorder::Ping, 0.125);
  StepFrames(1, 0.125);
  EXPECT_EQ(Count(log, "a.Invoke"), 1);  // the re-scheduled one is not run in the same pass
  StepFrames(1, 0.125);
  EXPECT_EQ(Count(log, "a.Invoke"), 2);
}

}  // namespace
}  // namespace enginetest
