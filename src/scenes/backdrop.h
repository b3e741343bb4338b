#pragma once
// The menu screens' shared sky: the fitted camera, the scrolling star field and a drifting planet,
// and the small idle motions that keep a still screen alive.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/world.h"

namespace scenes {

// Keeps `viewWidth` world units across the screen, so a taller phone shows more sky, not less
// width, and stretches `sky` over all the camera shows, whatever the window's shape, at the
// picture's own density (one picture per 20 x 40 units).
class FitCameraWidth final : public engine::Behaviour<FitCameraWidth> {
 public:
  float viewWidth = 18;
  engine::Ref<engine::SpriteRenderer> sky;
  void LateUpdate() override;
};

// Scrolls the sprite's texture downwards, as if the ship were flying up.
class StarScroll final : public engine::Behaviour<StarScroll> {
 public:
  float speed = 0.035f;  // texture heights per second
  void Update() override;
};

// A gentle sway about the object's starting position, in game time.
class Bob final : public engine::Behaviour<Bob> {
 public:
  float amplitude = 0.25f, period = 3.2f, tilt = 0;
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 base_;
};

// The camera ("Main Camera", tagged "MainCamera"), the star field and, when asked, the planet on
// the left under the title.
engine::GameObject& MakeMenuBackdrop(engine::Scene& scene, bool withPlanet = true);

// The game's name in its glow, 250 UI units below the canvas's top edge: where the loading screen
// and the start menu both show it, so the title stays put across the fade.
void MakeGameTitle(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace scenes
