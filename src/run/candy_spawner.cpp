/*
 * Picks candy delays from the active scene's name at start; each timer then drops one copy from
 * the spawner's height.
 */
#include "run/candy_spawner.h"

#include <string>

#include "engine/physics.h"
#include "engine/world.h"
#include "player_data/synced_variables.h"

namespace run {

void CandySpawner::Start() {
  // Checked only here, so candies already scheduled still fall.
  if (player_data::SyncedVariables::ChristmasQuest > 19) return;
  const engine::Scene* active = world().ActiveScene();
  const std::string scene = active ? active->name() : std::string();
  if (scene == "CareerMode") {
    spawnTime = Rng().Range(20, 40);
    Invoke(&CandySpawner::SpawnCandy, spawnTime);
  } else if (scene == "Game") {
    spawnTime = Rng().Range(10, 40);
    Invoke(&CandySpawner::SpawnCandy, spawnTime);
    // Starts above 40, so this candy comes after the first.
    spawnTime = Rng().Range(45, 80);
    Invoke(&CandySpawner::SpawnCandy, spawnTime);
  }
}

void CandySpawner::SpawnCandy() {
  if (!candy) return;
  // The upper bound is exclusive: 0, 1 or 2 gives x = -5, 0 or 5.
  const float x = -5.f + 5.f * Rng().Range(0, 3);
  engine::GameObject& copy = world().Instantiate(*candy, {x, gameObject().Position().y, 0});
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->SetVelocity({0, -20});
}

}  // namespace run
