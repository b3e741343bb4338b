#include "scenes/scenes.h"

namespace scenes {

void RegisterAll(engine::World& world) {
  world.RegisterScene("Title", BuildTitle);
}

}  // namespace scenes
