#pragma once
// The panel that explains the ranks: the sliding panel with the ranks clips.
#include "screen_base/sliding_panel.h"

namespace run {

class RanksPanel final : public screen_base::SlidingPanel {
 public:
  engine::Ref<engine::GameObject> ranksPanel;  // scene

  RanksPanel() : SlidingPanel("ranksPanelAnimation", "ranksPanelCloseAnimation") {}
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<RanksPanel>(*this);
  }
  void Start() override { TakeParts(ranksPanel); }
};

}  // namespace run
