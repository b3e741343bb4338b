#include "run/power_up_collison_script.h"

#include <string_view>

#include "engine/physics.h"

namespace run {

namespace {
// What a power-up may pass through without jumping: the ship and its sensor, the removers, the
// scoring triggers and the projectiles.
bool PassesThrough(std::string_view tag) {
  return tag == "SpaceShip" || tag == "BulletShredder" || tag == "NearMiss" ||
         tag == "ScoreCollider" || tag == "rocket";
}
}  // namespace

void PowerUpCollisonScript::OnTriggerEnter(engine::GameObject& other) {
  if (PassesThrough(other.tag())) return;
  SetVelocity(60);
  Invoke(&PowerUpCollisonScript::ResetVelocity, 0.15);
}

void PowerUpCollisonScript::ResetVelocity() { SetVelocity(-20); }

void PowerUpCollisonScript::SetVelocity(float y) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity({0, y});
}

}  // namespace run
