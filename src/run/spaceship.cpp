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
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace run {
namespace {

using player_data::Settings;
using player_data::SyncedVariables;

// Bars, red Zubors and enemies low on the screen are already behind the ship.
constexpr float kHarmlessBelow = -13.8f;
constexpr engine::Vec3 kFlat{-90, 0, 0};  // effects drawn flat, turned about x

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

// An object the ship already dealt with this frame (a shield absorption, a pick-up) is on its way
// out; a second overlap or contact with it in the same step must not act again.
bool Gone(const engine::GameObject& o) {
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p->IsDestroyed()) return true;
  return false;
}

bool HarmfulOnOverlap(const engine::GameObject& o) {
  if (IsOneOf(o.tag, {"BarRight", "BarLeft", "Zubor", "Enemy"}))
    return o.Position().y > kHarmlessBelow;
  return IsOneOf(o.tag, {"asteroid", "VerdeZubor", "Bird", "SpecialBar"});
}

void AddToLocalCounter(const char* key, int amount) {
  auto& settings = Settings();
  settings.SetInt(key, settings.GetInt(key) + amount);
}

}  // namespace

float Spaceship::SkinPeriodAdjustment(const std::string& spaceshipName) {
  for (const auto& [word, adjustment] : kSkinPeriodAdjustments)
    if (spaceshipName.find(word) != std::string::npos) return adjustment;
  return 0;
}

float Spaceship::ShockwaveSpeedBonus(const std::string& shockwaveName) {
  for (const auto& [name, bonus] : kShockwaveBonuses)
    if (shockwaveName == name) return bonus;
  return 0;
}

int Spaceship::EventPoints(const std::string& eventName) {
  for (const auto& [name, points] : kEventPoints)
    if (eventName == name) return points;
  return 0;
}

void Spaceship::UpdateSpaceShipImage() {
  const std::string selected = Settings().GetString(player_data::keys::SelectedSpaceship);
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    for (const auto& picture : SpaceShips)
      if (picture == selected) sprite->picture = picture;
  SetProjectileFiringPeriod(selected);
}

void Spaceship::SetProjectileFiringPeriod(const std::string& spaceshipName) {
  ProjectileFirePeriod += SkinPeriodAdjustment(spaceshipName);
}

void Spaceship::UpdateMovementSpeed() {
  Move::speed += ShockwaveSpeedBonus(Settings().GetString(player_data::keys::SelectedShockwave));
}

engine::Routine Spaceship::Shoot() {
  while (!dead) {
    if (rocketTemplate) {
      const engine::Vec3 at = gameObject().Position();
      auto& shot = world().Instantiate(*rocketTemplate, {at.x, at.y, 0});
      if (auto* body = shot.GetComponent<engine::Rigidbody>())
        body->SetVelocity({0, projectileSpeed});
    }
    co_await engine::Wait(projectileFiringPeriod);
  }
}

void Spaceship::Fire() { StartRoutine(Shoot()); }

void Spaceship::PlayAnimationLeft() {
  if (Animation) Animation->Play("Flip Left Animation");
}

void Spaceship::PlayAnimationRight() {
  if (Animation) Animation->Play("Flip Right Animation");
}

void Spaceship::PlayPowerUpAnimation() {
  if (powerUpAnimation) powerUpAnimation->Play("PowerUpAnimation");
}

void Spaceship::ShowIndicator(int index) {
  if (PowerUpIndicator && index < int(PowerUpIndicatorList.size()))
    PowerUpIndicator->picture = PowerUpIndicatorList[size_t(index)];
}

void Spaceship::Spawn(engine::GameObject* effect, engine::Vec3 at, engine::Vec3 rotation) {
  if (effect) world().Instantiate(*effect, at, rotation);
}

void Spaceship::StopRocketPowerUp() {
  projectileFiringPeriod = ProjectileFirePeriod;
  ShowIndicator(0);
}

void Spaceship::StopShockwavePowerUp() {
  Move::speed = Move::StandardSpeed;
  UpdateMovementSpeed();
  Move::speed += EventSpawner::increaseSpeedPoints;
  shockWavePowerupEnabled = false;
  ShowIndicator(0);
}

void Spaceship::StopShockWaveRocketPowerUp() {
  spawnShockWaveRocket = false;
  ShowIndicator(0);
}

void Spaceship::StopShieldPowerUp() {
  shieldActivated = false;
  if (ShieldObject) ShieldObject->SetActive(false);
  ShowIndicator(0);
}

void Spaceship::ReactivateNearMiss() { deactivateNearMissTemporary = false; }

