#include "scenes/scenes.h"

#include "scenes/tutorial.h"

namespace scenes {

void RegisterAll(engine::World& world) {
  world.RegisterScene("Title", BuildTitle);
  world.RegisterScene("Game", BuildGame);
  world.RegisterScene("GameOver", BuildGameOver);
  world.RegisterScene("Tutorial", BuildTutorial);
}

}  // namespace scenes
