#pragma once
// The shop's back key: the start menu at once, without the transition or a sound.
#include "engine/component.h"

namespace shell {

class AndroidEscapeControllerShop final : public engine::Behaviour<AndroidEscapeControllerShop> {
 public:
  void Update() override;
};

}  // namespace shell
