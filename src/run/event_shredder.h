#pragma once
// Below the view: removes whatever reaches it, the whole event when it is part of one. The scene
// puts it low enough that the tallest event has left the view whole before its lowest part
// arrives here.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class EventShredder final : public engine::Behaviour<EventShredder> {
 public:
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnCollisionEnter(engine::GameObject& other) override;

 private:
  void Shred(engine::GameObject& other);
};

}  // namespace run
