// Game controllers through the engine's input snapshot, with SDL's virtual joystick standing in
// for a real pad: plugged in after the start, its buttons and stick read as the game's keys, and
// pulled out while held it lets go.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "engine/input.h"

namespace backend_test {
namespace {

using engine::Key;

// Each test starts with one virtual pad attached after the platform opened and already polled
// once.
class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = OpenHeadless();
    ASSERT_TRUE(platform);
    Poll();
    ASSERT_EQ(platform->GamepadCount(), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // A full set of buttons and axes, so that Button and Stick can use SDL's controller enum
    // values as raw joystick indices.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The platform learns of the pad only by polling, so this must follow the attach.
    Poll();
  }
  // Also runs when an assertion cuts SetUp short, hence the checks on pad and index. The pad goes
  // before the platform, while SDL is still up.
  void TearDown() override {
    if (pad) SDL_JoystickClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    platform.reset();
  }
  void Poll() { platform->PollEvents(input); }
  // Polls exactly once per change, so a test can read the down or up edge straight after the call.
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    Poll();
  }
  void Stick(Sint16 x) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
    Poll();
  }

  LogCapture log;
  std::unique_ptr<backend::sdl::Platform> platform;
  engine::InputState input;
  // -1 here and null in pad mean there is nothing for TearDown to undo.
  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(Gamepad, ButtonsAreTheGamesKeys) {
  EXPECT_EQ(platform->GamepadCount(), 1) << "plugged in after the start";
  const struct {
    SDL_GameControllerButton button;
    Key key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::Return},       {SDL_CONTROLLER_BUTTON_B, Key::Escape},
      {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},    {SDL_CONTROLLER_BUTTON_START, Key::Pause},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down}};
  for (const auto& c : cases) {
    Button(c.button, true);
    EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GameControllerGetStringForButton(c.button);
    EXPECT_TRUE(input.GetKey(c.key));
    // Released before the next case, so that B and Back, which share Escape, each produce a press
    // of their own.
    Button(c.button, false);
    EXPECT_TRUE(input.GetKeyUp(c.key)) << SDL_GameControllerGetStringForButton(c.button);
    EXPECT_FALSE(input.GetKey(c.key));
  }
  // B is the back key as the engine's owner rules see it.
  Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(input.BackKeyDown());
  Button(SDL_CONTROLLER_BUTTON_B, false);
}

TEST_F(Gamepad, TheStickHoldsASideWellOffCentreAndLetsGoNearIt) {
  // The steps run in order on one pad, and the outcome depends on what came before: -10000 from
  // rest presses nothing, yet -12000 after -30000 still holds Left. The last step swings from
  // 20000 straight to -32768, so one poll must drop Right and press Left.
  const struct {
    Sint16 x;
    bool left, right;
  } steps[] = {{-10000, false, false},                         // a drift is not a press
               {-30000, true, false},  {-12000, true, false},  // held until near the centre
               {-4000, false, false},  {20000, false, true},  {-32768, true, false}};
  for (const auto& s : steps) {
    Stick(s.x);
    EXPECT_EQ(input.GetKey(Key::Left), s.left) << s.x;
    EXPECT_EQ(input.GetKey(Key::Right), s.right) << s.x;
  }
}

TEST_F(Gamepad, PulledOutWhileHeldItLetsGo) {
  // The button and the stick hold opposite keys at once, so the removal has to release what each
  // of them held.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Stick(-30000);
  ASSERT_TRUE(input.GetKey(Key::Right));
  ASSERT_TRUE(input.GetKey(Key::Left));
  SDL_JoystickClose(pad);
  // Cleared, as is index below, so that TearDown does not close or detach the pad a second time.
  pad = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  Poll();
  EXPECT_EQ(platform->GamepadCount(), 0);
  EXPECT_FALSE(input.GetKey(Key::Right));
  EXPECT_FALSE(input.GetKey(Key::Left));
}

}  // namespace
}  // namespace backend_test
