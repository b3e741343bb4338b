/*
 * Supplies what the ranked run adds to ShipCore: the lookup tables, the tag rules and the hooks
 * the core calls. Passing an event turns the tag of the event object into points. A harmful touch
 * with no shield goes to FatalHit, which offers a revive and stores the score, while Death settles
 * counter and rating once and starts the slow-motion exit that DeactivateSpaceshipLoadScene
 * finishes. The glide speed is Move::speed itself, which the core changes through the reference
 * from GlideSpeed.
 */
#include "run/spaceship.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/physics.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/play_checks.h"
#include "run/rank_rating.h"
#include "run/run_services.h"
#include "run/score_script.h"
#include "run/ship_core_impl.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace run {
namespace {

using player_data::Settings;
using player_data::SyncedVariables;

// Bars, red Zubors and enemies low on the screen are already behind the ship.
constexpr float kHarmlessBelow = -13.8f;

// Tested in this order: the first word found in the name decides.
constexpr std::array<std::pair<std::string_view, float>, 25> kSkinPeriodAdjustments{{
    {"Third", -0.001f},      {"Three", -0.004f},   {"Tanubo", -0.010f},   {"Smileshark", -0.005f},
    {"Rocketer", -0.008f},   {"Sad", -0.007f},     {"Ordax", -0.011f},    {"Longevive", -0.009f},
    {"Fatty", -0.006f},      {"Etanon", -0.002f},  {"Cometer", -0.003f},  {"Bombu", -0.012f},
    {"Roadster", -0.013f},   {"Villain", -0.014f}, {"Potion", -0.015f},   {"Buggy", -0.016f},
    {"Inflexible", -0.012f}, {"Badger", -0.013f},  {"Fishgard", -0.014f}, {"Demon", -0.015f},
    {"Emerald", -0.013f},    {"Station", -0.014f}, {"Sunny", -0.015f},    {"Chicken", -0.016f},
    {"Santa", -0.013f},
}};

// The bonuses run from 1 to 16 over the same names as the looks in shockwave.cpp, so a new colour
// needs a row in both. The array length is written out and must grow with the rows.
constexpr std::array<std::pair<std::string_view, float>, 16> kShockwaveBonuses{{
    {"Spicy Blue", 1},
    {"Spicy Orange", 2},
    {"Spicy Pink", 3},
    {"Spicy Yellow", 4},
    {"Full Blue", 5},
    {"Full Orange", 6},
    {"Full Pink", 7},
    {"Full Yellow", 8},
    {"Lil Blue", 9},
    {"Lil Orange", 10},
    {"Lil Pink", 11},
    {"Lil Yellow", 12},
    {"Edgy Blue", 13},
    {"Edgy Orange", 14},
    {"Edgy Pink", 15},
    {"Edgy Yellow", 16},
}};

constexpr std::array<std::pair<std::string_view, int>, 26> kEventPoints{{
    {"ZuborSpecialEventLeftRight", 3},
    {"ZuborSpecialEventRightLeft", 3},
    {"AsteroidEventLeft", 1},
    {"AsteroidEventMid", 1},
    {"AsteroidEventRight", 1},
    {"AsteroidLeftRight", 2},
    {"BarEventMid", 1},
    {"BarEventRight", 1},
    {"BarEventLeft", 1},
    {"EnemyEventBarLeft", 2},
    {"EnemyEventBarRight", 2},
    {"EnemyEventLeft", 2},
    {"EnemyEventMid", 2},
    {"EnemyEventRight", 2},
    {"SkillEventLeftMid", 3},
    {"SkillEventMidLeft", 3},
    {"SkillEventMidRight", 3},
    {"SkillEventRightMid", 3},
    {"ThreeEnemiesEvent", 1},
    {"TwoBirdsVertical", 1},
    {"ThreeBirdsEvent", 1},
    {"EnemyBarEnemyEvent", 2},
    {"ZuborBirdEvent", 1},
    {"ZuborLeftTwoEnemiesEvent", 2},
    {"ZuborRightTwoEnemiesEvent", 2},
    {"ThreeBarsSkillEvent", 2},
}};

bool IsOneOf(const std::string& tag, std::initializer_list<std::string_view> tags) {
  for (auto t : tags)
    if (tag == t) return true;
  return false;
}

}  // namespace