void Spaceship::DeathFX() {
  deadoncollider = true;
  if (SFXPlayerScript) SFXPlayerScript->PlayDeathSFX();
  if (soundTrackAudioSource) soundTrackAudioSource->Stop();
  const float x = gameObject().Position().x;
  bool left = x < 0;
  if (x == 0) left = Rng().Range(0, 2) == 0;
  if (Animation) Animation->Play(left ? "SpaceShipDeath" : "SpaceShipDeathRight");
  Spawn(FlashAnimation, {0, 0, 0});
}

void Spaceship::Death() {
  // One run is rated once, however many ways its end is reported.
  if (dead) return;
  Settings().SetInt(player_data::keys::RankUp, 0);
  AddToLocalCounter(player_data::keys::PickedScore, ScoreScript::score);
  UpdateRating(ScoreScript::score);
  player_data::SaveAndReSave(*this);
  deadoncollider = true;
  dead = true;
  if (ButtonLeft) ButtonLeft->SetActive(false);
  if (ButtonRight) ButtonRight->SetActive(false);
  Spawn(FlashAnimation, {0, 0, 0});
  Time().timeScale = 0.3;
  Time().fixedDeltaTime = 0.3 * 0.02;
  Invoke(&Spaceship::DeactivateSpaceshipLoadScene, 0.4);
}

void Spaceship::ReactivateSoundtrack() {
  if (soundTrackAudioSource) soundTrackAudioSource->Play();
  deadoncollider = false;
}

void Spaceship::DeactivateSpaceshipLoadScene() {
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
  gameObject().SetActive(false);
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel("GameOver", 0);
}

void Spaceship::ReSave() { SyncedVariables::Save(); }

void Spaceship::Start() {
  deactivateNearMissTemporary = false;
  shockWavePowerupEnabled = false;
  shieldActivated = false;
  spawnShockWaveRocket = false;
  deadoncollider = false;
  dead = false;
  projectileSpeed = 15;
  projectileFiringPeriod = 0.36f;
  ProjectileFirePeriod = 0.28f;
  player_data::CoinScript::coin_amount = 0;
  PlayChecks::RunStarted();

  UpdateSpaceShipImage();

  Move::speed = Move::StandardSpeed;
  UpdateMovementSpeed();

  if (soundTrackObject)
    soundTrackAudioSource = soundTrackObject->GetComponent<engine::AudioSource>();
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();

  StopRocketPowerUp();
  StopShockwavePowerUp();
  StopShockWaveRocketPowerUp();
  StopShieldPowerUp();

  projectileFiringPeriod = ProjectileFirePeriod;
  deadoncollider = false;
  Time().timeScale = 1;

  Animation = gameObject().GetComponent<engine::Animation>();
  if (PowerUpIndicator)
    powerUpAnimation = PowerUpIndicator->gameObject().GetComponent<engine::Animation>();

  Fire();

  rocketPowerupTime = SyncedVariables::rocketPowerupTime;
  shieldPowerupTime = SyncedVariables::shieldPowerupTime;
  shockwavePowerupTime = SyncedVariables::shockwavePowerupTime;
  shockwaveRocketPowerupTime = SyncedVariables::shockwaveRocketPowerupTime;
}

void Spaceship::FatalHit() {
  deadoncollider = true;
  if (!dead && revivePanel && !revivePanel->activeSelf()) {
    revivePanel->SetActive(true);
    if (auto* revive = revivePanel->GetComponent<ReviveOffer>()) revive->SetRevive();
  }
  auto& settings = Settings();
  settings.SetFloat(player_data::keys::ObtainedScore, float(ScoreScript::score));
  settings.Write();
  if (ScoreScript::score > SyncedVariables::highScore) {
    SyncedVariables::highScore = ScoreScript::score;
    player_data::SaveAndReSave(*this);
  }
}

