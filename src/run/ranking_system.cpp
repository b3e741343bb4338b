#include "run/ranking_system.h"

#include "engine/world.h"
#include "player_data/synced_variables.h"
#include "run/run_services.h"

namespace run {
namespace {

struct BadgeRow {
  float width, height;
};

// By rank; the badges are drawn at different proportions.
constexpr BadgeRow kBadges[] = {
    {165.341f, 425.4f},  {165.341f, 425.4f}, {175.8f, 396.518f}, {275.625f, 420.f},
    {275.4563f, 398.4f}, {530.65f, 476.8f},  {707.7f, 478.23f},  {557.67f, 557.67f},
    {577.3f, 577.3f},    {533.93f, 533.9f},  {500.f, 500.f},
};
constexpr int kTopRank = 10;
constexpr int kPointsPerRank = 20;

}  // namespace

engine::Vec2 RankingSystem::BadgeSize(int rank) {
  const BadgeRow& row = kBadges[rank < 0 ? 0 : rank > kTopRank ? kTopRank : rank];
  return {row.width, row.height};
}

void RankingSystem::Start() {
  EloLevel = float(player_data::SyncedVariables::EloLevel);
  // Only the exact rank values match, and every value from the top rank up; anything off the
  // grid keeps the first rank's look and unlocks nothing.
  int matched = -1;
  if (EloLevel >= float(kTopRank * kPointsPerRank)) {
    matched = kTopRank;
  } else {
    for (int rank = 0; rank < kTopRank; ++rank)
      if (EloLevel == float(rank * kPointsPerRank)) matched = rank;
  }
  if (matched >= 0) {
    rankindex = matched;
    width = kBadges[matched].width;
    height = kBadges[matched].height;
    // Asked every time: an unlock that failed offline gets another chance.
    if (matched > 0)
      if (auto* services = RunServices::current)
        services->UnlockAchievement("Rank" + std::to_string(matched));
  }
  if (!RankImage) return;
  if (rankindex >= 0 && size_t(rankindex) < ranks.size())
    RankImage->picture = ranks[size_t(rankindex)];
  if (auto* rect = RankImage->gameObject().GetComponent<engine::RectTransform>())
    rect->sizeDelta = {width, height};
}

}  // namespace run
