#pragma once
// Lines up the pages of a swipeable panel from the position of its first page.
#include "engine/component.h"
#include "engine/ui.h"

namespace shell {

class PanelReposition final : public engine::Behaviour<PanelReposition> {
 public:
  engine::Image* panel2 = nullptr;  // scene
  engine::Image* panel3 = nullptr;  // scene
  engine::Image* panel4 = nullptr;  // scene

  void Start() override;
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace shell
