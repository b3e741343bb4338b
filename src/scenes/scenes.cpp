#include "scenes/scenes.h"

namespace scenes {
void RegisterAll(engine::World&) {}
}  // namespace scenes
