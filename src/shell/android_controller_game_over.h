#pragma once
// The game-over screen's back key: starts the coin claim while it waits, otherwise goes home at
// once (no transition). A panel over the screen (the quest list) holds the key and takes the
// press itself; the crate panel keeps it.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class AndroidControllerGameOver final : public engine::Behaviour<AndroidControllerGameOver> {
 public:
  engine::Ref<engine::GameObject> coinController;  // scene: carries the coin claim
  engine::Ref<engine::Button> claimButton;         // scene
  engine::Ref<engine::GameObject> CrateActive;     // scene: the crate panel
  engine::Ref<engine::GameObject> questsPanel;     // scene: carries the quest list

  // Starts the claim on the coin-claim object (scene: the claim sits in a layer above this one).
  // Without it the back key presses the claim button, whose bound operation is the claim.
  std::function<void(engine::GameObject* coinController)> startCoinClaim;

  void Update() override;
};

}  // namespace shell
