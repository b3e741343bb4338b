#pragma once
// The ship's near-miss sensor: a close pass pays a coin if the ship is still up 0.3 s later. Each
// strip is one close pass, however often the ship slips out of it and back while it goes by.
#include <unordered_set>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "run/run_state.h"

namespace screen_base {
class SFXPlayer;
}

namespace run {

class SpaceshipNearMiss final : public engine::Behaviour<SpaceshipNearMiss> {
 public:
  // What a close pass pays, and how long the ship must stay up after it to earn it.
  static constexpr int kRewardCoins = 1;
  static constexpr double kSurvivalSeconds = 0.3;

  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer
  engine::Vec3 rotation;                                // the sensor's own, at creation
  engine::Ref<engine::GameObject> NearMissAnimation;    // the badge; scene
  engine::Vec3 nearMissAnimationRotation;               // the badge's, at creation
  engine::Ref<engine::Animation> nearMissAnim;          // on the badge
  engine::Ref<RunState> runState;  // the run's: whether its ship is down or its pay suspended

  void CheckNearMissSurvival();

  void Awake() override;
  void LateUpdate() override;
  void OnTriggerExit(engine::GameObject& other) override;

 private:
  // The run's ship is up and near misses are not suspended.
  bool ShipMayEarn(bool alsoSuspension);
  std::unordered_set<unsigned long> passed_;  // strips whose check was scheduled, by object id
};

}  // namespace run
