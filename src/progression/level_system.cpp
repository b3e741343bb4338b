#include "progression/level_system.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "progression/crate_award.h"
#include "run/run_result.h"
#include "screen_base/sfx_player.h"

namespace progression {
namespace {

using player_data::Settings;
using player_data::SyncedVariables;
namespace keys = player_data::keys;

// Below this level each level needs a little more score; from it on, a fixed amount.
constexpr int kFixedFromLevel = 30;
constexpr float kFixedDivisor = 400;

// More stored progress than a screen left early could ever hold.
constexpr float kMostStoredLevels = 1000;

// Stored progress as a number the ring can fill towards: a hand-edited or damaged value that is
// not a plausible progress would never be reached (or keep the ring levelling for hours), so it
// counts as none.
float StoredProgress() {
  const float v = Settings().GetFloat(keys::LevelExperience);
  if (std::isfinite(v) && v >= 0 && v <= kMostStoredLevels) return v;
  engine::Log("LevelExperience " + std::to_string(v) + " is not a progress; starting from 0.");
  return 0;
}

}  // namespace

void LevelSystem::Awake() {
  LevelUp = false;
  ContinueButtonPress = false;
  ratio = 12;
  xp_to_add = 0;
  levelMultiplier = 48;
  FillSpeed = 0.12f;
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  currentlevel = SyncedVariables::level;
  if (leveltext) leveltext->text = "Level\n" + std::to_string(currentlevel);
  const float runScore = static_cast<float>(run::TheRunResult(world()).score);
  if (SyncedVariables::level < kFixedFromLevel)
    xp_to_add = runScore / (levelMultiplier + ratio * static_cast<float>(currentlevel));
  else
    xp_to_add = runScore / kFixedDivisor;
  if (xp_to_add < 0) xp_to_add = 0;  // a score is never negative; a damaged one adds nothing
  currentxp = StoredProgress();
  if (circleprogress) circleprogress->fillAmount = currentxp;
  LevelUp = xp_to_add + currentxp >= 1.0f;
  if (LevelUp && Settings().GetInt(keys::RoundsPlayed) != 10) {
    if (CrateBackground) CrateBackground->gameObject().SetActive(true);
    if (ClaimButton) ClaimButton->gameObject().SetActive(false);
    if (awardbox) awardbox->SetActive(false);
    if (highscore) highscore->gameObject().SetActive(false);
    if (score) score->gameObject().SetActive(false);
    if (coinController) coinController->SetActive(true);
  }
}

// A full ring levels up whenever the target is at least full, so a target of exactly one level
// gains that level here, as the crate panel opened for it promises.
bool LevelSystem::Advance(bool normalMode) {
  if (!circleprogress) return false;
  const float fill = circleprogress->fillAmount;
  const float target = Target();
  if (fill == 1.0f && target >= 1.0f) {
    LevelUpNow(normalMode);
  } else if (fill < target) {
    circleprogress->fillAmount = fill + FillSpeed * static_cast<float>(Time().fixedDeltaTime);
  } else {
    return false;
  }
  Settings().SetFloat(keys::LevelExperience, Target());
  return true;
}

void LevelSystem::LevelUpNow(bool normalMode) {
  if (SFXPlayerScript) SFXPlayerScript->PlayLevelUpSFX();
  xp_to_add -= 1.0f - currentxp;
  circleprogress->fillAmount = 0;
  currentxp = 0;
  SyncedVariables::level = currentlevel + 1;
  if (normalMode) player_data::SaveAndReSave(*this);
  currentlevel = SyncedVariables::level;
  if (leveltext) leveltext->text = "Level\n" + std::to_string(currentlevel);
  if (levelUpParticleSystem) {
    // On the ring, wherever the layout puts it on this screen.
    engine::GameObject& burst =
        world().Instantiate(*levelUpParticleSystem, {}, {}, &circleprogress->gameObject());
    burst.transform.localPosition = {0, 0, 0};
  }
}

void LevelSystem::FixedUpdate() {
  if (!ContinueButtonPress) {
    Advance(true);
    return;
  }
  while (Advance(false)) {
  }
  ContinueButtonPress = false;
}

void LevelSystem::ReSave() { SyncedVariables::Save(); }

}  // namespace progression
