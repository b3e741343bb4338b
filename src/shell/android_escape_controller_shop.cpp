/*
 * Loads the start menu on a back press; LoadPending is tested first, so a press during a pending
 * load is not taken.
 */
#include "shell/android_escape_controller_shop.h"

#include "engine/input.h"
#include "engine/world.h"

namespace shell {

void AndroidEscapeControllerShop::Update() {
  engine::InputState& input = world().Input();
  if (world().LoadPending() || !input.TakeBackKey()) return;
  world().LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
}

}  // namespace shell
