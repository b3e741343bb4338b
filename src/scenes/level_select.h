#pragma once
// The start menu's way into the career: the big "Career" button and the level-select panel.
#include "engine/object.h"
#include "engine/ui.h"

namespace screen_base {
class LevelLoaderScript;
class SFXPlayer;
}  // namespace screen_base

namespace scenes {

// Builds the button on `menuCanvas` (above the ranked button) and the panel, hidden, on
// `panelCanvas`. Returns the career button.
engine::Button& BuildLevelSelect(engine::Scene& scene, engine::GameObject& menuCanvas,
                                 engine::GameObject& panelCanvas, screen_base::SFXPlayer& sfx,
                                 screen_base::LevelLoaderScript& loader);

}  // namespace scenes
