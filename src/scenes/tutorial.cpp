// The guided tutorial run: scene "Tutorial".
//
// World (units of a view 18 across, the ranked run's lines from game_layout.h): the fitted camera,
// the scrolling star field, the ship on its lane line with the lane markers under it, the spawner
// above the tallest view, the event remover below it and the projectile remover at the top edge.
// UI (1080 x 1920 canvas): the instruction panel at the top, the hold buttons in the bottom corners
// (hold mode only), and the transition fade over everything.
//
// Each event is bars across the two lanes to avoid: shots stop on bars, so the player has to move,
// and no coin or score can be earned. Only one trigger of each event, the pass marker at its root,
// meets the remover, so each event advances the script exactly once.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "run/bullet_shredder.h"
#include "run/movement_controller.h"
#include "run/rocket.h"
#include "run/swipe_manager.h"
#include "scenes/game_layout.h"
#include "scenes/kit.h"
#include "scenes/run_parts.h"
#include "scenes/scenes.h"
#include "scenes/tutorial.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "shop/catalogue.h"
#include "tutorial/tutorial_event_shredder.h"
#include "tutorial/tutorial_event_spawner.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_move.h"
#include "tutorial/tutorial_player_controller.h"
#include "tutorial/tutorial_spaceship.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
namespace L = layout;

using parts::Clip;

// A bar from `left` to `right` (world x), tagged as the ranked bars are.
void Bar(engine::Scene& scene, GameObject& root, const char* tag, float left, float right) {
  constexpr float kBarHeight = 1.2f;
  GameObject& bar = scene.Create(tag, &root);
  bar.SetTag(tag);
  bar.transform.localPosition = {(left + right) / 2, 0, 0};
  auto& sprite = bar.AddComponent<engine::SpriteRenderer>();
  sprite.picture = "bar";
  sprite.size = {right - left, kBarHeight * 1.6f};
  sprite.sortingOrder = 1;
  auto& box = bar.AddComponent<engine::BoxCollider>();
  box.size = {right - left, kBarHeight};
  box.isTrigger = true;
  // The ship and its shots meet the bar; the remover does not.
  parts::Filtered(box, L::kCatEvent, L::kCatShip | L::kCatShot);
}

// Event `index` of the tutorial: 0 leaves the left lane free, 1 the middle, 2 the right.
GameObject& TutorialEvent(engine::Scene& scene, int index) {
  constexpr float kEdge = 9.5f, kInner = 2.5f;
  GameObject& root = scene.CreateTemplate(std::string(kTutorialEventNames[index]));
  root.SetTag(kTutorialEventNames[index]);
  root.AddComponent<engine::Rigidbody>();
  if (index == 0) Bar(scene, root, "BarRight", -kInner, kEdge);
  if (index == 1) {
    Bar(scene, root, "BarLeft", -kEdge, -kInner);
    Bar(scene, root, "BarRight", kInner, kEdge);
  }
  if (index == 2) Bar(scene, root, "BarLeft", -kEdge, kInner);
  GameObject& marker = scene.Create("PassMarker", &root);
  auto& box = marker.AddComponent<engine::BoxCollider>();
  box.size = {19, 1};
  box.isTrigger = true;
  parts::Filtered(box, L::kCatEvent, L::kCatRemover);
  return root;
}

// A pulsing ring on the lane line, marking the lane to swipe to.
GameObject& LaneMarker(engine::Scene& scene, const std::string& name, float x) {
  auto& ring = kit::MakeSprite(scene, name, "ring", {x, L::kShipY, 1}, {4.4f, 4.4f}, 3);
  ring.color = Color::Rgba255(120, 230, 255, 200);
  auto pulse = Clip("Pulse");
  pulse->wrap = engine::WrapMode::Loop;
  pulse->Add("", AnimProperty::Alpha, {{0, 0.35f}, {0.5f, 0.9f}, {1, 0.35f}});
  auto& anim = ring.gameObject().AddComponent<engine::Animation>();
  anim.AddClip(pulse);
  anim.defaultClip = "Pulse";
  anim.playAutomatically = true;
  return ring.gameObject();
}

