#pragma once
#include "engine/world.h"

namespace scenes {
// Registers every scene builder of the game with the world.
void RegisterAll(engine::World& world);
}  // namespace scenes
