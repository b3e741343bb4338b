/*
 * Takes a ship from its reset to its end, as templates that each ship completes through hooks on
 * Self. Start resets the flags, works out firing period and glide speed, and launches the firing
 * loop. After that the two contact handlers sort what the ship meets: a shield absorbs one harmful
 * object or FatalHit runs, and a power-up changes the state and schedules the Stop method that
 * changes it back. ProjectileFirePeriod is the skin's own period, projectileFiringPeriod the one
 * in use.
 */
#pragma once
// The definitions of ShipCore, included by the one file of each ship that instantiates it.
#include "engine/physics.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "run/run_services.h"
#include "run/ship_core.h"
#include "screen_base/sfx_player.h"
#include "shop/shockwave_cards.h"
#include "shop/skin_cards.h"

namespace run {

template <class Self>
void ShipCore<Self>::UpdateSpaceShipImage() {
  // With no picture of that name the sprite keeps its own, but the firing period still follows the
  // selected skin.
  const std::string selected = shop::SelectedSpaceship();  // only an owned ship flies
  if (auto* sprite = this->gameObject().template GetComponent<engine::SpriteRenderer>())
    for (const auto& picture : SpaceShips)
      if (picture == selected) sprite->picture = picture;
  SetProjectileFiringPeriod(selected);
}

template <class Self>
void ShipCore<Self>::SetProjectileFiringPeriod(const std::string& spaceshipName) {
  // Adds to the current value, so Start puts 0.28 back first; a second call without that would
  // count the skin twice. An adjustment of -0.012 gives a shot every 0.268 s.
  ProjectileFirePeriod += SkinPeriodAdjustment(spaceshipName);
}

template <class Self>
void ShipCore<Self>::UpdateMovementSpeed() {
  // Adds to whatever the speed is, so both callers set the standard glide first; otherwise bonuses
  // would pile up.
  Self::GlideSpeed() += ShockwaveSpeedBonus(shop::SelectedShockwave());
}

template <class Self>
engine::Routine ShipCore<Self>::Shoot() {
  // The period is read anew for each wait, so a rocket power-up picked up mid-wait shows from the
  // next wait on. Without a template the loop keeps waiting and fires nothing.
  while (!dead) {
    if (rocketTemplate) {
      const engine::Vec3 at = this->gameObject().Position();
      auto& shot = this->world().Instantiate(*rocketTemplate, {at.x, at.y, 0});
      if (auto* body = shot.template GetComponent<engine::Rigidbody>())
        body->SetVelocity({0, projectileSpeed});
    }
    co_await engine::Wait(projectileFiringPeriod);
  }
}

template <class Self>
void ShipCore<Self>::Fire() {
  this->StartRoutine(Shoot());
}

template <class Self>
void ShipCore<Self>::PlayAnimationLeft() {
  if (Animation) Animation->Play("Flip Left Animation");
}

template <class Self>
void ShipCore<Self>::PlayAnimationRight() {
  if (Animation) Animation->Play("Flip Right Animation");
}

template <class Self>
void ShipCore<Self>::PlayPowerUpAnimation() {
  if (powerUpAnimation) powerUpAnimation->Play("PowerUpAnimation");
}

template <class Self>
void ShipCore<Self>::ShowIndicator(int index) {
  // An index past the end leaves the old picture in place: with four pictures, index 4 changes
  // nothing.
  if (PowerUpIndicator && index < int(PowerUpIndicatorList.size()))
    PowerUpIndicator->picture = PowerUpIndicatorList[size_t(index)];
}

template <class Self>
void ShipCore<Self>::Spawn(engine::GameObject* effect, engine::Vec3 at, engine::Vec3 rotation) {
  if (effect) this->world().Instantiate(*effect, at, rotation);
}

template <class Self>
void ShipCore<Self>::StopRocketPowerUp() {
  projectileFiringPeriod = ProjectileFirePeriod;
  ShowIndicator(0);
}

template <class Self>
void ShipCore<Self>::StopShockwavePowerUp() {
  // Rebuilds the speed from the standard value because the pick-up overwrote it with 200. With a
  // bonus of 7 and a build-up of 10 the ship ends at standard plus 17.
  Self::GlideSpeed() = Self::StandardGlideSpeed();
  UpdateMovementSpeed();
  Self::GlideSpeed() += Self::SpeedBuildUp();
  shockWavePowerupEnabled = false;
  ShowIndicator(0);
}

template <class Self>
void ShipCore<Self>::StopShockWaveRocketPowerUp() {
  spawnShockWaveRocket = false;
  ShowIndicator(0);
}

template <class Self>
void ShipCore<Self>::StopShieldPowerUp() {
  shieldActivated = false;
  if (ShieldObject) ShieldObject->SetActive(false);
  ShowIndicator(0);
}

template <class Self>
void ShipCore<Self>::ReactivateNearMiss() {
  deactivateNearMissTemporary = false;
}

template <class Self>
void ShipCore<Self>::DeathFX() {
  deadoncollider = true;
  if (SFXPlayerScript) SFXPlayerScript->PlayDeathSFX();
  if (soundTrackAudioSource) soundTrackAudioSource->Stop();
  const float x = this->gameObject().Position().x;
  // The side of the screen picks the animation: x = -5 plays SpaceShipDeath, x = 5
  // SpaceShipDeathRight. At exactly 0 a random draw decides.
  bool left = x < 0;
  if (x == 0) left = this->Rng().Range(0, 2) == 0;
  if (Animation) Animation->Play(left ? "SpaceShipDeath" : "SpaceShipDeathRight");
  Spawn(FlashAnimation, {0, 0, 0});
}

template <class Self>
void ShipCore<Self>::ReactivateSoundtrack() {
  if (soundTrackAudioSource) soundTrackAudioSource->Play();
  deadoncollider = false;
}

template <class Self>
void ShipCore<Self>::ReSave() {
  player_data::SyncedVariables::Save();
}

template <class Self>
void ShipCore<Self>::EndRun() {
  deadoncollider = true;
  dead = true;
  if (ButtonLeft) ButtonLeft->SetActive(false);
  if (ButtonRight) ButtonRight->SetActive(false);
  Spawn(FlashAnimation, {0, 0, 0});
  this->Time().timeScale = 0.3;
  // The fixed step shrinks with the time scale: 0.006 s of scaled time at 0.3 speed is still 0.02
  // s of real time, so physics keeps its real rate.
  this->Time().fixedDeltaTime = 0.3 * 0.02;
  // At this time scale the 0.4 s last about 1.33 s on the clock (0.4 / 0.3).
  this->Invoke(&Self::DeactivateSpaceshipLoadScene, 0.4);
}

template <class Self>
void ShipCore<Self>::Start() {
  deactivateNearMissTemporary = false;
  shockWavePowerupEnabled = false;
  shieldActivated = false;
  spawnShockWaveRocket = false;
  deadoncollider = false;
  dead = false;
  projectileSpeed = 15;
  projectileFiringPeriod = 0.36f;
  ProjectileFirePeriod = 0.28f;
  if (soundTrackObject)
    soundTrackAudioSource = soundTrackObject->template GetComponent<engine::AudioSource>();
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->template GetComponent<screen_base::SFXPlayer>();
  self().StartUp();

  UpdateSpaceShipImage();

  Self::GlideSpeed() = Self::StandardGlideSpeed();
  UpdateMovementSpeed();

  // Nothing is active yet; the Stop methods serve as resets for the flags, the shield object and
  // the indicator. StopRocketPowerUp copies the skin's period, so it has to come after
  // UpdateSpaceShipImage.
  StopRocketPowerUp();
  StopShockwavePowerUp();
  StopShockWaveRocketPowerUp();
  StopShieldPowerUp();

  projectileFiringPeriod = ProjectileFirePeriod;
  deadoncollider = false;
  this->Time().timeScale = 1;

  Animation = this->gameObject().template GetComponent<engine::Animation>();
  if (PowerUpIndicator)
    powerUpAnimation = PowerUpIndicator->gameObject().template GetComponent<engine::Animation>();

  Fire();

  using player_data::SyncedVariables;
  rocketPowerupTime = SyncedVariables::rocketPowerupTime;
  shieldPowerupTime = SyncedVariables::shieldPowerupTime;
  shockwavePowerupTime = SyncedVariables::shockwavePowerupTime;
  shockwaveRocketPowerupTime = SyncedVariables::shockwaveRocketPowerupTime;
}

template <class Self>
void ShipCore<Self>::OpenReviveOffer() {
  // Raised even when no panel opens, so near misses stop paying from the hit on. The activeSelf
  // test keeps a second hit from calling SetRevive on an open offer.
  deadoncollider = true;
  if (!dead && revivePanel && !revivePanel->activeSelf()) {
    revivePanel->SetActive(true);
    if (auto* revive = revivePanel->template GetComponent<ReviveOffer>()) revive->SetRevive();
  }
}

template <class Self>
void ShipCore<Self>::AbsorbByShield(engine::GameObject& other) {
  StopShieldPowerUp();
  // Position and tag are copied before Destroy because the choice of effect below still needs
  // them.
  const engine::Vec3 at = other.Position();
  const std::string tag = other.tag();
  this->world().Destroy(other);
  screen_base::SFXPlayer* sfx = SFXPlayerScript;
  constexpr engine::Vec3 kFlat{-90, 0, 0};  // effects drawn flat, turned about x
  // The branches cover each tag that HarmfulOnOverlap accepts; a tag added there but not here
  // would use up the shield with no sound or explosion.
  if (tag == "BarLeft" || tag == "BarRight" || tag == "SpecialBar") {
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
  // For one second a close pass earns nothing, because the near-miss sensor reads this flag when
  // the ship leaves a strip.
  deactivateNearMissTemporary = true;
  this->Invoke(&ShipCore::ReactivateNearMiss, 1.0);
}

// Each branch applies its effect at once and schedules two calls: the indicator's animation one
// second before the end, and the Stop method at the end. With a time of 5 s they come after 4 s
// and 5 s.
template <class Self>
void ShipCore<Self>::PickUp(engine::GameObject& powerUp) {
  ship_rules::AddToLocalCounter(player_data::keys::PickedPowerups, 1);
  if (SFXPlayerScript) SFXPlayerScript->PlayPowerupReceivedSFX();
  const std::string& tag = powerUp.tag();
  if (tag == "RocketPowerUp") {
    projectileFiringPeriod = 0.18f;
    ShowIndicator(1);
    this->Invoke(&ShipCore::PlayPowerUpAnimation, rocketPowerupTime - 1.0);
    this->Invoke(&ShipCore::StopRocketPowerUp, rocketPowerupTime);
  } else if (tag == "ShockwavePowerUp") {
    Self::GlideSpeed() = 200;
    shockWavePowerupEnabled = true;
    ShowIndicator(3);
    this->Invoke(&ShipCore::PlayPowerUpAnimation, shockwavePowerupTime - 1.0);
    this->Invoke(&ShipCore::StopShockwavePowerUp, shockwavePowerupTime);
  } else if (tag == "ShockWaveRocketPowerUp") {
    spawnShockWaveRocket = true;
    const float y = this->gameObject().Position().y;
    const float lanes[] = {-5, 5, 0};
    for (float x : lanes) Spawn(TeleportParticleSystemViolet, {x, y, 0});
    if (rocketPref)
      for (float x : lanes) {
        auto& rocket = this->world().Instantiate(*rocketPref, {x, y, 0});
        if (auto* body = rocket.template GetComponent<engine::Rigidbody>())
          body->SetVelocity({0, 15});
      }
    ShowIndicator(4);
    this->Invoke(&ShipCore::PlayPowerUpAnimation, shockwaveRocketPowerupTime - 1.0);
    this->Invoke(&ShipCore::StopShockWaveRocketPowerUp, shockwaveRocketPowerupTime);
  } else if (tag == "ShieldPowerUp") {
    shieldActivated = true;
    if (ShieldObject) ShieldObject->SetActive(true);
    ShowIndicator(2);
    this->Invoke(&ShipCore::PlayPowerUpAnimation, shieldPowerupTime - 1.0);
    this->Invoke(&ShipCore::StopShieldPowerUp, shieldPowerupTime);
  }
  this->world().Destroy(powerUp);
}

template <class Self>
void ShipCore<Self>::OnTriggerEnter(engine::GameObject& other) {
  // AbsorbByShield drops the shield, so a second report of the same object would otherwise find
  // none and count as a fatal hit.
  if (ship_rules::Gone(other)) return;
  if (other.CompareTag("ChristmasCandy")) {
    other.SetActive(false);
    if (SFXPlayerScript) SFXPlayerScript->PlayPowerupReceivedSFX();
    player_data::SyncedVariables::ChristmasQuest += 1;
    player_data::SaveAndReSave(*this);
    return;
  }
  // The ship's own hook comes before the common tests; returning true keeps harm, power-ups and
  // scoring from seeing the object.
  if (self().OtherTrigger(other)) return;
  if (ship_rules::HarmfulOnOverlap(other)) {
    if (shieldActivated)
      AbsorbByShield(other);
    else
      self().FatalHit();
  } else if (ship_rules::IsPowerUp(other.tag())) {
    PickUp(other);
  } else if (other.CompareTag("ScoreCollider")) {
    self().Passed(other);
  }
}

template <class Self>
void ShipCore<Self>::OnCollisionEnter(engine::GameObject& other) {
  if (ship_rules::Gone(other)) return;
  if (!ship_rules::HarmsOnContact(other)) return;
  // Unlike AbsorbByShield, breaking the shield by contact pays one coin and spawns no explosion;
  // the one-second near-miss pause is the same.
  if (shieldActivated) {
    this->world().Destroy(other);
    if (ShieldObject) ShieldObject->SetActive(false);
    shieldActivated = false;
    player_data::CoinScript::AddCoin(1);
    PlayChecks::CoinsPaid(1, &other);
    deactivateNearMissTemporary = true;
    this->Invoke(&ShipCore::ReactivateNearMiss, 1.0);
  } else {
    self().FatalHit();
  }
}

}  // namespace run
