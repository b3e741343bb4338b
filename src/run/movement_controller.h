#pragma once
// Chooses the control scheme: hold buttons, or swipes.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class MovementController final : public engine::Behaviour<MovementController> {
 public:
  engine::GameObject* leftButton = nullptr;     // scene
  engine::GameObject* rightButton = nullptr;    // scene
  engine::GameObject* SwipeManager = nullptr;   // scene: hidden in hold mode
  engine::GameObject* MoveManager = nullptr;    // scene: hidden in hold mode

  void Awake() override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace run
