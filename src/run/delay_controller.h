#pragma once
// The slow start of a run: half speed for the first half second of game time, with no events.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class DelayController final : public engine::Behaviour<DelayController> {
 public:
  static inline constexpr double kSlowTimeScale = 0.5;
  static inline constexpr double kSlowSeconds = 0.5;   // of scaled game time
  static inline constexpr double kPhysicsStep = 0.02;  // at time scale 1

  engine::Ref<engine::GameObject> eventSpawner;  // scene

  void Awake() override;
  void Delay();
  void StartGame();
};

}  // namespace run
