#pragma once
// The game-over screen's skip button: cuts the flying-coins show short. The coin transfer itself
// goes on until every coin is in the wallet.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

namespace shell {

class SkipButtonScript final : public engine::Behaviour<SkipButtonScript> {
 public:
  engine::Ref<engine::ParticleSystem> CoinSpawner;  // scene: the flying coins
  engine::Ref<engine::Button> claimButton;          // scene
  engine::Ref<engine::Button> playButton;           // scene
  engine::Ref<engine::GameObject> AwardBox;         // scene

  void FixedUpdate() override;
  void Skip();
};

}  // namespace shell
