#pragma once
// Sizes the camera so that exactly `sceneWidth` world units fit across the screen, whatever its
// height.
#include "engine/component.h"
#include "engine/render.h"

namespace shell {

class CameraController final : public engine::Behaviour<CameraController> {
 public:
  float sceneWidth = 18;
  engine::Camera* _camera = nullptr;

  void Awake() override;
};

}  // namespace shell
