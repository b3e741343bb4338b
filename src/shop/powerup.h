#pragma once
// One upgrade row per power-up: its level and the price of the next half second, from 5 s to 10 s.
// The row's tag picks the power-up.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace screen_base {
class SFXPlayer;
}

namespace shop {

class Powerup final : public engine::Behaviour<Powerup> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created
  engine::Ref<engine::Text> levelUpgradeText;           // scene
  engine::Ref<engine::Text> priceButtonText;            // scene
  float rocketPowerupTime = 0, shieldPowerupTime = 0, shockwavePowerupTime = 0,
        shockwaveRocketPowerupTime = 0;
  std::string powerupName;
  float thisPowerup = 0;
  int price = 0;
  bool maxedOut = false;

  // The ladder: a duration, its labels and the price of the step after it (0 at the top).
  struct Step {
    float duration;
    const char* level;
    const char* button;
    int price;
  };
  static const Step* Ladder(int* count);

  void Awake() override;
  void UpgradePowerup();
  void UpdatePowerup();
  void ReSave();
};

}  // namespace shop
