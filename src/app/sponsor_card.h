#pragma once
// The frame loop's side of a rewarded video. While the ads provider shows its sponsor card the
// game is suspended, as a phone suspends an app under a full-screen ad: the World is not stepped,
// audio is paused, and the loop draws the card instead and hands it the player's close.
#include "engine/draw_list.h"

namespace backend::sdl {
class Platform;
}
namespace engine {
class World;
}
namespace platform {
class DesktopAds;
}

namespace app {

class SponsorCardScreen {
 public:
  SponsorCardScreen(backend::sdl::Platform& platform, platform::DesktopAds& ads,
                    engine::World& world)
      : platform_(platform), ads_(ads), world_(world) {}

  // Call once per frame after the events were polled. True when a card is up: the World must not
  // be stepped, and the card was drawn if `draw` (the caller presents). Restores the game's audio
  // when the card has gone.
  bool Frame(bool draw = true);
  // Draws the card up now again, touching nothing else; false when none is up.
  bool Redraw();

 private:
  void Leave();

  backend::sdl::Platform& platform_;
  platform::DesktopAds& ads_;
  engine::World& world_;
  engine::DrawList list_;
  bool shown_ = false;
};

}  // namespace app
