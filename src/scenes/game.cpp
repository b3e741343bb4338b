// The ranked run: scene "Game".
//
// World (units of a view 18 across; see game_layout.h for the lines): the camera fitted by
// CameraController, the scrolling star field behind everything, a faint line between the lanes, the
// ship on its lane line with its shield, engine trail and near-miss sensor, the spawner above the
// tallest view, the event remover below it and the projectile remover at the top edge. UI (1080 x
// 1920 canvas, y up from each anchor): score at the top centre, the power-up indicator top left,
// the near-miss badge under the score, the hold buttons over the screen's halves with their arrows
// in the bottom corners under the lane line (hold mode only), the revive offer in the middle
// (canvas 10); the pause button top right and its overlay (canvas 20); the help pages (canvas 30):
// a dim over the screen, "How to play" over a 800 x 978 page picture 70 above the centre, its page
// dots and caption under it, the previous and next buttons left and right under the caption with
// Okay between them on the last page, and a close button on the page's top-right corner; the
// transition fade over everything (canvas 100). The run begins with the slow start ("EventSystem");
// on a first play the help pages hold it until they close.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ads/ad_mob.h"
#include "ads/revive_ranked.h"
#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "run/bullet_shredder.h"
#include "run/candy_spawner.h"
#include "run/delay_controller.h"
#include "run/event_shredder.h"
#include "run/event_spawner.h"
#include "run/flash_limit.h"
#include "run/move.h"
#include "run/movement_controller.h"
#include "run/play_checks.h"
#include "run/play_enemy_flash.h"
#include "run/player_controller.h"
#include "run/power_up_collison_script.h"
#include "run/rocket.h"
#include "run/score_script.h"
#include "run/shockwave.h"
#include "run/spaceship.h"
#include "run/spaceship_near_miss.h"
#include "run/swipe_manager.h"
#include "scenes/autopilot.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"
#include "scenes/kit.h"
#include "scenes/run_parts.h"
#include "scenes/run_pieces.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "shell/application_set.h"
#include "shell/pause_button.h"
#include "shell/ranked_android_escape_controller.h"
#include "shop/catalogue.h"
#include "tutorial/tutorial.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

using parts::Clip;
using parts::Filtered;

// An explosion: a hot flash of sparks over a slower cloud of smoke.
GameObject& Explosion(engine::Scene& scene, const std::string& name, Color tint) {
  parts::BurstDef sparks;
  sparks.start = tint;
  sparks.end = Color(tint.r, tint.g * 0.6f, tint.b * 0.4f, 0);
  sparks.count = 28;
  sparks.speed = {6, 16};
  sparks.size = {0.25f, 0.6f};
  sparks.life = {0.25f, 0.55f};
  GameObject& o = parts::Burst(scene, name, sparks);
  GameObject& smoke = scene.Create("Smoke", &o);
  auto& s = smoke.AddComponent<engine::ParticleSystem>();
  s.picture = "smoke";
  s.loop = false;
  s.duration = 0.1f;
  s.emissionRate = 0;
  s.bursts = {{0, 10}};
  s.startColor = Color(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, 0.7f);
  s.endColor = Color(0.3f, 0.3f, 0.35f, 0);
  s.startSpeed = {1.5f, 4};
  s.startSize = {1.2f, 2.2f};
  s.endSizeScale = 1.8f;
  s.startLifetime = {0.5f, 0.9f};
  s.drag = 1.5f;
  s.blend = engine::BlendMode::Alpha;
  s.sortingOrder = 7;
  s.stopAction = engine::ParticleStopAction::Destroy;
  o.AddComponent<run::FlashLimit>().fullScreen = false;
  return o;
}

GameObject& Projectile(engine::Scene& scene, const std::string& name, const std::string& picture,
                       Vec2 size, float radius) {
  GameObject& o = scene.CreateTemplate(name);
  o.SetTag("rocket");
  kit::MakeSprite(scene, "Sprite", picture, {0, 0, 0}, size, 4, &o);
  o.AddComponent<engine::Rigidbody>();
  auto& c = o.AddComponent<engine::CircleCollider>();
  c.radius = radius;
  c.isTrigger = true;
  Filtered(c, L::kCatShot, L::kMaskShot);
  return o;
}

