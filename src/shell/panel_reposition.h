#pragma once
// Lines up the pages of a swipeable panel from the position of its first page.
#include "engine/component.h"
#include "engine/ui.h"

namespace shell {

class PanelReposition final : public engine::Behaviour<PanelReposition> {
 public:
  engine::Ref<engine::Image> panel2;  // scene
  engine::Ref<engine::Image> panel3;  // scene
  engine::Ref<engine::Image> panel4;  // scene

  void Start() override;
};

}  // namespace shell
