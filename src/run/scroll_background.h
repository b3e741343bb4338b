#pragma once
// The backdrop: its picture scrolls at a constant rate with game time.
#include "engine/component.h"
#include "engine/render.h"

namespace run {

class ScrollBackground final : public engine::Behaviour<ScrollBackground> {
 public:
  float speed = 0.2f;

  void Start() override;
  void Update() override;

 private:
  engine::SpriteRenderer* renderer_ = nullptr;  // on the same object
};

}  // namespace run
