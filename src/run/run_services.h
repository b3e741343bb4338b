#pragma once
// What a run asks of the outside: the revive offer when the ship is hit, and the game services
// (achievements by the game's names, the best score to the leaderboard). The run names only
// these; the ads and the services implement them, so the run depends on neither.
#include <string>

namespace run {

// On the revive panel: shows the offer to watch a video for another go.
class ReviveOffer {
 public:
  virtual ~ReviveOffer() = default;
  virtual void SetRevive() = 0;
  // On screen and taking answers (not while the ship's fall comes before it).
  virtual bool Answerable() const = 0;
  // The player says no, as the offer's own skip does.
  virtual void Decline() = 0;
};

class RunServices {
 public:
  virtual ~RunServices() = default;
  virtual void UnlockAchievement(const std::string& nameOfAchievement) = 0;
  virtual void SubmitScoreToLeaderboard(int score) = 0;
  // The game's one front to the services while it lives; none in a run without them.
  static inline RunServices* current = nullptr;
};

}  // namespace run
