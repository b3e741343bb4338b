/*
 * Sells half-second upgrades of one power-up's duration for coins, one row object per power-up.
 * Awake matches the object's tag against Rows to load the synced duration and its key, then
 * UpdatePowerup looks that duration up in kLadder to set the labels and the price. A press runs
 * UpgradePowerup, which spends the price UpdatePowerup left behind, writes the longer duration
 * back and calls UpdatePowerup again for the next step.
 */
#include "shop/powerup.h"

#include <array>
#include <cstdio>

#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"
#include "shop/short_of_coins.h"

namespace shop {

using player_data::SyncedVariables;

namespace {

// The prices double with each step, except the last, which is a round 50000.
constexpr std::array<Powerup::Step, 11> kLadder{{
    {5.0f, "Level: 1", "  Upgrade\nPrice: 100", 100},
    {5.5f, "Level: 2", "  Upgrade\nPrice: 200", 200},
    {6.0f, "Level: 3", "  Upgrade\nPrice: 400", 400},
    {6.5f, "Level: 4", "  Upgrade\nPrice: 800", 800},
    {7.0f, "Level: 5", "  Upgrade\nPrice: 1.6K", 1600},
    {7.5f, "Level: 6", "  Upgrade\nPrice: 3.2K", 3200},
    {8.0f, "Level: 7", "  Upgrade\nPrice: 6.4K", 6400},
    {8.5f, "Level: 8", "  Upgrade\nPrice: 12.8K", 12800},
    {9.0f, "Level: 9", "  Upgrade\nPrice: 25.6K", 25600},
    {9.5f, "Level: 10", "  Upgrade\nPrice: 50K", 50000},
    {10.0f, "Level: Max", "Fully Upgraded", 0},
}};

struct Row {
  const char* tag;
  player_data::SyncedFloat* duration;
};

// The rows hold addresses, not values, so a read or write through them reaches the live synced
// duration.
const std::array<Row, 4>& Rows() {
  static const std::array<Row, 4> rows{{
      {"RocketPowerupUpgrade", &SyncedVariables::rocketPowerupTime},
      {"ShieldPowerupUpgrade", &SyncedVariables::shieldPowerupTime},
      {"ShockwavePowerupUpgrade", &SyncedVariables::shockwavePowerupTime},
      {"ShockwaveRocketPowerupUpgrade", &SyncedVariables::shockwaveRocketPowerupTime},
  }};
  return rows;
}

player_data::SyncedFloat* DurationNamed(const std::string& name) {
  for (const Row& r : Rows())
    if (name == r.duration->key()) return r.duration;
  return nullptr;
}

}  // namespace

const Powerup::Step* Powerup::Ladder(int* count) {
  *count = static_cast<int>(kLadder.size());
  return kLadder.data();
}

void Powerup::Awake() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  maxedOut = false;
  rocketPowerupTime = SyncedVariables::rocketPowerupTime;
  shieldPowerupTime = SyncedVariables::shieldPowerupTime;
  shockwavePowerupTime = SyncedVariables::shockwavePowerupTime;
  shockwaveRocketPowerupTime = SyncedVariables::shockwaveRocketPowerupTime;
  for (const Row& r : Rows()) {
    if (gameObject().tag() != r.tag) continue;
    thisPowerup = *r.duration;
    powerupName = r.duration->key();
  }
  UpdatePowerup();
}

void Powerup::UpdatePowerup() {
  // Durations are steps of a half, exact in binary, so they compare exactly.
  for (const Step& s : kLadder) {
    if (thisPowerup != s.duration) continue;
    if (levelUpgradeText) levelUpgradeText->text = s.level;
    if (priceButtonText) priceButtonText->text = s.button;
    // A price of 0 marks the top step: price keeps its former value, and maxedOut is what stops
    // further presses.
    if (s.price > 0)
      price = s.price;
    else
      maxedOut = true;
    return;
  }
}

void Powerup::ReSave() { SyncedVariables::Save(); }

void Powerup::UpgradePowerup() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  if (maxedOut) return;
  if (SyncedVariables::CoinWallet < price) {
    SayShortOfCoins(world(), price, SyncedVariables::CoinWallet);
    return;
  }
  SyncedVariables::CoinWallet -= price;
  // Each step is bought once: two devices that buy the same step pay for it once.
  char step[16];
  // The suffix names the duration being bought: from 5.0 it is "-5.5", and the last step gives
  // "-10.0", well within 16 bytes. It has to be built while thisPowerup still holds the old
  // duration.
  std::snprintf(step, sizeof step, "-%.1f", double(thisPowerup + 0.5f));
  SyncedVariables::RecordPurchase(powerupName + step, price);
  if (player_data::SyncedFloat* duration = DurationNamed(powerupName))
    *duration = thisPowerup + 0.5f;
  thisPowerup += 0.5f;
  player_data::SaveAndReSave(*this);
  // Loads the labels and price of the new duration; without it the next press would charge the old
  // price again. Once 9.5 has become 10.0, this call sets maxedOut.
  UpdatePowerup();
}

}  // namespace shop
