#pragma once
// The revive offer of the ranked run: the shared offer, on the ranked spawner and ship.
#include "ads/revive_core.h"

namespace run {
class EventSpawner;
class Spaceship;
class PlayerController;
}  // namespace run

namespace ads {

class ReviveRanked final
    : public ReviveCore<ReviveRanked, run::EventSpawner, run::Spaceship, run::PlayerController> {};

}  // namespace ads
