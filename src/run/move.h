#pragma once
// Lane movement of the ranked ship.
#include "run/lane_mover.h"

namespace run {

class Spaceship;

class Move final : public LaneMover<Move, Spaceship> {
 public:
  static bool ShockwaveGlide();
  static bool RocketOnRelease();
};

}  // namespace run
