#include "services/game_services.h"

#include "engine/object.h"
#include "engine/world.h"
#include "platform/game_services.h"
#include "platform/services.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"
#include "shop/catalogue.h"

namespace services {
namespace {

platform::GameServicesPlatform* Platform() { return platform::Current().gameServices; }

}  // namespace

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

const std::vector<LeaderboardEntry>& Leaderboards() {
  static const std::vector<LeaderboardEntry> table = {
      {"HighScores", settings::kLeaderboardHighScores}};
  return table;
}

void GameServices::Awake() {
  if (instance && instance != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  current = this;
  world().DontDestroyOnLoad(gameObject());
  TakeKnownStates();
  if (auto* p = Platform())
    signedIn_ = p->OnSignedInChanged.Add([this](bool) { TakeKnownStates(); });
}

void GameServices::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (current == this) current = nullptr;
}

// The platform's list after sign-in, and the unlocks that succeeded since.
void GameServices::TakeKnownStates() {
  auto* p = Platform();
  if (!p || !p->IsSignedIn()) return;
  for (const platform::AchievementState& s : p->Achievements())
    for (AchievementEntry& e : Achievements())
      if (e.platformId == s.id && s.unlocked) e.unlocked = true;
}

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

int GameServices::GetSpaceShip(const std::string& SpaceShipName) {
  const shop::SkinEntry* skin = shop::FindSkin(SpaceShipName);
  return skin ? player_data::SyncedVariables::GetFlag(skin->key) : 0;
}

void GameServices::SetSpaceShip(const std::string& SpaceShipName) {
  const shop::SkinEntry* skin = shop::FindSkin(SpaceShipName);
  if (!skin) return;
  player_data::SyncedVariables::SetFlag(skin->key, 1);
  player_data::SyncedVariables::Save();
}

int GameServices::GetShockwave(const std::string& Shockwave) {
  const shop::ShockwaveEntry* colour = shop::FindShockwave(Shockwave);
  return colour ? player_data::SyncedVariables::GetFlag(colour->key) : 0;
}

void GameServices::SetShockwave(const std::string& Shockwave) {
  const shop::ShockwaveEntry* colour = shop::FindShockwave(Shockwave);
  if (!colour) return;
  player_data::SyncedVariables::SetFlag(colour->key, 1);
  player_data::SyncedVariables::Save();
}

}  // namespace services
