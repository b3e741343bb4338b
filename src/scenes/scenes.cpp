#include "scenes/scenes.h"

#include "scenes/tutorial.h"

namespace scenes {

void RegisterAll(engine::World& world) {
  // The loading screen is the first scene and nothing loads it by name; the name is for --scene.
  world.RegisterScene("Loading", BuildLoading);
  world.RegisterScene("StartMenu", BuildStartMenu);
  world.RegisterScene("Game", BuildGame);
  world.RegisterScene("GameOver", BuildGameOver);
  world.RegisterScene("CareerMode", BuildCareerMode);
  world.RegisterScene("Tutorial", BuildTutorial);
  world.RegisterScene("Shop", BuildShop);
}

}  // namespace scenes
