#pragma once
// Lane movement of the tutorial ship: the ranked glide and snap back, without power-ups, revive or
// highlights; every glide leaves a trail, and the first move of either side starts the tutorial.
#include "run/lane_mover.h"

namespace tutorial {

class TutorialSpaceship;

class TutorialMove final : public run::LaneMover<TutorialMove, TutorialSpaceship> {
 public:
  engine::Ref<engine::GameObject> TutorialManager;  // carries the TutorialManager; scene

  void StartTutorial();

  // The tutorial ship has no power-ups (its run's shockwave flags stay off); it trails on every
  // glide instead.
  static constexpr bool kTrailOnEveryGlide = true;
  void OnPressed();
};

}  // namespace tutorial
