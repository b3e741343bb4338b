#pragma once
// The desktop's rewarded video: the game's own full-screen sponsor card with a countdown and a
// close control. The state machine is fed times on the provider's clock, so it runs the same in
// tests as in play; the drawing and the hit test take the viewport size and nothing else.
#include <string>

#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/math.h"

namespace platform {

class SponsorCard {
 public:
  explicit SponsorCard(double countdownSeconds = 5) : countdown_(countdownSeconds) {}

  // Ignored while a card is already shown.
  void Open(double now, std::string message);
  bool Showing() const { return showing_; }
  // The countdown left at `now`, 0 once it has run out or when no card is shown.
  double SecondsLeft(double now) const;
  // When the countdown runs out (provider clock); only meaningful while showing.
  double EndTime() const { return openedAt_ + countdown_; }
  // True exactly once per card: the first call at or after the end of its countdown. The reward
  // is earned then.
  bool CompleteIfDue(double now);
  bool RewardEarned() const { return earned_; }
  // Hides the card. True when this very call saw the countdown run out, so the reward is due
  // before the close.
  bool Close(double now);
  const std::string& message() const { return message_; }
  double countdownSeconds() const { return countdown_; }

 private:
  double countdown_;
  double openedAt_ = 0;
  bool showing_ = false;
  bool earned_ = false;
  std::string message_;
};

// What the program needs to draw one frame of the card.
struct SponsorCardView {
  std::string message;
  double secondsLeft = 0;
  bool rewardEarned = false;
};

// The rotating line of thanks on the card.
std::string SponsorMessage(unsigned long shownCount);

// The close control, top-right corner, in viewport pixels with the origin top-left, y down.
struct PixelBox {
  float x = 0, y = 0, w = 0, h = 0;
};
PixelBox SponsorCloseBox(int viewWidth, int viewHeight);
// `pointer` in viewport pixels, origin bottom-left, y up (as the input reports it).
bool HitsSponsorClose(engine::Vec2 pointer, int viewWidth, int viewHeight);
// The back key, taken by the card (`card`, its holder on top), or a click or tap released on the
// close control. Acting on the release leaves nothing held for the game when it resumes.
bool SponsorCloseRequested(engine::InputState& input, const void* card, int viewWidth,
                           int viewHeight);

// The card: a dark full screen, the message, the countdown (or the reward line) and the close
// control.
void BuildSponsorCard(const SponsorCardView& view, int viewWidth, int viewHeight,
                      engine::DrawList* out);

}  // namespace platform
