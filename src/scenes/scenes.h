#pragma once
#include "engine/world.h"

namespace shell {
class LevelLoaderScript;
}

namespace scenes {

// The scene the program opens when --scene does not name another.
inline constexpr const char* kFirstScene = "Title";

// Registers every scene builder of the game with the world.
void RegisterAll(engine::World& world);

// One builder per scene.
void BuildTitle(engine::Scene& scene);
void BuildGame(engine::Scene& scene);
void BuildGameOver(engine::Scene& scene);

// The full-screen transition of every screen: the fade opens as the scene appears, and
// LoadNextLevel closes it before the load.
shell::LevelLoaderScript& MakeLevelLoader(engine::Scene& scene);

}  // namespace scenes
