#pragma once
// The game-over screen's back key: starts the coin claim while it waits, otherwise goes home at
// once (no transition).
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

  // The quest list's open flag; while it is set the back key is the quest list's own. Set by the
  // quest list once it exists; none means the list is closed.
  static inline const bool* questListOpen = nullptr;
  // Starts the claim on the coin-claim object. Until the claim component provides it, the back key
  // presses the claim button, whose bound operation is the claim.
  static inline std::function<void(engine::GameObject* coinController)> startCoinClaim;

  void Update() override;
};

}  // namespace shell
