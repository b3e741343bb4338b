#include "scenes/scenes.h"

namespace scenes {

void RegisterAll(engine::World& world) {
  world.RegisterScene("Title", BuildTitle);
  world.RegisterScene("Game", BuildGame);
  world.RegisterScene("GameOver", BuildGameOver);
}

}  // namespace scenes
