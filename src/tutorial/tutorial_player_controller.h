#pragma once
// Turns swipes into the lane moves of TutorialMove, with the ranked lane table.
#include "engine/component.h"
#include "engine/object.h"

namespace tutorial {

class TutorialMove;

class TutorialPlayerController final : public engine::Behaviour<TutorialPlayerController> {
 public:
  engine::Ref<engine::GameObject> moveManager;  // carries the TutorialMove; scene
  engine::Ref<TutorialMove> MoveScript;
  int desiredLane = 1;  // 0 left, 1 middle, 2 right

  void Start() override;
  void Update() override;
};

}  // namespace tutorial
