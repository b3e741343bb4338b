#pragma once
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace screen_base {
class LevelLoaderScript;
class SFXPlayer;
}  // namespace screen_base

namespace scenes {

// The scene the program opens when --scene does not name another: the loading screen.
inline constexpr const char* kFirstScene = "Loading";

// The music of the start menu and the shop.
inline constexpr const char* kTitleTheme = "title_theme";

// Registers every scene builder of the game with the world.
void RegisterAll(engine::World& world);

// One builder per scene.
void BuildLoading(engine::Scene& scene);
void BuildStartMenu(engine::Scene& scene);
void BuildGame(engine::Scene& scene);
void BuildGameOver(engine::Scene& scene);
void BuildCareerMode(engine::Scene& scene);
void BuildShop(engine::Scene& scene);

// The round button into the shop, with its caption under it.
engine::Button& MakeShopButton(engine::Scene& scene, engine::GameObject& parent,
                               engine::Anchor anchor, engine::Vec2 offset,
                               screen_base::SFXPlayer& sfx, screen_base::LevelLoaderScript& loader);
// A ship preview that wears the equipped skin.
void AddEquippedSkin(engine::SpriteRenderer& ship);

// The full-screen transition of every screen: the fade opens as the scene appears, and
// LoadNextLevel closes it before the load. `holdSeconds` keeps the screen in view that much longer
// before the fade closes (the loading screen's title).
screen_base::LevelLoaderScript& MakeLevelLoader(engine::Scene& scene, float holdSeconds = 0);

// The screen's sound-effect player ("SFXPlayer") with every clip of the game.
screen_base::SFXPlayer& MakeSfxPlayer(engine::Scene& scene);

}  // namespace scenes
