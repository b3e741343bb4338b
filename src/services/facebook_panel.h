#pragma once
// The start menu's sliding social panel: the sliding panel with the social clips.
#include "screen_base/sliding_panel.h"

namespace services {

class FacebookPanel final : public screen_base::SlidingPanel {
 public:
  engine::Ref<engine::GameObject> facebookPanel;  // scene

  FacebookPanel() : SlidingPanel("fbPanelAnimation", "fbPanelCloseAnimation") {}
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<FacebookPanel>(*this);
  }
  void Awake() override { TakeParts(facebookPanel); }
};

}  // namespace services
