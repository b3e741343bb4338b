#pragma once
// Lane movement and swipes of the career ship: the ranked glide, with the career ship's flags and
// its own shared speed, so a level never touches the ranked run's.
#include "run/lane_mover.h"

namespace career {

class CareerSpaceShip;

class CareerMove final : public run::LaneMover<CareerMove, CareerSpaceShip> {
 public:
  static bool ShockwaveGlide();
  static bool RocketOnRelease();
};

class CareerPlayerController final
    : public run::LaneTranslator<CareerPlayerController, CareerMove> {};

}  // namespace career
