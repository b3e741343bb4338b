#pragma once
// The autopilot's shopping: in an open shop, press the button of the cheapest thing the balance
// pays for (a coin ship the career has opened, a shockwave colour, an upgrade step), the first of
// equals in shop order. Returns its name, or "" when nothing is affordable.
#include <string>

#include "engine/world.h"

namespace scenes {

std::string BuyCheapest(engine::World& world);

}  // namespace scenes