GameObject& PowerUp(engine::Scene& scene, const std::string& tag, const std::string& picture) {
  GameObject& o = scene.CreateTemplate(tag);
  o.SetTag(tag);
  kit::MakeSprite(scene, "Sprite", picture, {0, 0, 0}, {2.6f, 2.6f}, 3, &o);
  o.AddComponent<engine::Rigidbody>();
  auto& c = o.AddComponent<engine::CircleCollider>();
  c.radius = 1.1f;
  c.isTrigger = true;
  Filtered(c, L::kCatPickup, L::kMaskPickup);
  o.AddComponent<run::PowerUpCollisonScript>();
  return o;
}

// ---- the help pages ----

constexpr Color kHelpDim = Color(0, 0, 0.03f, 0.78f);
constexpr Color kHelpText = Color::Rgba255(214, 222, 255);
constexpr Color kHelpGold = Color::Rgba255(255, 222, 120);

// What each page shows, in words under the picture. No hard line breaks: the renderer wraps each
// caption to even lines for the screen at hand.
constexpr std::array<const char*, 3> kHelpCaptions = {
    "Swipe left or right to change lanes. In hold mode, hold a side of the screen instead.",
    "Your ship fires on its own. Shoot enemies and birds for coins, dodge the bars and asteroids.",
    "Fly into power-ups for a few seconds of a faster gun, a shield, a shockwave dash or rockets. "
    "The slot at the top left shows the one you carry.",
};

// Shows its partner while its own object is shown: the pages' dim is drawn under the page and
// so cannot be its child, yet must come and go with it in the same frame.
class ShowWhileShown final : public engine::Behaviour<ShowWhileShown> {
 public:
  engine::Ref<GameObject> partner;
  void OnEnable() override {
    if (partner) partner->SetActive(true);
  }
  void OnDisable() override {
    if (partner) partner->SetActive(false);
  }
};

// Says once what the power-up slot is: shown the first time a run starts, for `seconds` of game
// time (held while the help pages stop the run), then never again. Not marked when the pilot
// flies: a person playing after it still sees it.
class ExplainOnce final : public engine::Behaviour<ExplainOnce> {
 public:
  float seconds = 6;
  void Start() override {
    if (player_data::Settings().GetInt(player_data::keys::PowerUpSlotExplained) != 0)
      gameObject().SetActive(false);
  }
  void Update() override {
    seconds -= float(Time().deltaTime);
    if (seconds > 0) return;
    if (!Autopilot::Flying(world()))
      player_data::Settings().SetInt(player_data::keys::PowerUpSlotExplained, 1);
    gameObject().SetActive(false);
  }
};

// The caption and the page dots follow the page the help pages show.
class HelpCaption final : public engine::Behaviour<HelpCaption> {
 public:
  engine::Ref<engine::Text> caption;
  std::array<engine::Ref<engine::Image>, 3> dots;
  void Update() override {
    const size_t page = size_t(std::clamp(tutorial::Tutorial::thisPage, 0, 2));
    if (caption) caption->text = kHelpCaptions[page];
    for (size_t i = 0; i < dots.size(); ++i)
      if (dots[i]) dots[i]->color = i == page ? kHelpGold : Color(1, 1, 1, 0.3f);
  }
};

// Asks for the help pages when the run starts. In Start, not when created: every component of
// the scene exists by then, so the pages' hold of time comes after the slow start that the
// DelayController began on creation, and after the ship's start, which puts time back to 1.
// While the pages are shown the pause button and the run's back key stand aside (a pause taken
// under the pages would be left behind them when they close), the back key closes the pages as
// their close button does, and the transition's opening fade runs in real time: it waits on
// scaled time, which the pages hold at 0, and would otherwise hide them. Nothing can start the
// closing fade while they are shown.
class HelpPagesOnStart final : public engine::Behaviour<HelpPagesOnStart> {
 public:
  engine::Ref<shell::ApplicationSet> applicationSet;
  engine::Ref<run::DelayController> slowStart;
  engine::Ref<tutorial::Tutorial> pages;
  engine::Ref<GameObject> pauseButton;
  engine::Ref<GameObject> pauseController;
  engine::Ref<engine::Animator> transition;

