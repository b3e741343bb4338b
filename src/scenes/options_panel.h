#pragma once
// The options page over the settings panel: volumes, fewer flashes and the keys.
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace screen_base {
class SFXPlayer;
}

namespace scenes::parts {

// Builds the page (hidden) on `canvas` above the settings panel; `opener` shows it.
engine::GameObject& BuildOptionsPanel(engine::Scene& scene, engine::GameObject& canvas,
                                      screen_base::SFXPlayer& sfx, engine::Button& opener);

}  // namespace scenes::parts
