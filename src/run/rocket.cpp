/*
 * Decides by tag what a shot does to the object it touches: the sound, the effect, the reward and
 * what is destroyed. Awake looks up the sound player once, and each trigger then takes at most one
 * branch. Bars and asteroids stay and cost only the shot, while a tag not listed changes nothing.
 */
#include "run/rocket.h"

#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "run/play_checks.h"
#include "run/play_enemy_flash.h"
#include "screen_base/sfx_player.h"

namespace run {

void Rocket::Awake() {
  // Null leaves hits silent, so each use below tests it.
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

// A null effect spawns nothing; tiltedBack turns the copy by -90 degrees about x.
void Rocket::Explode(engine::GameObject* effect, engine::Vec3 at, bool tiltedBack) {
  if (effect)
    world().Instantiate(*effect, at, tiltedBack ? engine::Vec3{-90, 0, 0} : engine::Vec3{});
}

void Rocket::CountSlain(const char* key) { player_data::Settings().AddInt(key, 1); }

void Rocket::OnTriggerEnter(engine::GameObject& other) {
  // Destruction waits for the end of the frame, so a target hit by two shots in one step would
  // otherwise pay and count twice.
  if (other.IsDestroyed()) return;
  engine::World& w = world();
  const std::string& tag = other.tag();
  if (tag == "Zubor") {
    if (SFXPlayerScript) SFXPlayerScript->PlayZuborRosuSFX();
    Explode(ZuborExplosion, other.Position(), true);
    w.Destroy(other);
    w.Destroy(gameObject());
  } else if (tag == "Enemy") {
    if (SFXPlayerScript) SFXPlayerScript->PlayEnemySFX();
    Explode(EnemyExplosion, other.Position(), false);
    PlayEnemyFlash::PlayEnemyAnimation();
    player_data::CoinScript::AddCoin(4);
    // The target is named as payer, not the shot, so a second payment for the same enemy is a
    // breach.
    PlayChecks::CoinsPaid(4, &other);
    CountSlain(player_data::keys::SlayedEnemies);
    w.Destroy(other);
    w.Destroy(gameObject());
  } else if (tag == "BarLeft" || tag == "BarRight" || tag == "asteroid" || tag == "SpecialBar") {
    // Placed at the shot, since the obstacle stays and its own position may be away from the
    // contact.
    Explode(RocketExplosion, gameObject().Position(), true);
    w.Destroy(gameObject());
  } else if (tag == "VerdeZubor") {
    // The green Zubor takes its whole group with it; one standing alone goes by itself.
    engine::GameObject& group = other.parent() ? *other.parent() : other;
    // A shot at another member may already have marked the group this frame; without this test its
    // effects would play twice.
    if (group.IsDestroyed()) return;
    if (SFXPlayerScript) SFXPlayerScript->PlayZuborVerdeSFX();
    Explode(ZuborVerdeExplosion, other.Position(), true);
    Explode(BarExplosion, group.Position(), true);
    w.Destroy(group);
    w.Destroy(gameObject());
  } else if (tag == "Bird") {
    if (SFXPlayerScript) SFXPlayerScript->PlayBirdSFX();
    Explode(BirdExplosion, other.Position(), true);
    PlayEnemyFlash::PlayEnemyAnimation();
    player_data::CoinScript::AddCoin(4);
    PlayChecks::CoinsPaid(4, &other);
    CountSlain(player_data::keys::SlayedBirds);
    w.Destroy(other);
    w.Destroy(gameObject());
  }
}

}  // namespace run
