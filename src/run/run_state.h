#pragma once
// What one run shares among its components: the ship's flags and firing period, the glide speed
// and what the speed-ups have added to it, a career level's coins. One object of the run's scene
// carries it (its builder makes it first); the ship, its mover, its near-miss sensor and the
// spawner reach it through a reference, so that each run starts from its own and no run sees
// another's.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class RunState final : public engine::Behaviour<RunState> {
 public:
  // The ship's.
  bool deadoncollider = false;  // down: a fatal hit or the fall, until a revive
  bool spawnShockWaveRocket = false;
  bool shieldActivated = false;
  bool shockWavePowerupEnabled = false;
  bool deactivateNearMissTemporary = false;  // near misses pay nothing for a moment
  float ProjectileFirePeriod = 0.28f;        // the skin's firing period, without the rocket
  // The mover's glide, and what the ranked run's speed-ups added to it (0 elsewhere).
  float StandardSpeed = 30;
  float speed = 30;
  float increaseSpeedPoints = 0;
  // A career level's coins, earned per event passed and paid by its result panel's claims.
  int CareerCoins = 0;
  // The swipe of this frame, from the swipe detector to the lane translator.
  bool swipeLeft = false;
  bool swipeRight = false;
  // The screen flash played when an enemy or bird is shot down: the run's flash object's player,
  // null once that object is gone.
  engine::Ref<engine::Animation> enemyFlash;
};

// The run state `from` reaches: `ref` once set, else the one of `from`'s own scene, which is kept
// in `ref`. A component built where no run scene made one (a test of one component) gets one of
// its own, on an object of the active scene.
RunState& ReachRunState(engine::Ref<RunState>& ref, const engine::Component& from);

}  // namespace run
