// The run's hash: what a replay compares, frame by frame, with its recording.
#include <bit>

#include "app/replay.h"
#include "engine/object.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "run/event_spawner.h"
#include "run/score_script.h"
#include "run/spaceship.h"

namespace app {

void RunHash::Fold(engine::World& world) {
  Mix(static_cast<std::uint64_t>(world.Time().frameCount));
  Mix(static_cast<std::uint64_t>(world.physicsStepCount()));
  const engine::Scene* scene = world.ActiveScene();
  Mix(scene ? Checksum(scene->name()) : 0);
  Mix(static_cast<std::uint64_t>(run::ScoreScript::score));
  Mix(static_cast<std::uint64_t>(player_data::CoinScript::coin_amount));
  // The spawner counts its spawns modulo 25; a new spawner (a new run) starts again at 0.
  if (const auto* spawner = world.FindObjectOfType<run::EventSpawner>()) {
    const unsigned long id = spawner->gameObject().id();
    if (id != spawnerId_) {
      spawnerId_ = id;
      spawnerCount_ = 0;
    }
    events_ += ((spawner->counterGC - spawnerCount_) % 25 + 25) % 25;
    spawnerCount_ = spawner->counterGC;
    Mix(static_cast<std::uint64_t>(spawner->prevEvent));
  }
  Mix(static_cast<std::uint64_t>(events_));
  if (const auto* ship = world.FindObjectOfType<run::Spaceship>()) {
    const engine::Vec3 p = ship->gameObject().Position();
    Mix(std::bit_cast<std::uint32_t>(p.x) | std::uint64_t(std::bit_cast<std::uint32_t>(p.y)) << 32);
  } else {
    Mix(~0ull);
  }
  for (std::uint64_t s : world.Rng().State()) Mix(s);
}

}  // namespace app
