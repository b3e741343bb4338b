// The title screen: the scrolling star field, the game's name and a button that quits.
//
// Layout (UI units of the 1080 x 1920 canvas, y up from each anchor):
//   title glow and "Orbelia"  top edge, 400 below it
//   version label             bottom edge, 60 above it
//   coin counter              top-right corner, 40 in from each edge
//   "Play" button             bottom edge, 560 above it, 640 x 200
//   "How to play" button      bottom edge, 370 above it, 560 x 160 (the guided tutorial)
//   "Quit" button             bottom edge, 190 above it, 460 x 150
// World: the camera shows 18 units across whatever the window's height; the ship idles at
// y = -0.8 above the buttons with its engine trail, a planet drifts on the left under the title.
#include <cmath>

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "scenes/kit.h"
#include "player_data/coin_wallet.h"
#include "scenes/scenes.h"
#include "services/crash_report_init.h"
#include "shell/level_loader_script.h"
#include "services/game_services.h"
#include "services/notifications.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kViewWidth = 18;

// Keeps 18 world units across the screen, so a taller phone shows more sky, not less width.
class FitCameraWidth final : public engine::Behaviour<FitCameraWidth> {
 public:
  void LateUpdate() override {
    auto* cam = gameObject().GetComponent<engine::Camera>();
    const auto& screen = world().Screen();
    if (cam && screen.width > 0) cam->orthographicSize = kViewWidth * 0.5f * screen.height / screen.width;
  }
};

// Scrolls the backdrop's texture downwards, as if the ship were flying up.
class StarScroll final : public engine::Behaviour<StarScroll> {
 public:
  float speed = 0.035f;  // texture heights per second
  void Update() override {
    auto* s = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!s) return;
    s->textureOffset.y = std::fmod(s->textureOffset.y + speed * static_cast<float>(Time().deltaTime), 1.f);
  }
};

// A gentle idle sway, so the screen feels alive.
class Bob final : public engine::Behaviour<Bob> {
 public:
  float amplitude = 0.25f, period = 3.2f, tilt = 0;
  void Start() override { base_ = gameObject().transform.localPosition; }
  void Update() override {
    const float t = static_cast<float>(Time().time) * 6.2831853f / period;
    gameObject().transform.localPosition = {base_.x, base_.y + amplitude * std::sin(t), base_.z};
    gameObject().transform.localEulerAngles.z = tilt * std::sin(t * 0.5f);
  }

 private:
  Vec3 base_;
};

// Play starts a ranked run and "How to play" the guided tutorial, through the transition; the
// quit button and the back key leave the game, once the click sound has played out.
class TitleController final : public engine::Behaviour<TitleController> {
 public:
  shell::LevelLoaderScript* loader = nullptr;
  void Update() override {
    if (!leaving_ && world().Input().BackKeyDown()) Quit();
  }
  void Play() { Go("Game"); }
  void Learn() { Go("Tutorial"); }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(loader); }
  void Quit() {
    if (leaving_) return;
    leaving_ = true;
    world().Audio().PlayOneShot("button");
    Invoke(&TitleController::Leave, 0.18);
  }
  void Leave() { world().RequestQuit(); }

 private:
  void Go(const char* scene) {
    if (leaving_ || !loader) return;
    leaving_ = true;
    world().Audio().PlayOneShot("button");
    loader->LoadNextLevel(scene, 0);
  }
  bool leaving_ = false;
};

}  // namespace

