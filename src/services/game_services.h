#pragma once
// The game's one front to the game-services platform: achievements by the game's names, the
// best score to the leaderboard, and the ownership flags of skins and shockwave colours by
// display name. One instance lives for the whole game.
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/event.h"
#include "run/run_services.h"

namespace services {

struct AchievementEntry {
  std::string askedFor;    // the name the game asks for: "Rank1".."Rank10", "EasterEgg"
  std::string internalId;  // "CarrierRank", ...
  std::string platformId;  // a setting of the build
  bool unlocked = false;   // last known state
};
struct LeaderboardEntry {
  std::string internalId;
  std::string platformId;
};

// The two catalogues, built before first use.
std::vector<AchievementEntry>& Achievements();
const std::vector<LeaderboardEntry>& Leaderboards();

class GameServices final : public engine::Behaviour<GameServices>, public run::RunServices {
 public:
  static inline GameServices* instance = nullptr;

  // A second one destroys its own object; the first survives scene changes.
  void Awake() override;
  void OnDestroy() override;

  void UnlockAchievement(const std::string& nameOfAchievement) override;
  void SubmitScoreToLeaderboard(int score) override;

  static int GetSpaceShip(const std::string& SpaceShipName);
  static void SetSpaceShip(const std::string& SpaceShipName);
  static int GetShockwave(const std::string& Shockwave);
  static void SetShockwave(const std::string& Shockwave);

 private:
  void TakeKnownStates();
  platform::Subscription signedIn_;
};

}  // namespace services
