#pragma once
// The device's settings store and the names of its keys.
#include "platform/local_settings.h"

namespace player_data {

// The program's store (platform::Current().settings), or one in memory where none was set up.
platform::LocalSettings& Settings();
// The values each integer key can take in play; a store is made with them.
const platform::LocalSettings::IntRanges& SettingsRanges();

namespace keys {
inline constexpr const char* SoundSettings = "SoundSettings";          // int: 0 on, 1 off
inline constexpr const char* TutorialPlayed = "TutorialPlayed";        // int: 1 once done
inline constexpr const char* SelectedSpaceship = "SelectedSpaceship";  // string: display name
inline constexpr const char* SelectedShockwave = "SelectedShockwave";  // string: display name
inline constexpr const char* RoundsPlayed = "RoundsPlayed";            // int: 1..13, then 2
inline constexpr const char* RankUp = "RankUp";                        // int: 0 same, 1 up, 2 down
inline constexpr const char* ObtainedScore = "ObtainedScore";          // float
inline constexpr const char* LevelExperience = "LevelExperience";      // float
inline constexpr const char* SlayedBirds = "SlayedBirds";              // int
inline constexpr const char* SlayedEnemies = "SlayedEnemies";          // int
inline constexpr const char* PickedPowerups = "PickedPowerups";        // int
inline constexpr const char* PickedScore = "PickedScore";              // int
// int: 1 once a run has said what the power-up slot is
inline constexpr const char* PowerUpSlotExplained = "PowerUpSlotExplained";
inline constexpr const char* RankedOpenShown = "RankedOpenShown";  // int: 1 once celebrated
}  // namespace keys

}  // namespace player_data
