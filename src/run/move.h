#pragma once
// Lane movement of the ranked ship.
#include "run/lane_mover.h"

namespace run {

class Spaceship;

class Move final : public LaneMover<Move, Spaceship> {};

}  // namespace run