namespace ship_rules {

// The word may stand anywhere in the name, and table order beats position: "Santa Sad" would take
// -0.007 from "Sad", which is listed first.
float SkinPeriodAdjustment(const std::string& spaceshipName) {
  for (const auto& [word, adjustment] : kSkinPeriodAdjustments)
    if (spaceshipName.find(word) != std::string::npos) return adjustment;
  return 0;
}

float ShockwaveSpeedBonus(const std::string& shockwaveName) {
  for (const auto& [name, bonus] : kShockwaveBonuses)
    if (shockwaveName == name) return bonus;
  return 0;
}

int EventPoints(const std::string& eventName) {
  for (const auto& [name, points] : kEventPoints)
    if (eventName == name) return points;
  return 0;
}

bool IsPowerUp(const std::string& tag) {
  return IsOneOf(tag,
                 {"RocketPowerUp", "ShieldPowerUp", "ShockwavePowerUp", "ShockWaveRocketPowerUp"});
}

// Climbs to the root, so a part counts as gone once the object that holds it is destroyed, even
// with no mark of its own.
bool Gone(const engine::GameObject& o) {
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p->IsDestroyed()) return true;
  return false;
}

bool HarmfulOnOverlap(const engine::GameObject& o) {
  // At y = -13 a bar still harms, at exactly -13.8 it no longer does. The tags in the last line
  // harm at every height.
  if (IsOneOf(o.tag(), {"BarRight", "BarLeft", "Zubor", "Enemy"}))
    return o.Position().y > kHarmlessBelow;
  return IsOneOf(o.tag(), {"asteroid", "VerdeZubor", "Bird", "SpecialBar"});
}

// Both tags also harm on overlap, so one object may be reported both ways; Gone stops the second
// report once a shield has destroyed it.
bool HarmsOnContact(const engine::GameObject& o) {
  return IsOneOf(o.tag(), {"Bird", "SpecialBar"});
}

void AddToLocalCounter(const char* key, int amount) { Settings().AddInt(key, amount); }

}  // namespace ship_rules

// Compiles the core's members for this ship here, which needs the definitions from
// ship_core_impl.h and the complete Spaceship class.
template class ShipCore<Spaceship>;

float& Spaceship::GlideSpeed() { return Move::speed; }
float Spaceship::StandardGlideSpeed() { return Move::StandardSpeed; }
// The ranked run's glide builds up with its speed-ups; a shockwave ends at the built-up speed.
float Spaceship::SpeedBuildUp() { return EventSpawner::increaseSpeedPoints; }

void Spaceship::StartUp() {
  player_data::CoinScript::coin_amount = 0;
  PlayChecks::RunStarted();
}

void Spaceship::Death() {
  // One run is rated once, however many ways its end is reported.
  if (dead) return;
  Settings().SetInt(player_data::keys::RankUp, 0);
  ship_rules::AddToLocalCounter(player_data::keys::PickedScore, ScoreScript::score);
  UpdateRating(ScoreScript::score);
  player_data::SaveAndReSave(*this);
  // Sets dead, which the guard at the top tests, so the steps between run once.
  EndRun();
}

void Spaceship::DeactivateSpaceshipLoadScene() {
  // Undoes EndRun's slow motion before the next scene is asked for; 0.02 is the step that EndRun
  // scaled down.
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
  gameObject().SetActive(false);
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel("GameOver", 0);
}

void Spaceship::FatalHit() {
  OpenReviveOffer();
  auto& settings = Settings();
  // Stored at the hit itself, so it does not wait for Death. Only a higher score replaces the
  // record: equalling it triggers no further save.
  settings.SetFloat(player_data::keys::ObtainedScore, float(ScoreScript::score));
  settings.Write();
  if (ScoreScript::score > SyncedVariables::highScore) {
    SyncedVariables::highScore = ScoreScript::score;
    player_data::SaveAndReSave(*this);
  }
}

void Spaceship::Passed(engine::GameObject& scoreCollider) {
  // The points belong to the parent's tag, not the trigger's. Without a parent, or with a tag
  // outside the table, the pass adds 0.
  const int points = scoreCollider.parent() ? EventPoints(scoreCollider.parent()->tag()) : 0;
  if (dead) return;
  ScoreScript::AddScore(points);
  if (scoreCollider.parent()) PlayChecks::Scored(*scoreCollider.parent());
}

}  // namespace run
