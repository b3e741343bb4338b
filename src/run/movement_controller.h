#pragma once
// Chooses the control scheme: hold buttons, or swipes.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class MovementController final : public engine::Behaviour<MovementController> {
 public:
  engine::Ref<engine::GameObject> leftButton;    // scene
  engine::Ref<engine::GameObject> rightButton;   // scene
  engine::Ref<engine::GameObject> SwipeManager;  // scene: hidden in hold mode
  engine::Ref<engine::GameObject> MoveManager;   // scene: hidden in hold mode

  void Awake() override;
};

}  // namespace run
