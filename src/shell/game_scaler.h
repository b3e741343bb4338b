#pragma once
// Stretches a full-screen background (18 by 36 world units at scale 1) over the visible area of
// the main camera. GameScaler reads the camera when it is created, so it relies on the camera
// having been sized before it; GameScalerStatic reads it when it starts, after everything in the
// scene was created.
#include "engine/component.h"

namespace shell {

// Shared by both: sets `object`'s local scale from the main camera.
void ScaleToVisibleArea(engine::GameObject& object);

class GameScaler final : public engine::Behaviour<GameScaler> {
 public:
  void Awake() override;
};

class GameScalerStatic final : public engine::Behaviour<GameScalerStatic> {
 public:
  void Start() override;
};

}  // namespace shell
