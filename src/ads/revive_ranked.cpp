/*
 * Instantiates the revive offer for the ranked run, where its spawner, ship and lane types are
 * complete.
 */
#include "ads/revive_ranked.h"

#include "ads/revive_core_impl.h"
#include "run/event_spawner.h"
#include "run/player_controller.h"
#include "run/spaceship.h"

template class ads::ReviveCore<ads::ReviveRanked, run::EventSpawner, run::Spaceship,
                               run::PlayerController>;
