#pragma once
// Turns swipes into the lane moves of Move.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class Move;

class PlayerController final : public engine::Behaviour<PlayerController> {
 public:
  engine::Ref<engine::GameObject> moveManager;  // carries the Move; scene
  engine::Ref<Move> MoveScript;
  int desiredLane = 1;  // 0 left, 1 middle, 2 right

  void Start() override;
  void Update() override;
};

}  // namespace run
