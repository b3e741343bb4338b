#include "player_data/local_settings.h"

#include <memory>

#include "engine/log.h"
#include "platform/services.h"

namespace player_data {

platform::LocalSettings& Settings() {
  if (platform::LocalSettings* s = platform::Current().settings) return *s;
  static std::unique_ptr<platform::LocalSettings> memory;
  if (!memory) {
    engine::Log("settings: no device storage set up; keeping them in memory only");
    memory = std::make_unique<platform::LocalSettings>("", SettingsRanges());
  }
  return *memory;
}

const platform::LocalSettings::IntRanges& SettingsRanges() {
  // The counters of play, far from the integer's limits, so that no sum of them nears those;
  // adding to one stops at its top. (Switches such as "SoundSettings" have no range: the screens
  // that read them ignore a value they do not know.)
  constexpr int kCount = 1'000'000'000;
  static const platform::LocalSettings::IntRanges ranges = {
      {keys::RoundsPlayed, {0, 13}},      {keys::SlayedBirds, {0, kCount}},
      {keys::SlayedEnemies, {0, kCount}}, {keys::PickedPowerups, {0, kCount}},
      {keys::PickedScore, {0, kCount}},
  };
  return ranges;
}

}  // namespace player_data
