#include "run/movement_controller.h"

#include "run/lane_mover.h"

#include "player_data/synced_variables.h"

namespace run {
namespace {
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void MovementController::Awake() {
  // Any value but hold leaves the scene as built: swipe objects on, hold buttons off.
  if (!HoldMode()) return;
  Show(leftButton, true);
  Show(rightButton, true);
  Show(SwipeManager, false);
  Show(MoveManager, false);
}

}  // namespace run