  void Start() override {
    if (applicationSet) applicationSet->CheckIfTutorialPlayed();
    if (!Showing()) {
      // The ship's start put time back to full speed (with the slow phase's physics step) after
      // the slow start began: begin it again, now that every start has run.
      if (slowStart) slowStart->Delay();
      return;
    }
    Time().timeScale = 0;
    SetHeld(true);
  }
  void Update() override {
    if (!Showing()) {
      if (held_) SetHeld(false);
      return;
    }
    if (world().Input().BackKeyDown()) pages->QuitTutorial();
  }

 private:
  bool Showing() const { return pages && pages->gameObject().activeInHierarchy(); }
  void SetHeld(bool held) {
    held_ = held;
    if (pauseButton) pauseButton->SetActive(!held);
    if (pauseController) pauseController->SetActive(!held);
    if (transition) transition->useUnscaledTime = held;
  }
  bool held_ = false;
};

// A round button with a white glyph.
engine::Button& RoundIconButton(engine::Scene& scene, const std::string& name, GameObject& parent,
                                Anchor anchor, Vec2 offset, float size, const std::string& icon,
                                Color tint) {
  return kit::RoundIconButton(scene, name, parent, anchor, offset, size, icon, tint, 0.54f);
}

// The help pages over the run, hidden until the first-play check shows them.
tutorial::Tutorial& BuildHelpPages(engine::Scene& scene, GameObject& eventSystem,
                                   screen_base::SFXPlayer& sfx) {
  GameObject& canvas = kit::MakeCanvas(scene, "HelpCanvas", 30);
  // Over the pause button, and it takes the pointer: nothing of the run under it can be pressed.
  GameObject& dim = kit::UiElement(scene, "HelpDim", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(dim, "", kHelpDim, true);
  dim.SetActive(false);

  GameObject& overlay =
      kit::UiElement(scene, "HelpPages", canvas, Anchor::Center, {0, 70}, {800, 978});
  kit::AddImage(overlay, "help_page_move", Color::White(), true);
  overlay.AddComponent<ShowWhileShown>().partner = &dim;
  auto& pages = overlay.AddComponent<tutorial::Tutorial>();
  pages.pages = {"help_page_move", "help_page_shoot", "help_page_powerups"};
  pages.eventSystem = &eventSystem;

  {
    GameObject& title =
        kit::UiElement(scene, "Heading", overlay, Anchor::Top, {0, 130}, {900, 110});
    auto& t = kit::AddLabel(title, "How to play", 84, Color(0.92f, 0.97f, 1, 1), true);
    t.outline = 4;
    t.outlineColor = Color(0.18f, 0.32f, 0.85f, 1);
    t.shadow = true;
  }
  auto& caption = overlay.AddComponent<HelpCaption>();
  for (int i = 0; i < 3; ++i) {
    GameObject& dot = kit::UiElement(scene, "Dot" + std::to_string(i), overlay, Anchor::Bottom,
                                     {float(i - 1) * 56, -56}, {28, 28});
    caption.dots[size_t(i)] = &kit::AddImage(dot, "circle");
  }
  {
    // Between the page dots (down to 56 under the page) and the buttons (up to 290 under it).
    GameObject& text =
        kit::UiElement(scene, "Caption", overlay, Anchor::Bottom, {0, -288}, {960, 216});
    auto& t = kit::AddLabel(text, kHelpCaptions[0], 44, kHelpText, true);
    t.shadow = true;
    caption.caption = &t;
  }

  auto& previous = RoundIconButton(scene, "PreviousPage", overlay, Anchor::Bottom, {-330, -450},
                                   160, "icon_back", kit::kButtonBlue);
  auto& next = RoundIconButton(scene, "NextPage", overlay, Anchor::Bottom, {330, -450}, 160,
                               "icon_next", kit::kButtonBlue);
  auto& okay = kit::MakeButton(scene, "OkayButton", overlay, Anchor::Bottom, {0, -445}, {420, 150},
                               "Okay", "button", 64, kit::kButtonGreen);
  auto& quit = RoundIconButton(scene, "QuitButton", overlay, Anchor::TopRight, {40, 40}, 120,
                               "icon_close", kit::kButtonRed);
  // The controls' own operations make no sound; each press is heard first.
  for (engine::Button* b : {&previous, &next, &okay, &quit})
    b->Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  previous.Bind(overlay, &tutorial::Tutorial::PreviousPage);
  next.Bind(overlay, &tutorial::Tutorial::NextPage);
  okay.Bind(overlay, &tutorial::Tutorial::Okay);
  quit.Bind(overlay, &tutorial::Tutorial::QuitTutorial);
  previous.gameObject().SetActive(false);
  okay.gameObject().SetActive(false);
  pages.nextPage = &next.gameObject();
  pages.previousPage = &previous.gameObject();
  pages.okayButton = &okay.gameObject();
  overlay.SetActive(false);
  return pages;
}

}  // namespace

