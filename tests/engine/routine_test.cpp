// Timed routines: C++20 coroutines stepped by the frame loop.
#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::World;

// Clears its flag when the coroutine frame that holds it is destroyed: proof that a routine ended.
// Shared, since a routine still running at the end of a test is destroyed after the test's locals.
using Flag = std::shared_ptr<bool>;
struct Guard {
  Flag alive;
  // Also runs when the coroutine is destroyed while suspended, which is how the endless routines
  // below end.
  ~Guard() { *alive = false; }
};

// Notes the frame number at each resume, so the list shows both how often and when it ran. The
// world and the list are held by reference and must outlive the last resume; the flag is held by
// value and may outlive the test's locals.
Routine CountFrames(World& world, std::vector<long>& frames, Flag alive) {
  *alive = true;
  Guard guard{alive};
  for (;;) {
    frames.push_back(world.Time().frameCount);
    co_await engine::NextFrame();
  }
}

Routine CountEndsOfFrame(World& world, std::vector<long>& frames) {
  for (;;) {
    frames.push_back(world.Time().frameCount);
    co_await engine::EndOfFrame();
  }
}

Routine WaitThenMark(bool real, double seconds, World& world, long& doneFrame) {
  if (real)
    co_await engine::WaitReal(seconds);
  else
    co_await engine::Wait(seconds);
  // Stays unwritten while the wait lasts, so callers start it at 0 and read 0 as still waiting.
  doneFrame = world.Time().frameCount;
}

Routine Steps(Log& log) {
  log.push_back("step 1");
  co_await engine::Wait(0.25);
  log.push_back("step 2");
  co_await engine::Wait(0.25);
  log.push_back("step 3");
}

// 0.125 and 0.25 are exact in binary, so a wait of 0.25 ends in the second frame, neither earlier
// nor later. Each wait starts from the step before it, which puts step 3 in the fourth frame.
TEST_F(WorldTest, RoutineRunsItsFirstStepAtOnceThenAlternatesWaitAndStep) {
  Value& owner = Make("o").AddComponent<Value>();
  const engine::RoutineId id = owner.StartRoutine(Steps(log));
  EXPECT_TRUE(id);
  EXPECT_EQ(log, Log({"step 1"}));
  StepFrames(1, 0.125);
  EXPECT_EQ(log, Log({"step 1"}));
  StepFrames(1, 0.125);
  EXPECT_EQ(log, Log({"step 1", "step 2"}));
  StepFrames(2, 0.125);
  EXPECT_EQ(log, Log({"step 1", "step 2", "step 3"}));
  StepFrames(4, 0.125);
  EXPECT_EQ(log.size(), 3u);
}

struct WaitCase {
  const char* name;
  bool real;
  double timeScale;
  // At full speed 1 / 0.125 = 8 frames. At half speed a frame counts for 0.0625 s, which makes 16.
  // A scale of 0 never gets there, while the real clock ignores the scale and needs 8 each time.
  long doneFrame;  // frames of 0.125 s; 0 = still waiting after 100 frames
};

class WaitTest : public WorldTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, OneSecondWaitEndsWhenItsClockHasRunASecond) {
  const WaitCase& c = GetParam();
  world.Time().timeScale = c.timeScale;
  long done = 0;
  Make("o").AddComponent<Value>().StartRoutine(WaitThenMark(c.real, 1.0, world, done));
  StepFrames(100, 0.125);
  EXPECT_EQ(done, c.doneFrame);
}

