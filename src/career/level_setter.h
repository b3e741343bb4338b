#pragma once
// On each level button: starts the level the button shows, unless it is locked.
#include "engine/component.h"
#include "engine/object.h"

namespace career {

class LevelSetter final : public engine::Behaviour<LevelSetter> {
 public:
  static constexpr int kLevels = 50;
  // The level being played: 1 to 50 whenever the career scene is loaded.
  static inline int SelectedLevel = 0;

  engine::Ref<engine::GameObject> LevelLoader;  // scene

  void SelectLevel();
};

}  // namespace career
