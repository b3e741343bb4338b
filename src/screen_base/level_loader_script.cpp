#include "screen_base/level_loader_script.h"

#include "engine/object.h"
#include "engine/world.h"

namespace screen_base {

void LevelLoaderScript::LoadNextLevel(const std::string& Scene, int type) {
  StartRoutine(LoadLevel(Scene, type));
}

engine::Routine LevelLoaderScript::LoadLevel(std::string Scene, int type) {
  if (transition) transition->SetTrigger("Start");
  // Scaled time: a transition started while paused waits for time to run again.
  co_await engine::Wait(transitionTime);
  world().LoadScene(Scene, static_cast<engine::LoadType>(type));
}

}  // namespace screen_base
