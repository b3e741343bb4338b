/*
 * Decides once, as the menu wakes, whether the ranked button gets its celebration, and then swells
 * its scale frame by frame in unscaled time until the pulse is over.
 */
#include "shell/ranked_opening.h"

#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "shell/start_menu_settings.h"

namespace shell {

void RankedOpening::Awake() {
  if (Note) Note->SetActive(false);
  platform::LocalSettings& settings = player_data::Settings();
  if (player_data::SyncedVariables::CareerLevel < StartMenuSettings::kRankedCareerLevel ||
      settings.GetInt(player_data::keys::RankedOpenShown) == 1)
    return;
  // Stored before the first pulse, so leaving the menu halfway does not bring the celebration
  // back.
  settings.SetInt(player_data::keys::RankedOpenShown, 1);
  celebrating_ = true;
  if (Note) Note->SetActive(true);
  if (Hidden) Hidden->SetActive(false);
}

void RankedOpening::Update() {
  if (!celebrating_ || !RankButton) return;
  elapsed_ += Time().unscaledDeltaTime;
  // Three swells of the button, then it rests at its size; the note stays while the menu does.
  float s = 1;
  if (elapsed_ < kPulseSeconds) {
    const double phase = elapsed_ / kPulseSeconds * 3;
    // The fraction of the phase runs each swell from 0 to 1. At 2 seconds the phase is 1.5, the
    // sine is 1 and the scale peaks at 1.09.
    s = 1 + 0.09f * static_cast<float>(std::sin(std::numbers::pi * (phase - std::floor(phase))));
  } else {
    celebrating_ = false;
  }
  RankButton->transform.localScale = {s, s, 1};
}

}  // namespace shell