// ---- the parts of the run, in the order BuildGame makes them ----
namespace parts {

Effects BuildEffects(engine::Scene& scene) {
  Effects e;
  e.enemyExplosion = &Explosion(scene, "EnemyExplosion", Color::Rgba255(255, 150, 70));
  e.zuborExplosion = &Explosion(scene, "ZuborExplosion", Color::Rgba255(255, 70, 90));
  e.zuborVerdeExplosion = &Explosion(scene, "ZuborVerdeExplosion", Color::Rgba255(110, 255, 120));
  e.barExplosion = &Explosion(scene, "BarExplosion", Color::Rgba255(120, 200, 255));
  e.birdExplosion = &Explosion(scene, "BirdExplosion", Color::Rgba255(255, 230, 120));
  e.shipExplosion = &Explosion(scene, "ShipExplosion", Color::Rgba255(255, 180, 90));
  e.rocketExplosion = &parts::RocketExplosion(scene);
  e.teleport = &parts::TeleportBurst(scene);
  e.teleport->AddComponent<run::Shockwave>().materialsList = {
      "teleport", "shockwave_spicy", "shockwave_full", "shockwave_lil", "shockwave_edgy"};
  e.flash = &parts::FlashTemplate(scene);
  return e;
}

Templates BuildShotsAndPickups(engine::Scene& scene, screen_base::SFXPlayer& sfx,
                               const Effects& e) {
  auto rocketFor = [&](GameObject& t) {
    auto& r = t.AddComponent<run::Rocket>();
    r.SFXPlayer = &sfx.gameObject();
    r.EnemyExplosion = e.enemyExplosion;
    r.ZuborExplosion = e.zuborExplosion;
    r.ZuborVerdeExplosion = e.zuborVerdeExplosion;
    r.BarExplosion = e.barExplosion;
    r.RocketExplosion = e.rocketExplosion;
    r.BirdExplosion = e.birdExplosion;
  };
  Templates t;
  t.projectile = &Projectile(scene, "Projectile", "projectile", {0.7f, 1.4f}, 0.3f);
  rocketFor(*t.projectile);
  GameObject& bigRocket = Projectile(scene, "Rocket", "rocket", {1.4f, 3.0f}, 0.6f);
  rocketFor(bigRocket);
  t.bigRocket = &bigRocket;
  {
    GameObject& trail = scene.Create("Trail", &bigRocket);
    trail.transform.localPosition = {0, -1.4f, 0};
    auto& p = trail.AddComponent<engine::ParticleSystem>();
    p.picture = "trail";
    p.emissionRate = 40;
    p.startLifetime = {0.2f, 0.35f};
    p.startSpeed = {3, 5};
    p.startSize = {0.5f, 0.8f};
    p.endSizeScale = 0.2f;
    p.startColor = Color::Rgba255(255, 190, 110, 230);
    p.endColor = Color(1, 0.3f, 0.2f, 0);
    p.direction = -90;
    p.spread = 18;
    p.sortingOrder = 3;
  }

  t.powerUps = {&PowerUp(scene, "RocketPowerUp", "powerup_rocket"),
                &PowerUp(scene, "ShieldPowerUp", "powerup_shield"),
                &PowerUp(scene, "ShockwavePowerUp", "powerup_shockwave"),
                &PowerUp(scene, "ShockWaveRocketPowerUp", "powerup_shockwave_rocket")};

  GameObject& candy = scene.CreateTemplate("ChristmasCandy");
  candy.SetTag("ChristmasCandy");
  kit::MakeSprite(scene, "Sprite", "candy", {0, 0, 0}, {2.2f, 2.2f}, 3, &candy);
  candy.AddComponent<engine::Rigidbody>();
  auto& c = candy.AddComponent<engine::CircleCollider>();
  c.radius = 1;
  c.isTrigger = true;
  Filtered(c, L::kCatPickup, L::kMaskPickup);
  t.candy = &candy;
  return t;
}

Hud BuildHud(engine::Scene& scene, bool score) {
  Hud hud;
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 10);
  hud.canvas = &canvas;

