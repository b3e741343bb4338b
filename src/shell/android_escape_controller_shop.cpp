/*
 * Turns a back-key press into a scene load, ignoring it while another load is pending and
 * consuming it otherwise.
 */
#include "shell/android_escape_controller_shop.h"

#include "engine/input.h"
#include "engine/world.h"

namespace shell {

void AndroidEscapeControllerShop::Update() {
  engine::InputState& input = world().Input();
  if (!input.BackKeyDown() || world().LoadPending()) return;
  input.ConsumeBackKey();
  world().LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
}

}  // namespace shell
