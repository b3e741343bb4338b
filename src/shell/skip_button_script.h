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
  engine::ParticleSystem* CoinSpawner = nullptr;  // scene: the flying coins
  engine::Button* claimButton = nullptr;          // scene
  engine::Button* playButton = nullptr;           // scene
  engine::GameObject* AwardBox = nullptr;         // scene

  // The frame in which the back key last skipped, so that the screen's own back key does not act
  // on the same press as well.
  static inline long backKeySkipFrame = -1;

  void FixedUpdate() override;
  void Skip();
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace shell