  if (score) {
    GameObject& scoreObj =
        kit::UiElement(scene, "Score", canvas, Anchor::Top, {0, -70}, {600, 170});
    GameObject& plate = kit::UiElement(scene, "Plate", scoreObj, Anchor::Stretch, {0, 0}, {0, 0});
    kit::AddImage(plate, "score_panel", Color(1, 1, 1, 0.8f));
    // The label draws after (over) its plate.
    GameObject& scoreLabel =
        kit::UiElement(scene, "Label", scoreObj, Anchor::Stretch, {0, 0}, {0, 0});
    auto& scoreText = kit::AddLabel(scoreLabel, "0", 110, Color::White(), true);
    scoreText.shadow = true;
    scoreLabel.AddComponent<run::ScoreScript>();
  }

  GameObject& indicator =
      kit::UiElement(scene, "PowerUpIndicator", canvas, Anchor::TopLeft, {40, -60}, {170, 170});
  hud.indicatorImage = &kit::AddImage(indicator, "indicator_none");
  hud.indicatorAnim = &indicator.AddComponent<engine::Animation>();
  {
    auto clip = Clip("PowerUpAnimation");
    clip->Add(
        "", AnimProperty::Alpha,
        {{0, 1}, {0.17f, 0.25f}, {0.33f, 1}, {0.5f, 0.25f}, {0.67f, 1}, {0.83f, 0.25f}, {1, 1}});
    hud.indicatorAnim->AddClip(clip);
  }

  {
    // Under the slot, clear of the career's level bar.
    GameObject& hint =
        kit::UiElement(scene, "PowerUpSlotHint", canvas, Anchor::TopLeft, {30, -262}, {700, 84});
    kit::AddImage(hint, "", Color(0, 0, 0.05f, 0.72f));
    GameObject& label = kit::UiElement(scene, "Text", hint, Anchor::Stretch, {0, 0}, {0, 0});
    kit::AddLabel(label, "\u2196 Power-ups you catch show here", 36, Color::White(), true);
    hint.AddComponent<ExplainOnce>().seconds = 6;
  }

