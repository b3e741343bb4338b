#pragma once
// Below the ship: removes each tutorial event that has passed and moves the script on a step.
#include "engine/component.h"
#include "engine/object.h"

namespace tutorial {

class TutorialEventShredder final : public engine::Behaviour<TutorialEventShredder> {
 public:
  engine::Ref<engine::GameObject> TutorialManager;  // carries the TutorialManager; scene
  int events = 0;                                   // the step counter

  void CallNextEvent();
  void LoadStartMenu();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace tutorial
