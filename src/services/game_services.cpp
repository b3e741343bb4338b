/*
 * Connects the game to the platform's achievements and leaderboard, and passes ownership questions
 * on to the shop. The achievement table is shared static data: TakeKnownStates copies the
 * platform's unlocks into it, and UnlockAchievement reads it to skip requests already fulfilled.
 * The component itself holds only the sign-in subscription.
 */
#include "services/game_services.h"

#include "engine/object.h"
#include "engine/world.h"
#include "platform/game_services.h"
#include "platform/services.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"
#include "shop/ownership.h"

namespace services {
namespace {

// Fetched anew for each use and possibly null, so every caller tests it.
platform::GameServicesPlatform* Platform() { return platform::Current().gameServices; }

}  // namespace

// Built on the first call, and returned writable because TakeKnownStates sets the unlocked flags
// in place. The flags belong to the table, so they outlast any one component.
std::vector<AchievementEntry>& Achievements() {
  static std::vector<AchievementEntry> table = {
      {"Rank1", "CarrierRank", settings::kAchievementCarrierRank},
      {"Rank2", "DistributorRank", settings::kAchievementDistributorRank},
      {"Rank3", "DefenderRank", settings::kAchievementDefenderRank},
      {"Rank4", "StuntmanRank", settings::kAchievementStuntmanRank},
      {"Rank5", "RunnerRank", settings::kAchievementRunnerRank},
      {"Rank6", "FighterRank", settings::kAchievementFighterRank},
      {"Rank7", "HunterRank", settings::kAchievementHunterRank},
      {"Rank8", "AssassinRank", settings::kAchievementAssassinRank},
      {"Rank9", "TimeTravellerRank", settings::kAchievementTimeTravellerRank},
      {"Rank10", "SupremeDiety", settings::kAchievementSupremeDiety},
      {"EasterEgg", "EasterEgg", settings::kAchievementEasterEgg},
  };
  return table;
}

// SubmitScoreToLeaderboard takes the front entry, so the table must not be empty and the score
// board must stay first.
const std::vector<LeaderboardEntry>& Leaderboards() {
  static const std::vector<LeaderboardEntry> table = {
      {"HighScores", settings::kLeaderboardHighScores}};
  return table;
}

void GameServices::Awake() {
  // A duplicate returns before it claims the pointers or subscribes, and a repeated Awake on the
  // holder itself passes.
  if (instance && instance != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  current = this;
  world().DontDestroyOnLoad(gameObject());
  // Covers a player who is signed in before the subscription below exists. The handler can ignore
  // its argument because TakeKnownStates asks for the sign-in state itself.
  TakeKnownStates();
  if (auto* p = Platform())
    signedIn_ = p->OnSignedInChanged.Add([this](bool) { TakeKnownStates(); });
}

void GameServices::OnDestroy() {
  // The comparisons matter when a duplicate is destroyed: it must not clear the pointers of the
  // surviving instance.
  if (instance == this) instance = nullptr;
  if (current == this) current = nullptr;
}

// The platform's list after sign-in, and the unlocks that succeeded since.
void GameServices::TakeKnownStates() {
  auto* p = Platform();
  if (!p || !p->IsSignedIn()) return;
  // Entries are matched by platform id and flags are only raised, so an achievement reported as
  // locked leaves an earlier true as it was.
  for (const platform::AchievementState& s : p->Achievements())
    for (AchievementEntry& e : Achievements())
      if (e.platformId == s.id && s.unlocked) e.unlocked = true;
}

// Maps the game's name to the platform's id, so "Rank3" requests kAchievementDefenderRank, and an
// unknown name does nothing. The flag is not set here but by a later TakeKnownStates, so an unlock
// that failed is requested again at the next call.
void GameServices::UnlockAchievement(const std::string& nameOfAchievement) {
  for (AchievementEntry& e : Achievements()) {
    if (e.askedFor != nameOfAchievement) continue;
    TakeKnownStates();
    if (e.unlocked) return;
    if (auto* p = Platform()) p->UnlockAchievement(e.platformId);
    return;
  }
}

void GameServices::SubmitScoreToLeaderboard(int score) {
  if (auto* p = Platform()) p->SubmitScore(Leaderboards().front().platformId, score);
}

// The flags live with the shop's catalogue; this is their front for the rest of the game.
int GameServices::GetSpaceShip(const std::string& SpaceShipName) {
  return shop::GetSpaceShip(SpaceShipName);
}

void GameServices::SetSpaceShip(const std::string& SpaceShipName) {
  shop::SetSpaceShip(SpaceShipName);
}

int GameServices::GetShockwave(const std::string& Shockwave) {
  return shop::GetShockwave(Shockwave);
}

void GameServices::SetShockwave(const std::string& Shockwave) { shop::SetShockwave(Shockwave); }

}  // namespace services
