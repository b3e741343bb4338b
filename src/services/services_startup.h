#pragma once
// Starts the game-services platform when its object starts: after every component created with
// it, so that a scene mover beside it has subscribed to the start-up events first.
#include "engine/component.h"

namespace services {

class ServicesStartup final : public engine::Behaviour<ServicesStartup> {
 public:
  // The game relies on all three; a scene may switch one off.
  bool cloudSaving = true;
  bool autoSignIn = true;
  bool autoCloudLoad = true;

  void Start() override;
};

}  // namespace services
