#pragma once
// The screen flash when an enemy or bird is shot down: one animation player for the whole class.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"

namespace run {

class PlayEnemyFlash final : public engine::Behaviour<PlayEnemyFlash> {
 public:
  // The player on the flash object that started last; reads as null once that object is gone, so
  // a scene left behind cannot be played into.
  static inline engine::Ref<engine::Animation> Animation;

  static void PlayEnemyAnimation();

  void Start() override;
};

}  // namespace run
