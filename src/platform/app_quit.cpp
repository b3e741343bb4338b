/*
 * Passes the quit request to the current world, if one exists.
 */
#include "platform/app_quit.h"

#include "engine/world.h"
#include "platform/services.h"

namespace platform {

void DesktopAppQuit::Quit() {
  if (engine::World* world = Current().world) world->RequestQuit();
}

}  // namespace platform
