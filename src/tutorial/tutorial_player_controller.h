#pragma once
// Turns swipes into the lane moves of TutorialMove, with the ranked lane table.
#include "engine/component.h"
#include "engine/object.h"

namespace tutorial {

class TutorialMove;

class TutorialPlayerController final : public engine::Behaviour<TutorialPlayerController> {
 public:
  engine::GameObject* moveManager = nullptr;  // carries the TutorialMove; scene
  TutorialMove* MoveScript = nullptr;
  int desiredLane = 1;  // 0 left, 1 middle, 2 right

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace tutorial
