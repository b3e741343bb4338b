#pragma once
// Gives a particle effect the shockwave colour the player selected.
#include <string>
#include <vector>

#include "engine/component.h"

namespace run {

class Shockwave final : public engine::Behaviour<Shockwave> {
 public:
  // Particle pictures by kind: 1 "Spicy", 2 "Full", 3 "Lil", 4 "Edgy"; entry 0 is not used.
  // Template.
  std::vector<std::string> materialsList;

  void Start() override;
};

}  // namespace run
