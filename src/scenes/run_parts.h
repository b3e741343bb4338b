#pragma once
// Pieces the run screens share (the ranked run and the tutorial build the same ship).
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace screen_base {
class LevelLoaderScript;
class SFXPlayer;
}  // namespace screen_base

namespace scenes::parts {

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name);

engine::Collider& Filtered(engine::Collider& c, unsigned short category, unsigned short mask);

// What both runs stand on, in the order built: the camera fitted to the view's width, the
// scrolling star field, with `laneGuides` a quiet line between the lanes, the sound-effect
// player, the transition and the looped music.
struct RunStage {
  screen_base::SFXPlayer* sfx = nullptr;
  screen_base::LevelLoaderScript* loader = nullptr;
  engine::GameObject* music = nullptr;
};
RunStage BuildRunStage(engine::Scene& scene, bool laneGuides);

// A one-shot burst of particles (a template) that removes itself when its particles are gone.
struct BurstDef {
  std::string picture = "spark";
  engine::Color start = engine::Color::White();
  engine::Color end = engine::Color(1, 1, 1, 0);
  int count = 10;
  engine::Vec2 speed = {3, 8};
  engine::Vec2 size = {0.15f, 0.35f};
  engine::Vec2 life = {0.15f, 0.3f};
  engine::BlendMode blend = engine::BlendMode::Additive;
};
engine::GameObject& Burst(engine::Scene& scene, const std::string& name, const BurstDef& def);

// The bursts both runs share: a shot's hit and the ship's teleport between lanes.
engine::GameObject& RocketExplosion(engine::Scene& scene);
engine::GameObject& TeleportBurst(engine::Scene& scene);

// The flash over the view when the ship is hit: a template that plays once and removes itself.
engine::GameObject& FlashTemplate(engine::Scene& scene);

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

// A hold button of hold mode, hidden until the scheme shows it: the whole of one side of the
// screen takes the press, while only a small arrow plate is drawn, in the bottom corner under the
// lane line (on a 9:16 screen the ship's lowest edge is 138 UI units over the bottom), so nothing
// of it covers the ship in any lane. With `highlight`, a glow on the plate for the scene to show
// while the button is held.
engine::Button& HoldButton(engine::Scene& scene, engine::GameObject& canvas,
                           const std::string& name, bool left, engine::Image** highlight);
inline constexpr float kHoldPlateSize = 116;

}  // namespace scenes::parts
