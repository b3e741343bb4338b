/*
 * Flies the tutorial ship: Start prepares its state and launches the firing routine, which runs
 * until the ship dies. Both touch callbacks lead to Death, and the dead flag lets only the first
 * harmful one through. Death slows time for the crash and schedules the final step, which restores
 * time, records the step to resume and reloads the scene.
 */
#include "tutorial/tutorial_spaceship.h"

#include <string_view>

#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "screen_base/sfx_player.h"
#include "tutorial/tutorial_manager.h"

namespace tutorial {
namespace {

// Bars, red Zubors and enemies this low are already behind the ship.
constexpr float kHarmlessBelow = -13.8f;

// Compares whole tags with case, so "asteroid" and "Bird" must be spelled exactly as listed.
bool IsOneOf(const std::string& tag, std::initializer_list<std::string_view> tags) {
  for (auto t : tags)
    if (tag == t) return true;
  return false;
}

// The first group harms only above the limit: an Enemy at y -13 crashes the ship, one at -14 does
// not. The second group harms at any height, and other tags never do.
bool HarmfulOnOverlap(const engine::GameObject& o) {
  if (IsOneOf(o.tag(), {"BarRight", "BarLeft", "Zubor", "Enemy"}))
    return o.Position().y > kHarmlessBelow;
  return IsOneOf(o.tag(), {"asteroid", "VerdeZubor", "Bird", "SpecialBar"});
}

}  // namespace

void TutorialSpaceship::Start() {
  deadoncollider = false;
  dead = false;
  projectileSpeed = 15;
  ProjectileFirePeriod = 0.28f;
  if (soundTrackObject)
    soundTrackAudioSource = soundTrackObject->GetComponent<engine::AudioSource>();
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  projectileFiringPeriod = ProjectileFirePeriod;
  Time().timeScale = 1;
  Animation = gameObject().GetComponent<engine::Animation>();
  // Comes last because the routine depends on the dead flag and firing period set above.
  Fire();
}

engine::Routine TutorialSpaceship::Shoot() {
  // Checked again after each wait, so a ship that dies between shots fires no more.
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

void TutorialSpaceship::Fire() { StartRoutine(Shoot()); }

void TutorialSpaceship::PlayAnimationLeft() {
  if (Animation) Animation->Play("Flip Left Animation");
}

void TutorialSpaceship::PlayAnimationRight() {
  if (Animation) Animation->Play("Flip Right Animation");
}

void TutorialSpaceship::OnTriggerEnter(engine::GameObject& other) {
  if (HarmfulOnOverlap(other) && !dead) Death();
}

void TutorialSpaceship::OnCollisionEnter(engine::GameObject& other) {
  // Both tags also harm on overlap, so either callback may report the hit first.
  if (!IsOneOf(other.tag(), {"Bird", "SpecialBar"})) return;
  deadoncollider = true;
  if (!dead) Death();
}

void TutorialSpaceship::Death() {
  player_data::CoinScript::coin_amount = 0;
  deadoncollider = true;
  if (SFXPlayerScript) SFXPlayerScript->PlayDeathSFX();
  if (soundTrackAudioSource) soundTrackAudioSource->Stop();
  dead = true;
  if (ButtonLeft) ButtonLeft->SetActive(false);
  if (ButtonRight) ButtonRight->SetActive(false);
  const float x = gameObject().Position().x;
  bool left = x < 0;
  // Exactly in the middle neither side is nearer, so a random draw picks the fall.
  if (x == 0) left = Rng().Range(0, 2) == 0;
  if (Animation) Animation->Play(left ? "SpaceShipDeath" : "SpaceShipDeathRight");
  if (FlashAnimation) world().Instantiate(*FlashAnimation, {0, 0, 0});
  if (auto* effect = gameObject().GetComponentInChildren<engine::ParticleSystem>())
    effect->gameObject().SetActive(false);
  Time().timeScale = 0.3;
  // Shrinks the physics step with time: 0.006 game seconds at 0.3 speed is still 0.02 real
  // seconds, so the slow motion stays smooth.
  Time().fixedDeltaTime = 0.3 * 0.02;
  Invoke(&TutorialSpaceship::DeactivateSpaceshipLoadScene, 0.4);
}

void TutorialSpaceship::DeactivateSpaceshipLoadScene() {
  Time().timeScale = 1;
  // Start resets only the time scale, so the normal physics step has to be put back here.
  Time().fixedDeltaTime = 0.02;
  gameObject().SetActive(false);
  // The step that failed comes again; the notice outlives the reload, so the player knows why.
  if (auto* manager = world().FindObjectOfType<TutorialManager>())
    TutorialManager::retryStep = manager->step() <= 2 ? manager->step() : 0;
  world().ShowNotice("You were hit: try that step again", 3.0);
  // Comes after retryStep is set, because the reloaded scene's manager reads it in Start. Step 3
  // was stored as 0, so a crash after the last step starts from the beginning.
  world().LoadScene("Tutorial", engine::LoadType::AtOnceReplace);
}

}  // namespace tutorial