void Spaceship::AbsorbByShield(engine::GameObject& other) {
  StopShieldPowerUp();
  const engine::Vec3 at = other.Position();
  const std::string tag = other.tag;
  world().Destroy(other);
  screen_base::SFXPlayer* sfx = SFXPlayerScript;
  if (IsOneOf(tag, {"BarLeft", "BarRight", "SpecialBar"})) {
    if (sfx) sfx->PlayZuborVerdeSFX();
    Spawn(BarExplosion, at, kFlat);
  } else if (tag == "Enemy") {
    if (sfx) sfx->PlayEnemySFX();
    Spawn(EnemyExplosion, at);
  } else if (tag == "asteroid") {
    if (sfx) sfx->PlayZuborVerdeSFX();
    Spawn(EnemyExplosion, at);
  } else if (tag == "Bird") {
    if (sfx) sfx->PlayBirdSFX();
    Spawn(EnemyExplosion, at);
  } else if (tag == "VerdeZubor") {
    if (sfx) sfx->PlayZuborVerdeSFX();
    Spawn(ZuborVerdeExplosion, at, kFlat);
  } else if (tag == "Zubor") {
    if (sfx) sfx->PlayZuborRosuSFX();
    Spawn(ZuborExplosion, at, kFlat);
  }
  if (ShieldObject) ShieldObject->SetActive(false);
  shieldActivated = false;
  deactivateNearMissTemporary = true;
  Invoke(&Spaceship::ReactivateNearMiss, 1.0);
}

void Spaceship::PickUp(engine::GameObject& powerUp) {
  AddToLocalCounter(player_data::keys::PickedPowerups, 1);
  if (SFXPlayerScript) SFXPlayerScript->PlayPowerupReceivedSFX();
  const std::string& tag = powerUp.tag;
  if (tag == "RocketPowerUp") {
    projectileFiringPeriod = 0.18f;
    ShowIndicator(1);
    Invoke(&Spaceship::PlayPowerUpAnimation, rocketPowerupTime - 1.0);
    Invoke(&Spaceship::StopRocketPowerUp, rocketPowerupTime);
  } else if (tag == "ShockwavePowerUp") {
    Move::speed = 200;
    shockWavePowerupEnabled = true;
    ShowIndicator(3);
    Invoke(&Spaceship::PlayPowerUpAnimation, shockwavePowerupTime - 1.0);
    Invoke(&Spaceship::StopShockwavePowerUp, shockwavePowerupTime);
  } else if (tag == "ShockWaveRocketPowerUp") {
    spawnShockWaveRocket = true;
    const float y = gameObject().Position().y;
    const float lanes[] = {-5, 5, 0};
    for (float x : lanes) Spawn(TeleportParticleSystemViolet, {x, y, 0});
    if (rocketPref)
      for (float x : lanes) {
        auto& rocket = world().Instantiate(*rocketPref, {x, y, 0});
        if (auto* body = rocket.GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 15});
      }
    ShowIndicator(4);
    Invoke(&Spaceship::PlayPowerUpAnimation, shockwaveRocketPowerupTime - 1.0);
    Invoke(&Spaceship::StopShockWaveRocketPowerUp, shockwaveRocketPowerupTime);
  } else if (tag == "ShieldPowerUp") {
    shieldActivated = true;
    if (ShieldObject) ShieldObject->SetActive(true);
    ShowIndicator(2);
    Invoke(&Spaceship::PlayPowerUpAnimation, shieldPowerupTime - 1.0);
    Invoke(&Spaceship::StopShieldPowerUp, shieldPowerupTime);
  }
  world().Destroy(powerUp);
}

void Spaceship::OnTriggerEnter(engine::GameObject& other) {
  if (Gone(other)) return;
  if (other.tag == "ChristmasCandy") {
    other.SetActive(false);
    if (SFXPlayerScript) SFXPlayerScript->PlayPowerupReceivedSFX();
    SyncedVariables::ChristmasQuest += 1;
    player_data::SaveAndReSave(*this);
  } else if (HarmfulOnOverlap(other)) {
    if (shieldActivated)
      AbsorbByShield(other);
    else
      FatalHit();
  } else if (IsOneOf(other.tag, {"RocketPowerUp", "ShieldPowerUp", "ShockwavePowerUp",
                                 "ShockWaveRocketPowerUp"})) {
    PickUp(other);
  } else if (other.tag == "ScoreCollider") {
    const int points = other.parent() ? EventPoints(other.parent()->tag) : 0;
    if (dead) return;
    ScoreScript::AddScore(points);
    if (other.parent()) PlayChecks::Scored(*other.parent());
  }
}

void Spaceship::OnCollisionEnter(engine::GameObject& other) {
  if (Gone(other)) return;
  if (!IsOneOf(other.tag, {"Bird", "SpecialBar"})) return;
  if (shieldActivated) {
    world().Destroy(other);
    if (ShieldObject) ShieldObject->SetActive(false);
    shieldActivated = false;
    player_data::CoinScript::AddCoin(1);
    PlayChecks::CoinsPaid(1, &other);
    deactivateNearMissTemporary = true;
    Invoke(&Spaceship::ReactivateNearMiss, 1.0);
  } else {
    FatalHit();
  }
}

}  // namespace run
