#pragma once
// Every normal screen change: the transition's closing half, then the load.
#include <string>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace screen_base {

class LevelLoaderScript final : public engine::Behaviour<LevelLoaderScript> {
 public:
  engine::Ref<engine::Animator> transition;  // scene; trigger "Start" plays the closing half
  float transitionTime = 1;

  // type: 0 background-replace, 1 background-on-top, 2 at-once-on-top, 3 at-once-replace.
  void LoadNextLevel(const std::string& Scene, int type);
  engine::Routine LoadLevel(std::string Scene, int type);
};

}  // namespace screen_base