INSTANTIATE_TEST_SUITE_P(Engine, WaitTest,
                         ::testing::Values(WaitCase{"Scaled", false, 1.0, 8},
                                           WaitCase{"ScaledHalf", false, 0.5, 16},
                                           WaitCase{"ScaledPaused", false, 0.0, 0},
                                           WaitCase{"RealHalf", true, 0.5, 8},
                                           WaitCase{"RealPaused", true, 0.0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four frames give 0.5 s. At half speed the rest takes 0.5 / 0.0625 = 8 more: after seven the
// clock stands at 0.9375, and the eighth, frame 12, ends the wait.
TEST_F(WorldTest, ScaledWaitFollowsATimeScaleChangedDuringIt) {
  long done = 0;
  Make("o").AddComponent<Value>().StartRoutine(WaitThenMark(false, 1.0, world, done));
  StepFrames(4, 0.125);  // half of it at full speed
  world.Time().timeScale = 0.5;
  StepFrames(7, 0.125);
  EXPECT_EQ(done, 0);
  StepFrames(1, 0.125);
  EXPECT_EQ(done, 12);
}

TEST_F(WorldTest, NextFrameResumesInEachFollowingFrameOnly) {
  std::vector<long> frames;
  Flag alive = std::make_shared<bool>(false);
  Record(Make("o"), [&](Recorder& r, std::string_view call, GameObject*) {
    // Started in an Update, so the routine step of that same frame must not resume it.
    if (call == "Update" && world.Time().frameCount == 2)
      r.StartRoutine(CountFrames(world, frames, alive));
  });
  StepFrames(5);
  // The first step runs inside StartRoutine and logs 2. A second 2 would mean that the same frame
  // had resumed it again.
  EXPECT_EQ(frames, std::vector<long>({2, 3, 4, 5}));
}

TEST_F(WorldTest, EndOfFrameResumesOncePerFrameAfterDrawing) {
  std::vector<long> frames;
  Make("o").AddComponent<Value>().StartRoutine(CountEndsOfFrame(world, frames));
  StepFrames(3);
  // The 0 is the first step, run at once before any frame; each of the three frames then adds one
  // entry.
  EXPECT_EQ(frames, std::vector<long>({0, 1, 2, 3}));
}

enum class Ending { HideSelf, HideParent, DestroyObject, StopById, StopAll };

struct EndCase {
  const char* name;
  Ending how;
};

class RoutineEndTest : public WorldTest, public ::testing::WithParamInterface<EndCase> {};

// Each way of ending is applied between frames to a routine that would otherwise run forever. The
// guard's flag shows that its coroutine frame was destroyed, and the unchanged list shows that
// nothing resumes it later.
TEST_P(RoutineEndTest, RoutineEndsForGoodAndIsNotResumedByShowingAgain) {
  GameObject& parent = Make("parent");
  GameObject& o = Make("o", &parent);
  Value& owner = o.AddComponent<Value>();
  std::vector<long> frames;
  Flag alive = std::make_shared<bool>(false);
  const engine::RoutineId id = owner.StartRoutine(CountFrames(world, frames, alive));
  StepFrames(2);
  ASSERT_TRUE(*alive);
  switch (GetParam().how) {
    case Ending::HideSelf:
      o.SetActive(false);
      break;
    case Ending::HideParent:
      parent.SetActive(false);
      break;
    case Ending::DestroyObject:
      world.Destroy(o);
      break;
    case Ending::StopById:
      owner.StopRoutine(id);
      break;
    case Ending::StopAll:
      owner.StopAllRoutines();
      break;
  }
  if (GetParam().how == Ending::DestroyObject) {
    EXPECT_TRUE(*alive);  // destruction waits for the end of the frame
    StepFrames(1);
    // Three entries, 0, 1 and 2, were there before the Destroy, and the frame that carries it out
    // adds the fourth.
    EXPECT_EQ(frames.size(), 4u);  // its last frame still stepped it
  }
  // The other endings reach this check without another frame, so they must destroy the coroutine
  // within the call itself.
  EXPECT_FALSE(*alive);
  const size_t steps = frames.size();
  // After a Destroy and a frame the object is freed, and o must not be touched any more.
  if (GetParam().how != Ending::DestroyObject) {
    o.SetActive(true);
    parent.SetActive(true);
  }
  StepFrames(3);
  EXPECT_EQ(frames.size(), steps);
}

INSTANTIATE_TEST_SUITE_P(Engine, RoutineEndTest,
                         ::testing::Values(EndCase{"HideSelf", Ending::HideSelf},
                                           EndCase{"HideParent", Ending::HideParent},
                                           EndCase{"DestroyObject", Ending::DestroyObject},
                                           EndCase{"StopById", Ending::StopById},
                                           EndCase{"StopAll", Ending::StopAll}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine HideSelfOnSecondStep(GameObject& o, int& steps, Flag alive) {
  *alive = true;
  Guard guard{alive};
  for (;;) {
    // Hides the owner while the routine itself is running. A running coroutine cannot be
    // destroyed, so it has to go on to the next co_await before it is ended.
    if (++steps == 2) o.SetActive(false);
    co_await engine::NextFrame();
  }
}

TEST_F(WorldTest, RoutineThatHidesItsOwnObjectEndsAfterThatStep) {
  GameObject& o = Make("o");
  int steps = 0;
  Flag alive = std::make_shared<bool>(false);
  o.AddComponent<Value>().StartRoutine(HideSelfOnSecondStep(o, steps, alive));
  StepFrames(3);
  // The first step ran in StartRoutine and the second, which hides the object, in the first frame;
  // the two frames after it add none.
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(*alive);
  o.SetActive(true);
  StepFrames(2);
  EXPECT_EQ(steps, 2);
}

TEST_F(WorldTest, RoutineCannotStartOnAHiddenObject) {
  GameObject& o = Make("o");
  Value& owner = o.AddComponent<Value>();
  o.SetActive(false);
  // The id that comes back tests false. The empty log also shows that calling Steps only builds
  // the coroutine and that its first step is left to StartRoutine.
  EXPECT_FALSE(owner.StartRoutine(Steps(log)));
  StepFrames(4, 0.125);
  EXPECT_EQ(log, Log{});
}

// Both routines belong to the same component, so stopping one by its id must leave the other's
// entries without a gap.
TEST_F(WorldTest, RoutinesOfOneComponentAreIndependent) {
  Value& owner = Make("o").AddComponent<Value>();
  std::vector<long> a, b;
  Flag aliveA = std::make_shared<bool>(false), aliveB = std::make_shared<bool>(false);
  const engine::RoutineId first = owner.StartRoutine(CountFrames(world, a, aliveA));
  owner.StartRoutine(CountFrames(world, b, aliveB));
  StepFrames(1);
  owner.StopRoutine(first);
  StepFrames(2);
  EXPECT_EQ(a, std::vector<long>({0, 1}));
  EXPECT_EQ(b, std::vector<long>({0, 1, 2, 3}));
  EXPECT_FALSE(*aliveA);
  EXPECT_TRUE(*aliveB);
}

}  // namespace
}  // namespace enginetest
