/*
 * Builds the pieces a run's scene is assembled from: the stage with camera, sky, sound and loader,
 * the player's ship, the effect templates and the two hold buttons. Each builder creates its
 * objects in the given scene and returns references or pointers to them, for the caller to wire
 * up. The effects are made as templates to be copied, and they remove themselves when done.
 * Drawing order is shared across the builders by sorting number: sky -10, guides -9, trail 4, ship
 * 5, bursts 8, flash 20.
 */
#include "scenes/run_parts.h"

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/flash_limit.h"
#include "run/scroll_background.h"
#include "scenes/game_layout.h"
#include "scenes/kit.h"
#include "scenes/scenes.h"
#include "shell/camera_controller.h"
#include "shell/game_scaler.h"
#include "shell/random_soundtrack.h"
#include "shop/catalogue.h"

namespace scenes::parts {

namespace L = layout;
using engine::AnimProperty;
using engine::Color;

// Makes an empty clip for the caller to fill with tracks. A track's first argument names the child
// it moves, and "" means the object that carries the animation, so renaming a child breaks its
// track.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  return clip;
}

// Sets what the collider is and what it may touch, then returns the same collider so that the call
// can be chained.
engine::Collider& Filtered(engine::Collider& c, unsigned short category, unsigned short mask) {
  c.categoryBits = category;
  c.maskBits = mask;
  return c;
}

namespace {

// A run is steered with the lane keys: a focus brought from the menus by the keyboard would ring
// the pause button all run long. Up or Down brings it back (onto the pause panel, say).
class FocusOffInRuns final : public engine::Behaviour<FocusOffInRuns> {
 public:
  void Start() override { world().Ui().HideFocus(); }
};

}  // namespace

