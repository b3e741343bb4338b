#pragma once
// Turns swipes into the lane moves of TutorialMove, with the ranked lane table.
#include "run/lane_mover.h"
#include "tutorial/tutorial_move.h"

namespace tutorial {

class TutorialPlayerController final
    : public run::LaneTranslator<TutorialPlayerController, TutorialMove> {};

}  // namespace tutorial
