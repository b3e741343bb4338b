#pragma once
// Keeps a power-up from resting on an obstacle: it jumps up the screen for a moment, then falls on.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class PowerUpCollisonScript final : public engine::Behaviour<PowerUpCollisonScript> {
 public:
  void ResetVelocity();

  void OnTriggerEnter(engine::GameObject& other) override;

 private:
  void SetVelocity(float y);
};

}  // namespace run