  GameObject& badge =
      kit::UiElement(scene, "NearMissBadge", canvas, Anchor::Top, {0, -300}, {600, 160});
  {
    kit::AddImage(badge, "near_miss_badge");
    GameObject& label = kit::UiElement(scene, "Text", badge, Anchor::Stretch, {0, 0}, {0, 0});
    auto& t = kit::AddLabel(label, "Near miss! +1", 50, Color::Rgba255(255, 236, 140), true);
    t.outline = 3;
    t.outlineColor = Color(0.35f, 0.15f, 0, 0.8f);
    auto clip = Clip("NearMissAnimation");
    clip->Add("", AnimProperty::Active, {{0, 1}, {0.9f, 1}, {0.91f, 0}}, engine::Ease::Step);
    clip->Add("", AnimProperty::ScaleX, {{0, 0.5f}, {0.12f, 1.15f}, {0.25f, 1}});
    clip->Add("", AnimProperty::ScaleY, {{0, 0.5f}, {0.12f, 1.15f}, {0.25f, 1}});
    clip->Add("", AnimProperty::Alpha, {{0, 1}, {0.6f, 1}, {0.9f, 0}});
    badge.AddComponent<engine::Animation>().AddClip(clip);
  }
  badge.SetActive(false);
  hud.nearMissBadge = &badge;

