/*
 * Pays for close passes in two steps: leaving a strip schedules a check, and the check pays if the
 * ship is still up. Both steps read the ship's flags from RunState.
 */
#include "run/spaceship_near_miss.h"

#include "engine/world.h"
#include "run/pay.h"
#include "run/play_checks.h"
#include "screen_base/sfx_player.h"

namespace run {

void SpaceshipNearMiss::Awake() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  rotation = gameObject().transform.localEulerAngles;
  if (NearMissAnimation) {
    nearMissAnimationRotation = NearMissAnimation->transform.localEulerAngles;
    nearMissAnim = NearMissAnimation->GetComponent<engine::Animation>();
  }
}

// The ship's flip animations turn its children; the sensor and the badge stay upright.
void SpaceshipNearMiss::LateUpdate() {
  gameObject().transform.localEulerAngles = rotation;
  if (NearMissAnimation) NearMissAnimation->transform.localEulerAngles = nearMissAnimationRotation;
}

// Leaving a strip asks with true, the later check with false: a shield broken 0.1 s after a pass
// suspends new passes but does not cancel the coin due at 0.3 s.
bool SpaceshipNearMiss::ShipMayEarn(bool alsoSuspension) {
  const RunState& run = ReachRunState(runState, *this);
  return !run.deadoncollider && !(alsoSuspension && run.deactivateNearMissTemporary);
}

void SpaceshipNearMiss::OnTriggerExit(engine::GameObject& other) {
  if (!other.CompareTag("NearMiss") || !ShipMayEarn(true)) return;
  // Comes after the test above, so a strip left during a suspension is not recorded and may still
  // count on a later exit.
  if (!passed_.insert(other.id()).second) return;
  PlayChecks::NearMissLeft(other);
  Invoke(&SpaceshipNearMiss::CheckNearMissSurvival, kSurvivalSeconds);
}

void SpaceshipNearMiss::CheckNearMissSurvival() {
  if (!ShipMayEarn(false)) return;
  if (nearMissAnim) nearMissAnim->Play("NearMissAnimation");
  PayCoins(world(), kRewardCoins, nullptr);
  if (SFXPlayerScript) SFXPlayerScript->PlayNearMissSFX();
}

}  // namespace run
