#pragma once
// Above the view: removes the ship's projectiles and rockets, nothing else.
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class BulletShredder final : public engine::Behaviour<BulletShredder> {
 public:
  void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace run
