#pragma once
// The result panel: the best score, the last run's score, and the best score to the leaderboard.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace run {

class HighScore final : public engine::Behaviour<HighScore> {
 public:
  engine::Ref<engine::Text> highScoreText;      // scene
  engine::Ref<engine::Text> obtainedScoreText;  // scene

  // The stored last score as the panel shows it: the fraction dropped.
  static int ObtainedScoreShown(float obtained);

  void Start() override;
};

}  // namespace run
