#pragma once
// Fewer flashes, for players sensitive to flashing: on a flash or explosion object, with the
// option on, a flash over the whole view stays under a brightness limit and at most three
// flashes start in any second; explosions burn dimmer and blend without adding light.
#include "engine/component.h"

namespace run {

class FlashLimit final : public engine::Behaviour<FlashLimit> {
 public:
  // The brightest a full-screen flash may be, as the alpha of white over the view.
  static constexpr float kMaxAlpha = 0.2f;
  static constexpr int kPerSecond = 3;
  // How much of an explosion's light is kept.
  static constexpr float kExplosionLight = 0.45f;

  bool fullScreen = true;  // a flash over the view; otherwise an explosion

  // A full-screen flash is about to start at this real time: whether it may (always true with
  // the option off). A flash that may not start stays dark.
  static bool MayStart(double realTime);
  static void ForgetStarts();

  void Awake() override;
  void LateUpdate() override;

 private:
  bool dark_ = false;
  void Cap();
};

}  // namespace run
