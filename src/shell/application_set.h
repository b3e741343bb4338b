#pragma once
// A run screen's start-up settings, and the first-play check that shows the help pages.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {

class ApplicationSet final : public engine::Behaviour<ApplicationSet> {
 public:
  static inline constexpr int kTargetFrameRate = 60;

  engine::Ref<engine::GameObject> tutorial;  // scene: the help-pages overlay

  void Awake() override;
  void CheckIfTutorialPlayed();
};

}  // namespace shell
