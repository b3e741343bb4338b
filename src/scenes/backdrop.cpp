/*
 * Builds the menu's camera, star field, planet and title, along with the behaviours that animate
 * them. FitCameraWidth and StarScroll work on the same star sprite without clashing: the first
 * sets its size, texture scale and position, the second only its texture offset.
 */
#include "scenes/backdrop.h"

#include <cmath>

#include "engine/render.h"
#include "scenes/kit.h"

namespace scenes {
namespace {
constexpr float kSkyTileW = 20, kSkyTileH = 40;  // world units one star-field picture covers
}  // namespace

void FitCameraWidth::LateUpdate() {
  auto* cam = gameObject().GetComponent<engine::Camera>();
  const auto& screen = world().Screen();
  if (!cam || screen.width <= 0 || screen.height <= 0) return;
  // Keeps the visible width fixed and lets the height follow the screen: a viewWidth of 18 on 1080
  // by 1920 gives 18 * 0.5 * 1920 / 1080 = 16, half the visible height.
  cam->orthographicSize = viewWidth * 0.5f * screen.height / screen.width;
  if (!sky) return;
  // A unit to spare on each side; centred on the camera.
  const engine::Vec2 size{viewWidth + 2, 2 * cam->orthographicSize + 2};
  sky->size = size;
  // Scaling with the size keeps the stars equally large on any screen: a 20 by 34 sky shows 1 by
  // 0.85 pictures.
  sky->textureScale = {size.x / kSkyTileW, size.y / kSkyTileH};
  const engine::Vec3 at = gameObject().transform.localPosition;
  sky->gameObject().transform.localPosition = {at.x, at.y,
                                               sky->gameObject().transform.localPosition.z};
}

void StarScroll::Update() {
  auto* s = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!s) return;
  // Wrapping at a whole picture is invisible and keeps the offset small: 0.95 plus 0.1 becomes
  // 0.05.
  s->textureOffset.y =
      std::fmod(s->textureOffset.y + speed * static_cast<float>(Time().deltaTime), 1.f);
}

// Update sets positions outright from this base, so moving the object elsewhere after Start has no
// lasting effect.
void Bob::Start() { base_ = gameObject().transform.localPosition; }

// Computed from total time, so no error builds up. The tilt runs at half the rate: with a period
// of 14 it repeats every 28 seconds. The period must not be zero.
void Bob::Update() {
  const float t = static_cast<float>(Time().time) * 6.2831853f / period;
  gameObject().transform.localPosition = {base_.x, base_.y + amplitude * std::sin(t), base_.z};
  gameObject().transform.localEulerAngles.z = tilt * std::sin(t * 0.5f);
}

engine::GameObject& MakeMenuBackdrop(engine::Scene& scene, bool withPlanet) {
  auto& camObj = scene.Create("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.transform.localPosition = {0, 0, -10};
  auto& cam = camObj.AddComponent<engine::Camera>();
  cam.orthographicSize = 16;
  cam.backgroundColor = engine::Color(0.02f, 0.02f, 0.06f, 1);
  camObj.AddComponent<FitCameraWidth>();

  // The camera's fit sizes it to the view; the picture tiles, so scrolling shows no seam.
  auto& stars =
      kit::MakeSprite(scene, "Background", "starfield", {0, 0, 5}, {kSkyTileW, kSkyTileH}, -10);
  stars.gameObject().AddComponent<StarScroll>();
  // Without this link the fit would size the camera alone and leave the stars at 20 by 40.
  camObj.GetComponent<FitCameraWidth>()->sky = &stars;

  if (withPlanet) {
    auto& planet = kit::MakeSprite(scene, "Planet", "planet", {-5.3f, 0.6f, 4}, {4.6f, 4.6f}, -5);
    auto& bob = planet.gameObject().AddComponent<Bob>();
    bob.amplitude = 0.35f;
    bob.period = 14;
  }
  return camObj;
}

void MakeGameTitle(engine::Scene& scene, engine::GameObject& canvas) {
  auto& glow =
      kit::UiElement(scene, "TitleGlow", canvas, engine::Anchor::Top, {0, -210}, {1000, 360});
  kit::AddImage(glow, "title_glow", engine::Color(0.55f, 0.75f, 1, 0.88f));
  auto& title = kit::UiElement(scene, "Title", canvas, engine::Anchor::Top, {0, -250}, {900, 220});
  auto& text = kit::AddLabel(title, "Orbelia", 160, engine::Color(0.92f, 0.97f, 1, 1), true);
  text.outline = 5;
  text.outlineColor = engine::Color(0.18f, 0.32f, 0.85f, 1);
  text.shadow = true;
}

}  // namespace scenes