  GameObject& enemyFlash =
      kit::UiElement(scene, "EnemyFlash", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(enemyFlash, "", Color(1, 0.95f, 0.8f, 0));
  auto clip = Clip("enemyFlash");
  clip->Add("", AnimProperty::Alpha, {{0, 0.28f}, {0.22f, 0}});
  enemyFlash.AddComponent<engine::Animation>().AddClip(clip);
  enemyFlash.AddComponent<run::PlayEnemyFlash>();
  enemyFlash.AddComponent<run::FlashLimit>();
  return hud;
}

ShipParts BuildShip(engine::Scene& scene, screen_base::SFXPlayer& sfx, GameObject& nearMissBadge) {
  ShipParts s{parts::BuildPlayerShip(scene)};
  GameObject& ship = *s.built.ship;
  s.shield = &kit::MakeSprite(scene, "Shield", "shield", {0, 0, 0}, {4.6f, 4.6f}, 6, &ship);
  s.shield->gameObject().SetActive(false);

  // The near-miss sensor meets only the near-miss strips (its own collision kind), so the ship
  // never hears of an obstacle through it.
  GameObject& sensor = scene.Create("NearMissSensor", &ship);
  auto& box = sensor.AddComponent<engine::BoxCollider>();
  box.size = {L::kNearMissSensorW, L::kNearMissSensorH};
  box.isTrigger = true;
  Filtered(box, L::kCatNearMiss, L::kMaskNearMiss);
  auto& nm = sensor.AddComponent<run::SpaceshipNearMiss>();
  nm.SFXPlayer = &sfx.gameObject();
  nm.NearMissAnimation = &nearMissBadge;
  return s;
}

// The spawner over the tallest view, the event remover under it, the play checks and the
// projectile remover at the top edge. Returns the spawner.
GameObject& BuildSpawning(engine::Scene& scene, const Templates& t) {
  const engine::ScreenInfo& screen = scene.world().Screen();
  const float halfView = L::HalfViewHeight(screen.width, screen.height);
  GameObject& spawnerObj = scene.Create("EventSpawner");
  spawnerObj.transform.localPosition = {0, L::SpawnerY(halfView), 0};
  auto& spawner = spawnerObj.AddComponent<run::EventSpawner>();
  spawner.Events = events::BuildTemplates(scene);
  spawner.MayFollow = events::MayFollow;
  spawner.PowerUps = t.powerUps;
  spawnerObj.AddComponent<run::CandySpawner>().candy = t.candy;
  BuildRemovers(scene);
  return spawnerObj;
}

void BuildRemovers(engine::Scene& scene) {
  const engine::ScreenInfo& screen = scene.world().Screen();
  const float halfView = L::HalfViewHeight(screen.width, screen.height);
  GameObject& eventShredder = scene.Create("EventShredder");
  eventShredder.transform.localPosition = {
      0, L::EventShredderY(halfView, events::TallestDrawnHeight()), 0};
  {
    auto& box = eventShredder.AddComponent<engine::BoxCollider>();
    box.size = {40, L::kEventShredderH};
    box.isTrigger = true;
    Filtered(box, L::kCatRemover, L::kMaskEventShredder);
    eventShredder.AddComponent<run::EventShredder>();
  }
  scene.Create("PlayChecks").AddComponent<run::PlayCheckMonitor>();
  GameObject& bulletShredder = scene.Create("BulletShredder");
  bulletShredder.SetTag("BulletShredder");
  bulletShredder.transform.localPosition = {0, L::kBulletShredderY, 0};
  auto& box = bulletShredder.AddComponent<engine::BoxCollider>();
  box.size = {40, 2};
  box.isTrigger = true;
  Filtered(box, L::kCatRemover, L::kMaskBulletShredder);
  bulletShredder.AddComponent<run::BulletShredder>();
}

Pause BuildPause(engine::Scene& scene, screen_base::LevelLoaderScript& loader, GameObject& revive) {
  GameObject& pauseCanvas = kit::MakeCanvas(scene, "PauseCanvas", 20);
  auto& pauseButton =
      kit::MakeButton(scene, "PauseButton", pauseCanvas, Anchor::TopRight, {-40, -60}, {170, 170},
                      "II", "button_round", 64, Color::Rgba255(70, 84, 140));
  GameObject& overlay =
      kit::UiElement(scene, "TapToContinue", pauseCanvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(overlay, "", Color(0, 0, 0.03f, 0.6f), true);
  auto& tapAnywhere =
      overlay.AddComponent<engine::Button>();  // a tap anywhere on the overlay resumes
  {
    GameObject& label =
        kit::UiElement(scene, "Text", overlay, Anchor::Center, {0, 120}, {900, 200});
    auto& t = kit::AddLabel(label, "Tap to continue", 96, Color::White(), true);
    t.shadow = true;
  }
  auto& menu = kit::MakeButton(scene, "MenuButton", overlay, Anchor::Center, {0, -160}, {460, 150},
                               "Menu", "button", 60, kit::kButtonRed);
  overlay.SetActive(false);
  GameObject& pauseObj = scene.Create("PauseController");
  auto& pause = pauseObj.AddComponent<shell::PauseButton>();
  pause.pauseButton = &pauseButton;
  pause.tapToContinue = &overlay;
  pause.LevelLoader = &loader.gameObject();
  pause.revivePanel = &revive;
  pauseButton.Bind(pauseObj, &shell::PauseButton::PauseGame);
  tapAnywhere.Bind(pauseObj, &shell::PauseButton::ResumeGame);
  menu.Bind(pauseObj, &shell::PauseButton::QuitGame);
  return {&pauseButton, &pauseObj, &overlay};
}

void BuildFirstPlayHelp(engine::Scene& scene, const RunStage& stage, GameObject* spawnerObj,
                        const Pause& pause) {
  GameObject& eventSystem = scene.Create("EventSystem");
  run::DelayController* slowStart = nullptr;
  if (spawnerObj) {
    slowStart = &eventSystem.AddComponent<run::DelayController>();
    slowStart->eventSpawner = spawnerObj;
  }
  auto& applicationSet = eventSystem.AddComponent<shell::ApplicationSet>();
  tutorial::Tutorial& pages = BuildHelpPages(scene, eventSystem, *stage.sfx);
  applicationSet.tutorial = &pages.gameObject();
  auto& check = eventSystem.AddComponent<HelpPagesOnStart>();
  check.applicationSet = &applicationSet;
  check.slowStart = slowStart;
  check.pages = &pages;
  check.pauseButton = &pause.button->gameObject();
  check.pauseController = pause.controller;
  check.transition = stage.loader->transition;
}

}  // namespace parts

screen_base::SFXPlayer& MakeSfxPlayer(engine::Scene& scene) {
  auto& sfx = scene.Create("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
  sfx.zuborRosuSFX = "zubor_rosu";
  sfx.zuborVerdeSFX = "zubor_verde";
  sfx.awardBoxSFX = "award_box";
  sfx.buttonSFX = "button";
  sfx.deathSFX = "death";
  sfx.coinSFX = "coin";
  sfx.coinTallySFX = "coin_tally";
  sfx.levelUpSFX = "level_up";
  sfx.powerupReceivedSFX = "powerup_received";
  sfx.nearMissSFX = "near_miss";
  sfx.panelSwipeSFX = "panel_swipe";
  sfx.rankUpSFX = "rank_up";
  sfx.rankDownSFX = "rank_down";
  sfx.fireworkSFX = "firework";
  sfx.starSFX = "star";
  return sfx;
}

screen_base::LevelLoaderScript& MakeLevelLoader(engine::Scene& scene, float holdSeconds) {
  GameObject& canvas = kit::MakeCanvas(scene, "TransitionCanvas", 100);
  GameObject& loader = scene.Create("LevelLoader", &canvas);
  loader.AddComponent<engine::RectTransform>().SetAnchor(Anchor::Stretch);
  GameObject& fade = kit::UiElement(scene, "Fade", loader, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(fade, "", Color(0.01f, 0.01f, 0.04f, 1));
  // The opening half plays as the scene appears; the trigger "Start" plays the closing half.
  auto open = Clip("TransitionOpen");
  open->Add("Fade", AnimProperty::Active, {{0, 1}, {0.5f, 1}, {0.51f, 0}}, engine::Ease::Step);
  open->Add("Fade", AnimProperty::Alpha, {{0, 1}, {0.5f, 0}});
  auto close = Clip("TransitionClose");
  close->Add("Fade", AnimProperty::Active, {{0, 1}}, engine::Ease::Step);
  close->Add("Fade", AnimProperty::Alpha,
             {{0, 0}, {holdSeconds, 0}, {holdSeconds + 0.5f, 1}, {holdSeconds + 1.0f, 1}});
  auto& animator = loader.AddComponent<engine::Animator>();
  animator.states = {{"Open", open, "Idle"}, {"Idle", nullptr, ""}, {"Close", close, ""}};
  animator.transitions = {{"", "Start", "Close"}};
  animator.entry = "Open";
  auto& script = loader.AddComponent<screen_base::LevelLoaderScript>();
  script.transition = &animator;
  script.transitionTime = 1 + holdSeconds;
  return script;
}
void BuildGame(engine::Scene& scene) {
  const parts::RunStage stage = parts::BuildRunStage(scene, true);
  scene.Create("AdMob").AddComponent<ads::AdMob>();

  using namespace parts;  // NOLINT(google-build-using-namespace): the run's parts, read in order
  const Effects effects = BuildEffects(scene);
  const Templates templates = BuildShotsAndPickups(scene, *stage.sfx, effects);
  const Hud hud = BuildHud(scene);
  const ShipParts ship = BuildShip(scene, *stage.sfx, *hud.nearMissBadge);
  GameObject& shipObj = *ship.built.ship;
  const Lanes lanes = BuildLanes<run::Move, run::PlayerController>(scene, *hud.canvas, shipObj,
                                                                   effects, *templates.bigRocket);
  GameObject& spawner = BuildSpawning(scene, templates);
  GameObject& revive = BuildRevive<ads::ReviveRanked>(scene, *hud.canvas, spawner, shipObj,
                                                      *lanes.swipe, *effects.shipExplosion);
  lanes.mover->GetComponent<run::Move>()->revivePanel = &revive;
  const Pause pause = BuildPause(scene, *stage.loader, revive);
  auto& backKey = pause.controller->AddComponent<shell::RankedAndroidEscapeController>();
  backKey.pauseButton = pause.button;
  backKey.tapToContinue = pause.overlay;
  backKey.LevelLoader = &stage.loader->gameObject();
  auto& s = AddSpaceship<run::Spaceship>(ship, stage, effects, templates, hud, lanes, revive);
  s.LevelLoader = &stage.loader->gameObject();
  BuildFirstPlayHelp(scene, stage, &spawner, pause);
}

}  // namespace scenes