RunStage BuildRunStage(engine::Scene& scene, bool laneGuides) {
  engine::GameObject& camObj = scene.Create("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.transform.localPosition = {0, 0, -10};
  auto& cam = camObj.AddComponent<engine::Camera>();
  cam.backgroundColor = Color(0.02f, 0.02f, 0.06f, 1);
  camObj.AddComponent<shell::CameraController>().sceneWidth = L::kViewWidth;

  auto& stars = kit::MakeSprite(scene, "Background", "starfield", {0, 0, 5}, {18, 36}, -10);
  stars.gameObject().AddComponent<shell::GameScalerStatic>();
  stars.gameObject().AddComponent<run::ScrollBackground>().speed = 0.08f;

  // The guides stand between the lanes (at -5, 0 and +5), over the sky and under everything
  // else, tall enough for any window.
  constexpr float kLaneGuideWidth = 0.12f, kLaneGuideAlpha = 0.3f;
  if (laneGuides) {
    // Each guide is halfway between two lane centres: (-5 + 0) / 2 = -2.5 and (0 + 5) / 2 = 2.5.
    for (float x : {-2.5f, 2.5f}) {
      auto& guide = kit::MakeSprite(scene, "LaneGuide", "", {x, 0, 4}, {kLaneGuideWidth, 400}, -9);
      guide.color = Color(0.7f, 0.8f, 1, kLaneGuideAlpha);
    }
  }

  camObj.AddComponent<FocusOffInRuns>();

  RunStage stage;
  stage.sfx = &MakeSfxPlayer(scene);
  stage.loader = &MakeLevelLoader(scene);

  engine::GameObject& music = scene.Create("Music");
  auto& source = music.AddComponent<engine::AudioSource>();
  source.volume = 0.45f;
  source.loop = true;
  // The source gets no track here, only its volume and looping; the list of soundtracks goes to
  // the component beside it.
  music.AddComponent<shell::RandomSoundtrack>().gameSoundtracks = {"soundtrack_1", "soundtrack_2",
                                                                   "soundtrack_3"};
  stage.music = &music;
  return stage;
}

// Makes a one-shot effect: with the steady rate at 0, the particles come solely from the single
// burst of `def.count` at time 0. Looping must stay off, because the object is destroyed when its
// system stops, and a looping one would not stop by itself.
engine::GameObject& Burst(engine::Scene& scene, const std::string& name, const BurstDef& def) {
  engine::GameObject& o = scene.CreateTemplate(name);
  auto& p = o.AddComponent<engine::ParticleSystem>();
  p.picture = def.picture;
  p.loop = false;
  p.duration = 0.1f;
  p.emissionRate = 0;
  p.bursts = {{0, def.count}};
  p.startColor = def.start;
  p.endColor = def.end;
  p.startSpeed = def.speed;
  p.startSize = def.size;
  p.endSizeScale = 0.3f;
  p.startLifetime = def.life;
  p.drag = 2.5f;
  p.blend = def.blend;
  p.sortingOrder = 8;
  p.stopAction = engine::ParticleStopAction::Destroy;
  return o;
}

engine::GameObject& RocketExplosion(engine::Scene& scene) {
  BurstDef def;
  def.start = Color::Rgba255(255, 220, 160);
  def.end = Color(1, 0.5f, 0.2f, 0);
  engine::GameObject& o = Burst(scene, "RocketExplosion", def);
  // Marks this as a local flash; the white flash template leaves the setting at its default.
  o.AddComponent<run::FlashLimit>().fullScreen = false;
  return o;
}

engine::GameObject& TeleportBurst(engine::Scene& scene) {
  BurstDef def;
  def.picture = "teleport";
  def.start = Color::Rgba255(190, 110, 255);
  def.end = Color(0.5f, 0.3f, 1, 0);
  def.count = 18;
  def.speed = {2, 7};
  def.size = {0.6f, 1.4f};
  def.life = {0.25f, 0.45f};
  return Burst(scene, "TeleportParticleSystemViolet", def);
}

engine::GameObject& FlashTemplate(engine::Scene& scene) {
  engine::GameObject& flash = scene.CreateTemplate("FlashAnimation");
  // The child's name must match the "Sprite" track below, which drives its alpha from 0.85 to 0.
  auto& sprite = kit::MakeSprite(scene, "Sprite", "flash", {0, 0, -1}, {24, 48}, 20, &flash);
  sprite.color = Color(1, 1, 1, 0.8f);
  auto clip = Clip("Flash");
  clip->Add("Sprite", AnimProperty::Alpha, {{0, 0.85f}, {0.45f, 0}});
  auto& anim = flash.AddComponent<engine::Animation>();
  anim.AddClip(clip);
  anim.defaultClip = "Flash";
  anim.playAutomatically = true;
  anim.useUnscaledTime = true;  // a crash slows the game down; the flash keeps its pace
  // Slightly longer than the 0.45 s fade, so the object goes after the sprite has become
  // invisible.
  flash.AddComponent<kit::DestroyAfter>().seconds = 0.5f;
  flash.AddComponent<run::FlashLimit>();
  return flash;
}

// Builds the ship at its resting height with the default skin, two colliders, four clips and an
// engine trail. The clips start and end on the root object itself, so the sprite, the colliders
// and the trail move together.
PlayerShip BuildPlayerShip(engine::Scene& scene) {
  engine::GameObject& ship = scene.Create("SpaceShip");
  ship.SetTag("SpaceShip");
  ship.transform.localPosition = {0, L::kShipY, 0};
  auto& sprite = ship.AddComponent<engine::SpriteRenderer>();
  sprite.picture = shop::kDefaultSkin;
  sprite.size = {3.4f, 3.4f};
  sprite.sortingOrder = 5;
  ship.AddComponent<engine::Rigidbody>();
  auto& body = ship.AddComponent<engine::BoxCollider>();
  body.size = {L::kShipColliderW, L::kShipColliderH};
  // Two boxes of the same size do different jobs: this trigger reports overlaps without pushing,
  // while the second is solid. Each has its own mask, so a change to what the ship touches must go
  // to the right one.
  body.isTrigger = true;
  Filtered(body, L::kCatShip, L::kMaskShip);
  auto& solid = ship.AddComponent<engine::BoxCollider>();
  solid.size = {L::kShipColliderW, L::kShipColliderH};
  Filtered(solid, L::kCatShip, L::kMaskShipSolid);

  // A flip is a barrel roll (a turn about y narrows the sprite by its cosine); the fall spins and
  // drops, and keeps the scale, so a revived ship comes back whole.
  auto& anim = ship.AddComponent<engine::Animation>();
  // A full turn ends facing as it began, so nothing has to be reset after a flip. At 60 degrees
  // the 3.4 wide sprite looks 1.7 wide.
  auto left = Clip("Flip Left Animation");
  left->Add("", AnimProperty::RotationY, {{0, 0}, {0.32f, -360}});
  auto right = Clip("Flip Right Animation");
  right->Add("", AnimProperty::RotationY, {{0, 0}, {0.32f, 360}});
  auto death = Clip("SpaceShipDeath");
  death->Add("", AnimProperty::RotationZ, {{0, 0}, {1.2f, 420}});
  // The height track holds absolute values, so it must start at the same `kShipY` the ship was
  // placed at, or the ship would jump as the fall begins. X has no track, so the ship drops in the
  // lane it is in.
  death->Add("", AnimProperty::PositionY, {{0, L::kShipY}, {1.2f, L::kShipY - 7}});
  auto deathRight = Clip("SpaceShipDeathRight");
  deathRight->Add("", AnimProperty::RotationZ, {{0, 0}, {1.2f, -420}});
  deathRight->Add("", AnimProperty::PositionY, {{0, L::kShipY}, {1.2f, L::kShipY - 7}});
  for (auto& c : {left, right, death, deathRight}) anim.AddClip(c);

  // The sprite reaches 1.7 below the ship's centre, so at -1.4 the trail starts just inside its
  // tail.
  AddEngineTrail(scene, ship, -1.4f);
  return {&ship, &anim};
}

// Attaches an endless stream to `ship` as a child, so it follows the ship's moves and turns. It
// points down at -90 degrees and sorts one below the player's sprite, which hides its root.
engine::ParticleSystem& AddEngineTrail(engine::Scene& scene, engine::GameObject& ship, float y) {
  engine::GameObject& trailObj = scene.Create("EngineTrail", &ship);
  trailObj.transform.localPosition = {0, y, 0};
  auto& trail = trailObj.AddComponent<engine::ParticleSystem>();
  trail.emissionRate = 70;
  trail.startLifetime = {0.25f, 0.45f};
  trail.startSpeed = {6, 9};
  trail.startSize = {0.35f, 0.6f};
  trail.endSizeScale = 0.2f;
  trail.startColor = Color(0.45f, 0.85f, 1, 0.9f);
  trail.endColor = Color(1, 0.45f, 0.9f, 0);
  trail.direction = -90;
  trail.spread = 12;
  trail.shapeRadius = 0.15f;
  trail.sortingOrder = 4;
  return trail;
}

// Makes one half of the canvas a press area with a picture in its lower corner. `highlight` is
// optional: when given, it receives the image of a glow that starts hidden, and when null no glow
// is built.
engine::Button& HoldButton(engine::Scene& scene, engine::GameObject& canvas,
                           const std::string& name, bool left, engine::Image** highlight) {
  engine::GameObject& o = scene.Create(name, &canvas);
  auto& rect = o.AddComponent<engine::RectTransform>();
  // The anchors span 0 to 0.5 or 0.5 to 1 across and the full height. With no extra size the two
  // halves meet at the middle without gap or overlap, whatever the canvas size.
  rect.anchorMin = {left ? 0.f : 0.5f, 0};
  rect.anchorMax = {left ? 0.5f : 1.f, 1};
  rect.sizeDelta = {0, 0};
  kit::AddImage(o, "", Color(0, 0, 0, 0), true);  // the side's press area, not drawn
  auto& button = o.AddComponent<engine::Button>();
  // The plate is a child of the press area, so it shows and hides with it; the sideways offset
  // changes sign to mirror the 14 unit margin.
  engine::GameObject& plate = kit::UiElement(
      scene, "Plate", o, left ? engine::Anchor::BottomLeft : engine::Anchor::BottomRight,
      {left ? 14.f : -14.f, 14}, {kHoldPlateSize, kHoldPlateSize});
  kit::AddImage(plate, left ? "hold_left" : "hold_right", Color(1, 1, 1, 0.85f));
  if (highlight) {
    engine::GameObject& h =
        kit::UiElement(scene, "Highlight", plate, engine::Anchor::Stretch, {0, 0}, {0, 0});
    *highlight = &kit::AddImage(h, "hold_highlight", Color(0.6f, 0.9f, 1, 0.9f));
    h.SetActive(false);
  }
  // Returned hidden, so the caller has to activate the button's object before it can be pressed.
  o.SetActive(false);
  return button;
}

}  // namespace scenes::parts
