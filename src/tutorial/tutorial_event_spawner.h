#pragma once
// Spawns the tutorial's events, one per request, stretched to the visible area.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tutorial {

class TutorialEventSpawner final : public engine::Behaviour<TutorialEventSpawner> {
 public:
  static inline float Speed = -16;

  engine::RefList<engine::GameObject> Events;  // templates 0 (left), 1 (middle), 2 (right); scene
  float Screenheight = 0, Screenwidth = 0;

  void InstantiateEvent(int EventNo);

  void Start() override;
};

}  // namespace tutorial
