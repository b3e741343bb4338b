/*
 * Gives the shared lane movement code the career ship's own static flags.
 */
#include "career/career_move.h"

#include "career/career_space_ship.h"

namespace career {

bool CareerMove::ShockwaveGlide() { return CareerSpaceShip::shockWavePowerupEnabled; }
bool CareerMove::RocketOnRelease() { return CareerSpaceShip::spawnShockWaveRocket; }

}  // namespace career
