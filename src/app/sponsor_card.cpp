#include "app/sponsor_card.h"

#include "backend/sdl/platform.h"
#include "engine/world.h"
#include "platform/desktop_ads.h"
#include "platform/sponsor_card.h"

namespace app {

bool SponsorCardScreen::Frame(bool draw) {
  std::optional<platform::SponsorCardView> view = ads_.ShownCard();
  if (!view) {
    if (shown_) Leave();
    return false;
  }
  if (!shown_) {
    shown_ = true;
    // Straight to the backend, so the engine's own pause (sound off) is left as it stands.
    platform_.SetPaused(true);
  }
  engine::InputState& input = world_.Input();
  // A back press on the card was meant for the card; the game's next physics step must not see it.
  input.PhysicsStepsRan();
  // The screen the frame loop gave the World: in a replay, the recorded one.
  const int w = world_.Screen().width, h = world_.Screen().height;
  if (platform::SponsorCloseRequested(input, w, h)) ads_.CloseCard();
  if (draw) {
    platform::BuildSponsorCard(*view, w, h, &list_);
    platform_.Render(list_);
  }
  return true;
}

bool SponsorCardScreen::Redraw() {
  std::optional<platform::SponsorCardView> view = ads_.ShownCard();
  if (!view) return false;
  platform::BuildSponsorCard(*view, world_.Screen().width, world_.Screen().height, &list_);
  platform_.Render(list_);
  return true;
}

void SponsorCardScreen::Leave() {
  shown_ = false;
  platform_.SetPaused(world_.Audio().paused());
}

}  // namespace app
