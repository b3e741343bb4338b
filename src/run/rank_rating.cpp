#include "run/rank_rating.h"

#include <algorithm>
#include <cstdint>

#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"

namespace run {

void UpdateRating(int score) {
  using player_data::SyncedVariables;
  auto& settings = player_data::Settings();
  const std::int32_t elo = SyncedVariables::EloLevel;
  // 64 bits: a huge score over a low rank must not overflow the margin.
  const std::int64_t margin = std::int64_t(score) - elo;
  float winRate = SyncedVariables::WinRate;
  // Whole hundreds of margin: a win by 150 counts as a win by 100.
  const std::int64_t hundreds = margin / 100;
  if (margin > 0)
    winRate += float(hundreds + 1);
  else if (margin == 0)
    winRate += 0.5f;
  else
    winRate -= 0.5f;
  SyncedVariables::WinRate = winRate;

  settings.SetInt(player_data::keys::RankUp, 0);
  if (winRate >= 5) {
    settings.SetInt(player_data::keys::RankUp, 1);
    // The top rank keeps its momentum: nothing to promote to.
    if (elo <= 199) {
      SyncedVariables::EloLevel = elo + 20;
      SyncedVariables::WinRate = winRate = 1;
    }
  }
  if (winRate < 0) {
    settings.SetInt(player_data::keys::RankUp, 2);
    const std::int32_t current = SyncedVariables::EloLevel;
    // Never below the first rank, even from a value off the 20-point grid.
    if (current >= 1 && current <= 200) SyncedVariables::EloLevel = std::max(0, current - 20);
    SyncedVariables::WinRate = 3;
  }
  SyncedVariables::Save();
}

}  // namespace run
