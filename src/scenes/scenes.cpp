#include "scenes/scenes.h"

#include "scenes/tutorial.h"

namespace scenes {

void RegisterAll(engine::World& world) {
  world.RegisterScene("Title", BuildTitle);
  // Until the start menu has its own screen, the title stands in for it: every way back to the
  // menu leads there.
  world.RegisterScene("StartMenu", BuildTitle);
  world.RegisterScene("Game", BuildGame);
  world.RegisterScene("GameOver", BuildGameOver);
  world.RegisterScene("Tutorial", BuildTutorial);
}

}  // namespace scenes
