// Lane input on its own: the swipe detector and the choice of control scheme.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input.h"
#include "player_data/synced_variables.h"
#include "run/movement_controller.h"
#include "run/swipe_manager.h"
#include "support/game_fixture.h"

namespace run {
namespace {

using engine::InputState;
using engine::Key;
using engine::Vec2;

// The scene holds just the detector. Results are read from the swipe flags in Shared(), with no
// translator or ship there to act on them.
class SwipeDetection : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("Swipes", [this](engine::Scene& scene) {
      detector = &scene.Create("SwipeManager").AddComponent<SwipeManager>();
    });
    world_->LoadScene("Swipes");
    Frames(1);
  }
  // Opens the input frame, lets `f` post its events, then steps the world once, so a test controls
  // exactly which frame an event belongs to.
  void Frame(const std::function<void(InputState&)>& f) {
    world_->Input().BeginFrame();
    f(world_->Input());
    world_->Step(kFrame);
  }
  bool Left() { return Shared().swipeLeft; }
  bool Right() { return Shared().swipeRight; }

  SwipeManager* detector = nullptr;
};

// The length test is strict and uses both axes: {6, 8} is exactly 10 long and gives nothing, while
// {-7.1, 7.1} is about 10.04 and swipes. The direction comes from the sign of x alone, even on a
// steep drag such as {-0.5, -30}, and an x of 0 counts as right.
TEST_F(SwipeDetection, ASwipeIsADragLongerThanTenPixels) {
  struct Case {
    Vec2 delta;
    bool left, right;
  };
  const Case cases[] = {
      {{10, 0}, false, false},     {{-10, 0}, false, false},     {{6, 8}, false, false},
      {{10.01f, 0}, false, true},  {{-10.01f, 0}, true, false},  {{0, 10.01f}, false, true},
      {{0, -10.01f}, false, true}, {{-7.1f, 7.1f}, true, false}, {{-0.5f, -30}, true, false},
  };
  const Vec2 from{540, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta.x << ", " << c.delta.y);
    Frame([&](InputState& in) { in.PointerPressed(from); });
    EXPECT_TRUE(detector->isDraging);
    EXPECT_EQ(detector->startTouch, from);
    // The swipe is due in the frame of the move, while the button is still down, not at the
    // release.
    Frame([&](InputState& in) { in.SetPointer(from + c.delta); });
    EXPECT_EQ(Left(), c.left);
    EXPECT_EQ(Right(), c.right);
    Frame([&](InputState& in) { in.PointerReleased(from + c.delta); });
    EXPECT_FALSE(Left() || Right()) << "a swipe lasts one frame";
    EXPECT_FALSE(detector->isDraging);
  }
}

// A swipe ends the drag and puts startTouch back to zero while the finger is still down. The next
// move, to {200, 100}, is far more than ten pixels from that zero point, so a detector that went
// on measuring would swipe again.
TEST_F(SwipeDetection, OneTouchGivesOneSwipeUntilANewTouch) {
  auto touch = [&](Vec2 at, engine::TouchPhase phase) {
    Frame([&](InputState& in) { in.TouchEvent(1, at, phase); });
    return Right();
  };
  EXPECT_FALSE(touch({100, 100}, engine::TouchPhase::Began));
  EXPECT_TRUE(detector->isDraging);
  EXPECT_EQ(detector->startTouch, (Vec2{100, 100}));
  EXPECT_FALSE(touch({105, 100}, engine::TouchPhase::Moved));
  EXPECT_EQ(detector->swipeDelta, (Vec2{5, 0}));
  EXPECT_TRUE(touch({120, 100}, engine::TouchPhase::Moved));
  EXPECT_FALSE(detector->isDraging);
  EXPECT_EQ(detector->startTouch, (Vec2{0, 0}));
  EXPECT_FALSE(touch({200, 100}, engine::TouchPhase::Moved)) << "the same touch swipes once";
  EXPECT_FALSE(touch({200, 100}, engine::TouchPhase::Ended));
  EXPECT_FALSE(touch({300, 100}, engine::TouchPhase::Began));
  EXPECT_TRUE(touch({330, 100}, engine::TouchPhase::Moved));
}

TEST_F(SwipeDetection, ADesktopKeyPressIsASwipeForThatFrame) {
  struct Case {
    Key key;
    bool left;
  };
  for (const Case c :
       {Case{Key::Left, true}, Case{Key::A, true}, Case{Key::Right, false}, Case{Key::D, false}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    Frame([&](InputState& in) { in.KeyPressed(c.key); });
    EXPECT_EQ(Left(), c.left);
    EXPECT_EQ(Right(), !c.left);
    Frames(1);  // still held: no second swipe
    EXPECT_FALSE(Left() || Right());
    Frame([&](InputState& in) { in.KeyReleased(c.key); });
    EXPECT_FALSE(Left() || Right());
  }
  Frame([](InputState& in) { in.KeyPressed(Key::W); });
  EXPECT_FALSE(Left() || Right());
}

using ControlScheme = testsupport::GameTest;

TEST_F(ControlScheme, HoldModeShowsTheButtonsAndHidesTheSwipeObjects) {
  for (int preference : {0, 1, 2}) {
    SCOPED_TRACE(preference);
    // Each preference gets a fresh world, so what the round before showed or hid cannot decide
    // this one. The preference is set before the scene loads because the controller picks the
    // scheme as it starts.
    TearDown();
    SetUp();
    player_data::SyncedVariables::MovementPreference = preference;
    engine::GameObject *left = nullptr, *right = nullptr, *swipes = nullptr, *moves = nullptr;
    world_->RegisterScene("Scheme", [&](engine::Scene& scene) {
      left = &scene.Create("ButtonLeft");
      right = &scene.Create("ButtonRight");
      // The buttons start hidden and the swipe objects start active, so hold mode has to change
      // all four, and the other two preferences must leave them as built.
      left->SetActive(false);
      right->SetActive(false);
      swipes = &scene.Create("SwipeManager");
      moves = &scene.Create("MoveManager");
      auto& scheme = scene.Create("MovementController").AddComponent<MovementController>();
      scheme.leftButton = left;
      scheme.rightButton = right;
      scheme.SwipeManager = swipes;
      scheme.MoveManager = moves;
    });
    world_->LoadScene("Scheme");
    Frames(1);
    const bool hold = preference == 1;
    EXPECT_EQ(left->activeSelf(), hold);
    EXPECT_EQ(right->activeSelf(), hold);
    EXPECT_EQ(swipes->activeSelf(), !hold);
    EXPECT_EQ(moves->activeSelf(), !hold);
  }
}

}  // namespace
}  // namespace run
