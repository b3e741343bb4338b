#pragma once
// What a run hands on to the screens after it: its score and its coins, which reach the wallet
// only when claimed on the result screen (a career level keeps the coins of the level before),
// and the tutorial step a crashed tutorial retries.
// One object of the world carries it across scene changes, made by the first that asks for it;
// every other component reaches it through TheRunResult, and a new world starts from nothing.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/world.h"

namespace run {

class RunResult final : public engine::Behaviour<RunResult> {
 public:
  int score = 0;        // the ranked run's points
  float obtained = 0;   // the score the run ended on, for the result screen
  int coin_amount = 0;  // the run's coins, pending until claimed
  // The tutorial step a crash starts again at, read (and cleared) by the tutorial's next start:
  // 0 is the beginning. A crash sets it just before the scene is loaded again, so any other way
  // in begins afresh.
  int tutorialRetryStep = 0;
};

RunResult& TheRunResult(engine::World& world);
// Without making one: null when no run has left a result yet.
const RunResult* FindRunResult(const engine::World& world);

}  // namespace run
