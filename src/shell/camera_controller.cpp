#include "shell/camera_controller.h"

#include "engine/object.h"
#include "engine/world.h"

namespace shell {

void CameraController::Awake() {
  _camera = gameObject().GetComponent<engine::Camera>();
  const engine::ScreenInfo& screen = world().Screen();
  // A zero-width window (minimised) would give an infinite size; keep the last good one.
  if (!_camera || screen.width <= 0 || screen.height <= 0) return;
  _camera->orthographicSize =
      sceneWidth / static_cast<float>(screen.width) * 0.5f * static_cast<float>(screen.height);
}

}  // namespace shell