// The shot of the tutorial's ship: it stops on bars and earns nothing.
GameObject& BuildProjectile(engine::Scene& scene, screen_base::SFXPlayer& sfx,
                            GameObject& rocketExplosion) {
  GameObject& projectile = scene.CreateTemplate("Projectile");
  projectile.SetTag("rocket");
  kit::MakeSprite(scene, "Sprite", "projectile", {0, 0, 0}, {0.7f, 1.4f}, 4, &projectile);
  projectile.AddComponent<engine::Rigidbody>();
  auto& c = projectile.AddComponent<engine::CircleCollider>();
  c.radius = 0.3f;
  c.isTrigger = true;
  parts::Filtered(c, L::kCatShot, L::kMaskShot);
  auto& r = projectile.AddComponent<run::Rocket>();
  r.SFXPlayer = &sfx.gameObject();
  r.RocketExplosion = &rocketExplosion;
  return projectile;
}

// The lane markers on the lane line, the left one shown first.
struct LaneMarkers {
  GameObject* left = nullptr;
  GameObject* mid = nullptr;
  GameObject* right = nullptr;
};

LaneMarkers BuildLaneMarkers(engine::Scene& scene) {
  LaneMarkers m;
  m.left = &LaneMarker(scene, "LeftHighlight", -5);
  m.mid = &LaneMarker(scene, "MidHighlight", 0);
  m.right = &LaneMarker(scene, "RightHighlight", 5);
  m.mid->SetActive(false);
  m.right->SetActive(false);
  return m;
}

// The fireworks of the tutorial's end, over the lanes, hidden until then.
GameObject& BuildFireworks(engine::Scene& scene) {
  GameObject& fireworks = scene.Create("Fireworks");
  fireworks.transform.localPosition = {0, 4, 0};
  auto& p = fireworks.AddComponent<engine::ParticleSystem>();
  p.picture = "spark";
  p.emissionRate = 0;
  p.duration = 0.8f;
  p.loop = true;
  p.bursts = {{0, 40}};
  p.startSpeed = {5, 11};
  p.startSize = {0.3f, 0.7f};
  p.endSizeScale = 0.2f;
  p.startLifetime = {0.6f, 1.1f};
  p.startColor = Color::Rgba255(255, 210, 120);
  p.endColor = Color(1, 0.4f, 0.9f, 0);
  p.gravity = {0, -6};
  p.drag = 1.2f;
  p.shapeRadius = 4;
  p.sortingOrder = 9;
  fireworks.SetActive(false);
  return fireworks;
}

// The instruction panel at the top and the hold buttons.
struct TutorialHud {
  engine::Text* text = nullptr;
  engine::Button* leftButton = nullptr;
  engine::Button* rightButton = nullptr;
};

TutorialHud BuildHud(engine::Scene& scene) {
  TutorialHud hud;
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 10);
  // Tall enough for the longest message, the last, on four lines.
  GameObject& panel =
      kit::UiElement(scene, "TutorialPanel", canvas, Anchor::Top, {0, -180}, {980, 360});
  kit::AddImage(panel, "panel", Color(0.85f, 0.9f, 1, 0.9f));
  GameObject& label = kit::UiElement(scene, "Text", panel, Anchor::Stretch, {0, 0}, {-80, -60});
  hud.text = &kit::AddLabel(label, "", 60, Color::White(), true);
  hud.text->shadow = true;

  hud.leftButton = &parts::HoldButton(scene, canvas, "ButtonLeft", true, nullptr);
  hud.rightButton = &parts::HoldButton(scene, canvas, "ButtonRight", false, nullptr);
  return hud;
}

