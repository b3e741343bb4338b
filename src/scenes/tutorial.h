#pragma once
#include "engine/world.h"

namespace scenes {

// The guided tutorial run: scene "Tutorial".
void BuildTutorial(engine::Scene& scene);

// The names of the tutorial's three events, in the order they come: passable on the left, in the
// middle and on the right.
inline constexpr const char* kTutorialEventNames[3] = {"BarEventLeft", "EnemyEventMid",
                                                       "BarEventRight"};

}  // namespace scenes
