// A run played with a game controller alone, through the SDL backend (SDL's virtual joystick
// stands in for a pad): from the start menu into a ranked run, the d-pad moving the ship, Start
// pausing and B going back. Headless; with ORBELIA_TEST_WINDOW set it opens a real window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backend/sdl/platform.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using player_data::SyncedVariables;

class GamepadRun : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    backend::sdl::Options o;
    o.headless = std::getenv("ORBELIA_TEST_WINDOW") == nullptr;
    std::string why;
    sdl_ = backend::sdl::Platform::Open(o, &why);
    ASSERT_TRUE(sdl_) << why;
    world_->SetRenderPort(sdl_.get());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index_);
    SyncedVariables::CareerLevel = 5;
    player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
    scenes::RegisterAll(*world_);
  }
  void TearDown() override {
    world_->SetRenderPort(&render_);
    if (pad_) SDL_JoystickClose(pad_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    world_.reset();
    sdl_.reset();
    SyncedVariables::CareerLevel = 0;
    GameTest::TearDown();
  }
  // Frames as the program runs them: the backend's events, then a step, then the picture.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      sdl_->PollEvents(world_->Input());
      world_->Screen() = {sdl_->PixelWidth(), sdl_->PixelHeight()};
      world_->Step(kFrame);
      sdl_->Present();
    }
  }
  void Hold(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
    Run(1);
  }
  void Tap(SDL_GameControllerButton b) {
    Hold(b, true);
    Hold(b, false);
    Run(2);
  }
  std::string Focused() const {
    engine::Button* b = world_->Ui().Focused();
    return b ? b->gameObject().name : "";
  }
  std::unique_ptr<backend::sdl::Platform> sdl_;
  int index_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadRun, APadAloneStartsARunSteersPausesAndLeaves) {
  world_->LoadScene("StartMenu");
  Run(90);
  for (int i = 0; i < 10 && Focused() != "RankedButton"; ++i) Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(Focused(), "RankedButton");
  Tap(SDL_CONTROLLER_BUTTON_A);
  Run(150);  // the transition, the load, the slow start
  ASSERT_EQ(Active(), "Game");

  engine::GameObject* ship = world_->FindWithTag("SpaceShip");
  ASSERT_NE(ship, nullptr);
  // Swipe mode: a press of a side is a swipe that way.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Run(30);
  EXPECT_NEAR(ship->transform.localPosition.x, -5.f, 0.01f);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Run(10);
  EXPECT_NEAR(ship->transform.localPosition.x, 0.f, 0.01f) << "and a swipe back is the middle";

  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world_->Time().timeScale, 0.0) << "Start pauses";
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  if (const char* shot = std::getenv("ORBELIA_TEST_SCREENSHOT")) sdl_->CapturePng(shot);
  Tap(SDL_CONTROLLER_BUTTON_B);
  Run(5);
  EXPECT_TRUE(Shown("TapToContinue")) << "the back key pauses a run first";
}

}  // namespace