// The script and what it drives: the spawner of the three events, the manager, the event remover
// that tells it of each pass, and the projectile remover. Returns the manager.
GameObject& BuildScript(engine::Scene& scene, const std::vector<GameObject*>& events,
                        GameObject& fireworks, const LaneMarkers& markers,
                        screen_base::LevelLoaderScript& loader, engine::Text& text) {
  GameObject& spawnerObj = scene.Create("EventSpawner");
  spawnerObj.transform.localPosition = {0, L::kSpawnerY, 0};
  spawnerObj.AddComponent<tutorial::TutorialEventSpawner>().Events = events;

  GameObject& managerObj = scene.Create("TutorialManager");
  auto& manager = managerObj.AddComponent<tutorial::TutorialManager>();
  manager.eventSpawner = &spawnerObj;
  manager.fireworks = &fireworks;
  manager.leftHi = markers.left;
  manager.midHi = markers.mid;
  manager.rightHi = markers.right;
  manager.LevelLoader = &loader.gameObject();
  manager.TutorialPanel = &text;
  auto& leave = managerObj.AddComponent<tutorial::TutorialBackKey>();
  leave.TutorialManager = &managerObj;
  // A way out on screen, for a player with no back key: over the corner above the instruction.
  engine::GameObject& canvas = *text.gameObject().parent()->parent();
  auto& exit = kit::RoundIconButton(scene, "ExitButton", canvas, Anchor::TopRight, {-30, -24}, 140,
                                    "icon_close", kit::kButtonRed, 0.5f);
  exit.Bind(managerObj, &tutorial::TutorialBackKey::Leave);

  GameObject& shredderObj = scene.Create("EventShredder");
  shredderObj.transform.localPosition = {0, L::kEventShredderY, 0};
  {
    auto& box = shredderObj.AddComponent<engine::BoxCollider>();
    box.size = {40, 4};
    box.isTrigger = true;
    parts::Filtered(box, L::kCatRemover, L::kCatEvent);
    shredderObj.AddComponent<tutorial::TutorialEventShredder>().TutorialManager = &managerObj;
  }
  GameObject& bulletShredder = scene.Create("BulletShredder");
  bulletShredder.SetTag("BulletShredder");
  bulletShredder.transform.localPosition = {0, L::kBulletShredderY, 0};
  auto& box = bulletShredder.AddComponent<engine::BoxCollider>();
  box.size = {40, 2};
  box.isTrigger = true;
  parts::Filtered(box, L::kCatRemover, L::kMaskBulletShredder);
  bulletShredder.AddComponent<run::BulletShredder>();
  return managerObj;
}

// Both schemes of lane changes drive the tutorial's mover, which reports each move to the script.
void BuildLanes(engine::Scene& scene, const TutorialHud& hud, GameObject& ship,
                GameObject& teleport, GameObject& managerObj) {
  // The mover stays on an object that hold mode keeps shown: its glide runs in both schemes.
  GameObject& mover = scene.Create("Mover");
  auto& move = mover.AddComponent<tutorial::TutorialMove>();
  move.TeleportParticleSystemViolet = &teleport;
  move.SpaceShip = &ship;
  move.TutorialManager = &managerObj;
  tutorial::TutorialMove* m = &move;
  hud.leftButton->AddPointerDown([m] { m->MoveLeft(); });
  hud.leftButton->AddPointerUp([m] { m->ReleaseLeft(); });
  hud.rightButton->AddPointerDown([m] { m->MoveRight(); });
  hud.rightButton->AddPointerUp([m] { m->ReleaseRight(); });

  GameObject& swipeObj = scene.Create("SwipeManager");
  swipeObj.AddComponent<run::SwipeManager>();
  swipeObj.AddComponent<tutorial::TutorialPlayerController>().moveManager = &mover;
  GameObject& moveManager = scene.Create("MoveManager");
  auto& scheme = scene.Create("MovementController").AddComponent<run::MovementController>();
  scheme.leftButton = &hud.leftButton->gameObject();
  scheme.rightButton = &hud.rightButton->gameObject();
  scheme.SwipeManager = &swipeObj;
  scheme.MoveManager = &moveManager;
}

}  // namespace

void BuildTutorial(engine::Scene& scene) {
  const parts::RunStage stage = parts::BuildRunStage(scene, false);

  GameObject& rocketExplosion = parts::RocketExplosion(scene);
  GameObject& teleport = parts::TeleportBurst(scene);
  GameObject& flash = parts::FlashTemplate(scene);
  GameObject& projectile = BuildProjectile(scene, *stage.sfx, rocketExplosion);
  std::vector<GameObject*> events;
  events.reserve(3);
  for (int i = 0; i < 3; ++i) events.push_back(&TutorialEvent(scene, i));

  const LaneMarkers markers = BuildLaneMarkers(scene);
  const parts::PlayerShip built = parts::BuildPlayerShip(scene);
  GameObject& ship = *built.ship;
  GameObject& fireworks = BuildFireworks(scene);

  const TutorialHud hud = BuildHud(scene);
  GameObject& managerObj = BuildScript(scene, events, fireworks, markers, *stage.loader, *hud.text);
  BuildLanes(scene, hud, ship, teleport, managerObj);

  auto& s = ship.AddComponent<tutorial::TutorialSpaceship>();
  s.soundTrackObject = stage.music;
  s.SFXPlayer = &stage.sfx->gameObject();
  s.rocketTemplate = &projectile;
  s.ButtonLeft = &hud.leftButton->gameObject();
  s.ButtonRight = &hud.rightButton->gameObject();
  s.FlashAnimation = &flash;
}

}  // namespace scenes
