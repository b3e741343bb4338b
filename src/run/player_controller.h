#pragma once
// Turns swipes into the lane moves of Move.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class Move;

class PlayerController final : public engine::Behaviour<PlayerController> {
 public:
  engine::GameObject* moveManager = nullptr;  // carries the Move; scene
  Move* MoveScript = nullptr;
  int desiredLane = 1;  // 0 left, 1 middle, 2 right

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace run
