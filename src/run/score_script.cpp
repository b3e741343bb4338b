/*
 * Zeroes the class-wide score at start and copies it into the label on each fixed step.
 */
#include "run/score_script.h"

#include <string>

#include "engine/object.h"

namespace run {

void ScoreScript::DisplayScore() {
  if (scoretext) scoretext->text = std::to_string(score);
}

void ScoreScript::Start() {
  score = 0;
  scoretext = gameObject().GetComponent<engine::Text>();
}

void ScoreScript::FixedUpdate() { DisplayScore(); }

}  // namespace run
