/*
 * Runs the sponsor card's countdown, decides when its reward is due and lays out its frame. Once a
 * card is open the caller polls for completion with later times, and closing makes a last check,
 * so the reward is signalled once whichever comes first. Drawing works from a snapshot of that
 * state and shares the close box with the hit test, so the visible control and the area that
 * reacts agree.
 */
#include "platform/sponsor_card.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SponsorCard::Open(double now, std::string message) {
  if (showing_) return;
  showing_ = true;
  // Cleared here and not in Close, so RewardEarned() still answers after the card is hidden.
  earned_ = false;
  openedAt_ = now;
  message_ = std::move(message);
}

double SponsorCard::SecondsLeft(double now) const {
  if (!showing_ || earned_) return 0;
  return std::max(0.0, EndTime() - now);
}

bool SponsorCard::CompleteIfDue(double now) {
  // The end itself counts: opened at 10 with 5 seconds, 14.9 gives false and 15 gives true.
  if (!showing_ || earned_ || now < EndTime()) return false;
  earned_ = true;
  return true;
}

bool SponsorCard::Close(double now) {
  if (!showing_) return false;
  // Has to run before showing_ is cleared, as a hidden card never completes.
  const bool completedNow = CompleteIfDue(now);
  showing_ = false;
  return completedNow;
}

std::string SponsorMessage(unsigned long shownCount) {
  static const char* const kLines[] = {
      "Orbelia \u2014 thanks for supporting the game",
      "Orbelia \u2014 made by a small crew, kept free by players like you",
      "Orbelia \u2014 every card you watch keeps the lanes open",
  };
  return kLines[shownCount % std::size(kLines)];
}

// Sizes follow the shorter side: at 1080 by 1920 the side is 129.6 and the margin 32.4, so x is
// 918. Below 200 pixels the minimum of 24 takes over.
PixelBox SponsorCloseBox(int viewWidth, int viewHeight) {
  const float w = static_cast<float>(viewWidth), h = static_cast<float>(viewHeight);
  // Big enough for a thumb on a phone, clear of the rounded corners.
  const float side = std::max(24.f, std::min(w, h) * 0.12f);
  const float margin = std::min(w, h) * 0.03f;
  return {w - margin - side, margin, side, side};
}

bool HitsSponsorClose(engine::Vec2 pointer, int viewWidth, int viewHeight) {
  const PixelBox box = SponsorCloseBox(viewWidth, viewHeight);
  const float y = static_cast<float>(viewHeight) - pointer.y;  // to y down
  return pointer.x >= box.x && pointer.x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
}

bool SponsorCloseRequested(engine::InputState& input, const void* card, int viewWidth,
                           int viewHeight) {
  if (input.TakeBackKey(card)) return true;
  if (input.GetMouseButtonUp(0) && HitsSponsorClose(input.mousePosition(), viewWidth, viewHeight))
    return true;
  // Every ended touch is tested, so a second finger can close the card while the first is still
  // down.
  for (const engine::Touch& t : input.touches())
    if (t.phase == engine::TouchPhase::Ended && HitsSponsorClose(t.position, viewWidth, viewHeight))
      return true;
  return false;
}

namespace {

void Box(engine::DrawList* out, float x, float y, float w, float h, engine::Color color,
         const std::string& picture = "") {
  const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  out->AddQuad(picture, engine::BlendMode::Alpha, corners, color);
}

}  // namespace

void BuildSponsorCard(const SponsorCardView& view, int viewWidth, int viewHeight,
                      engine::DrawList* out) {
  const float w = static_cast<float>(viewWidth), h = static_cast<float>(viewHeight);
  // The height limits the unit in a wide window: 1920 by 1080 gives 607.5 / 1080 = 0.5625.
  const float unit =
      std::min(w, h / 16.f * 9.f) / 1080.f;  // UI units of a 1080-wide portrait screen
  out->Clear();
  out->clearColor = engine::Color::Rgba255(8, 10, 24);
  Box(out, 0, 0, w, h, engine::Color::Rgba255(8, 10, 24));
  // The game's own sky, dimmed, and its ship above a band for the sponsor's line.
  Box(out, 0, 0, w, h, engine::Color(0.55f, 0.55f, 0.7f, 1), "starfield");
  const float ship = 300 * unit;
  Box(out, (w - ship) / 2, h * 0.36f - ship - 40 * unit, ship, ship, engine::Color::White(),
      "Default");
  Box(out, 0, h * 0.36f, w, h * 0.22f, engine::Color::Rgba255(28, 34, 72, 225));

  engine::TextStyle title;
  title.size = 64 * unit;
  title.bold = true;
  title.color = engine::Color::White();
  title.align = engine::TextAlign::Center;
  out->AddText(view.message, title, w * 0.08f, h * 0.36f, w * 0.84f, h * 0.22f);

  engine::TextStyle small;
  small.size = 48 * unit;
  small.color = engine::Color::Rgba255(190, 200, 255);
  small.align = engine::TextAlign::Center;
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time is left.
  const std::string status =
      view.rewardEarned
          ? "Reward earned \u2014 close to go on"
          : "Your reward in " + std::to_string(static_cast<int>(std::ceil(view.secondsLeft)));
  out->AddText(status, small, w * 0.08f, h * 0.62f, w * 0.84f, h * 0.08f);

  const PixelBox close = SponsorCloseBox(viewWidth, viewHeight);
  Box(out, close.x, close.y, close.w, close.h, engine::Color::Rgba255(255, 255, 255, 60));
  engine::TextStyle cross;
  cross.size = close.h * 0.7f;
  cross.bold = true;
  cross.color = engine::Color::White();
  cross.align = engine::TextAlign::Center;
  cross.wrap = false;
  out->AddText("\u00d7", cross, close.x, close.y, close.w, close.h);
}

}  // namespace platform
