/*
 * Sets the run's score to zero at Start, then copies it into the label every fixed step; without a
 * Text nothing is shown.
 */
#include "run/score_script.h"

#include <string>

#include "engine/object.h"
#include "run/run_result.h"

namespace run {

void ScoreScript::DisplayScore() {
  if (scoretext) scoretext->text = std::to_string(TheRunResult(world()).score);
}

void ScoreScript::Start() {
  TheRunResult(world()).score = 0;
  scoretext = gameObject().GetComponent<engine::Text>();
}

void ScoreScript::FixedUpdate() { DisplayScore(); }

}  // namespace run
