#pragma once
// Spawns the tutorial's events, one per request, stretched to the visible area.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "run/run_state.h"

namespace tutorial {

class TutorialEventSpawner final : public engine::Behaviour<TutorialEventSpawner> {
 public:
  float Speed = -16;  // the events' fall

  engine::RefList<engine::GameObject> Events;  // templates 0 (left), 1 (middle), 2 (right); scene
  float Screenheight = 0, Screenwidth = 0;
  engine::Ref<run::RunState> runState;  // the tutorial's run state: its glide starts here

  void InstantiateEvent(int EventNo);

  void Start() override;
};

}  // namespace tutorial
