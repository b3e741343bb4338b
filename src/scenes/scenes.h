#pragma once
#include "engine/world.h"

namespace scenes {

// The scene the program opens when --scene does not name another.
inline constexpr const char* kFirstScene = "Title";

// Registers every scene builder of the game with the world.
void RegisterAll(engine::World& world);

// One builder per scene.
void BuildTitle(engine::Scene& scene);

}  // namespace scenes
