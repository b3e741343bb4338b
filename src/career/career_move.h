#pragma once
// Lane movement and swipes of the career ship: the ranked glide, with the level's own run state.
#include "run/lane_mover.h"

namespace career {

class CareerSpaceShip;

class CareerMove final : public run::LaneMover<CareerMove, CareerSpaceShip> {};

class CareerPlayerController final
    : public run::LaneTranslator<CareerPlayerController, CareerMove> {};

}  // namespace career
