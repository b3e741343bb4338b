#pragma once
// Turns swipes into the lane moves of Move.
#include "run/lane_mover.h"
#include "run/move.h"

namespace run {

class PlayerController final : public LaneTranslator<PlayerController, Move> {};

}  // namespace run
