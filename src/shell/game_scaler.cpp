/*
 * Works out the visible world size from the camera and the screen's aspect, then divides it by the
 * background's own size.
 */
#include "shell/game_scaler.h"

#include "engine/object.h"
#include "engine/render.h"
#include "engine/world.h"

namespace shell {

namespace {
constexpr float kBackgroundWidth = 18, kBackgroundHeight = 36;
}

void ScaleToVisibleArea(engine::GameObject& object) {
  engine::World& world = object.world();
  const engine::Camera* camera = world.MainCamera();
  const engine::ScreenInfo& screen = world.Screen();
  if (!camera || screen.width <= 0 || screen.height <= 0) return;
  // orthographicSize is half the visible height: 16 on a 1080 by 1920 screen gives h = 32 and w =
  // 18, so the scale is 1 by about 0.89.
  const float h = 2 * camera->orthographicSize;
  const float w = h * static_cast<float>(screen.width) / static_cast<float>(screen.height);
  object.transform.localScale = {w / kBackgroundWidth, h / kBackgroundHeight, 2};
}

void GameScaler::Awake() { ScaleToVisibleArea(gameObject()); }

void GameScalerStatic::Start() { ScaleToVisibleArea(gameObject()); }

}  // namespace shell
