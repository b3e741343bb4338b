#pragma once
// The panel that explains the ranks: the sliding panel with the ranks clips.
#include "screen_base/sliding_panel.h"

namespace run {

class RanksPanel final : public screen_base::SlidingPanel {
 public:
  // True while the panel is open and for 1 s after it closes, so that the menu's back key
  // ignores the press that closed it.
  static inline bool ranksPanelActive = false;

  engine::Ref<engine::GameObject> ranksPanel;  // scene

  RanksPanel()
      : SlidingPanel(ranksPanelActive, "ranksPanelAnimation", "ranksPanelCloseAnimation") {}
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<RanksPanel>(*this);
  }
  void Start() override { TakeParts(ranksPanel); }
};

}  // namespace run
