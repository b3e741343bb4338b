#pragma once
// Pieces the run screens share (the ranked run and the tutorial build the same ship).
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace scenes::parts {

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name);

engine::Collider& Filtered(engine::Collider& c, unsigned short category, unsigned short mask);

struct PlayerShip {
  engine::GameObject* ship = nullptr;
  engine::Animation* animation = nullptr;  // "Flip Left/Right Animation", "SpaceShipDeath(Right)"
};

// The player's ship on the lane line, tagged "SpaceShip": the standard skin, a body with its
// trigger and its solid hull, the four clips and the engine trail. The ship component of the
// screen is added by its builder.
PlayerShip BuildPlayerShip(engine::Scene& scene);

// The ship's engine flame: a particle stream below it, `y` world units under its centre.
engine::ParticleSystem& AddEngineTrail(engine::Scene& scene, engine::GameObject& ship, float y);

}  // namespace scenes::parts
