#include "run/delay_controller.h"

#include "engine/world.h"

namespace run {

void DelayController::Awake() { Delay(); }

void DelayController::Delay() {
  if (eventSpawner) eventSpawner->SetActive(false);
  Time().timeScale = kSlowTimeScale;
  // The physics step follows the time scale, so the slow phase keeps as many steps per real second.
  Time().fixedDeltaTime = kPhysicsStep * kSlowTimeScale;
  Invoke(&DelayController::StartGame, kSlowSeconds);
}

void DelayController::StartGame() {
  Time().timeScale = 1;
  Time().fixedDeltaTime = kPhysicsStep;
  if (eventSpawner) eventSpawner->SetActive(true);
}

}  // namespace run