void BuildStartMenu(engine::Scene& scene) {
  // ---- world ----
  auto& camObj = scene.Create("Main Camera");
  camObj.tag = "MainCamera";
  camObj.transform.localPosition = {0, 0, -10};
  auto& cam = camObj.AddComponent<engine::Camera>();
  cam.orthographicSize = 16;
  cam.backgroundColor = Color(0.02f, 0.02f, 0.06f, 1);
  camObj.AddComponent<FitCameraWidth>();

  // Tall enough for a 9:21 phone; the picture tiles vertically, so scrolling shows no seam.
  auto& stars = kit::MakeSprite(scene, "Background", "starfield", {0, 0, 5}, {20, 40}, -10);
  stars.gameObject().AddComponent<StarScroll>();

  auto& planet = kit::MakeSprite(scene, "Planet", "planet", {-5.3f, 0.6f, 4}, {4.6f, 4.6f}, -5);
  auto& planetBob = planet.gameObject().AddComponent<Bob>();
  planetBob.amplitude = 0.35f;
  planetBob.period = 14;

  auto& ship = kit::MakeSprite(scene, "Ship", "Default", {0, -0.8f, 0}, {3.4f, 3.4f}, 5);
  auto& shipBob = ship.gameObject().AddComponent<Bob>();
  shipBob.tilt = 3;

  auto& trailObj = scene.Create("EngineTrail", &ship.gameObject());
  trailObj.transform.localPosition = {0, -1.35f, 0};
  auto& trail = trailObj.AddComponent<engine::ParticleSystem>();
  trail.emissionRate = 70;
  trail.startLifetime = {0.35f, 0.6f};
  trail.startSpeed = {5, 8};
  trail.startSize = {0.35f, 0.6f};
  trail.endSizeScale = 0.2f;
  trail.startColor = Color(0.45f, 0.85f, 1, 0.9f);
  trail.endColor = Color(1, 0.45f, 0.9f, 0);
  trail.direction = -90;
  trail.spread = 14;
  trail.shapeRadius = 0.15f;
  trail.sortingOrder = 4;

  // ---- UI ----
  auto& canvas = kit::MakeCanvas(scene, "Canvas");
  auto& glow = kit::UiElement(scene, "TitleGlow", canvas, Anchor::Top, {0, -330}, {1100, 420});
  kit::AddImage(glow, "title_glow", Color(0.55f, 0.75f, 1, 0.9f));
  auto& title = kit::UiElement(scene, "Title", canvas, Anchor::Top, {0, -400}, {1000, 280});
  auto& titleText = kit::AddLabel(title, "Orbelia", 200, Color(0.92f, 0.97f, 1, 1), true);
  titleText.outline = 5;
  titleText.outlineColor = Color(0.18f, 0.32f, 0.85f, 1);
  titleText.shadow = true;

  auto& version = kit::UiElement(scene, "Version", canvas, Anchor::Bottom, {0, 60}, {600, 60});
  kit::AddLabel(version, "v" ORBELIA_SCENES_VERSION, 34, Color(0.7f, 0.75f, 0.9f, 0.7f));

  // The coin balance, top right: a gold coin and the counter.
  auto& coins = kit::UiElement(scene, "Coins", canvas, Anchor::TopRight, {-40, -40}, {360, 100});
  auto& coinIcon = kit::UiElement(scene, "CoinIcon", coins, Anchor::Right, {0, 0}, {90, 90});
  kit::AddImage(coinIcon, "circle", Color::Rgba255(255, 200, 60));
  auto& coinRim = kit::UiElement(scene, "CoinRim", coinIcon, Anchor::Center, {0, 0}, {90, 90});
  kit::AddImage(coinRim, "ring", Color::Rgba255(200, 130, 20));
  auto& coinLabel = kit::UiElement(scene, "CoinText", coins, Anchor::Left, {0, 0}, {250, 100});
  auto& coinText = kit::AddLabel(coinLabel, "0", 64, Color::White(), true, engine::TextAlign::Right);
  coinText.shadow = true;
  coins.AddComponent<player_data::WalletScript>().coinText = &coinText;

  auto& controller = scene.Create("TitleController").AddComponent<TitleController>();
  controller.loader = &MakeLevelLoader(scene);
  auto& play = kit::MakeButton(scene, "PlayButton", canvas, Anchor::Bottom, {0, 560}, {640, 200}, "Play",
                               "button", 84, kit::kButtonGreen);
  play.Bind(controller.gameObject(), &TitleController::Play);
  auto& learn = kit::MakeButton(scene, "TutorialButton", canvas, Anchor::Bottom, {0, 370}, {560, 160}, "How to play",
                                "button", 60);
  learn.Bind(controller.gameObject(), &TitleController::Learn);
  auto& quit = kit::MakeButton(scene, "QuitButton", canvas, Anchor::Bottom, {0, 190}, {460, 150}, "Quit",
                                 "button", 60, kit::kButtonRed);
  quit.Bind(controller.gameObject(), &TitleController::Quit);

  // The start-up duties: the one GameServices (it survives scene changes), the daily reminder
  // and the crash reporter.
  auto& servicesObj = scene.Create("GameServices");
  servicesObj.AddComponent<services::GameServices>();
  servicesObj.AddComponent<services::Notifications>();
  servicesObj.AddComponent<services::CrashReportInit>();

  auto& music = scene.Create("Music").AddComponent<engine::AudioSource>();
  music.clip = "title_theme";
  music.volume = 0.55f;
  music.loop = true;
  music.playOnAwake = true;
}

}  // namespace scenes
