#pragma once
// The ranked run's score and its label.
#include "engine/component.h"
#include "engine/ui.h"

namespace run {

class ScoreScript final : public engine::Behaviour<ScoreScript> {
 public:
  static inline int score = 0;
  engine::Ref<engine::Text> scoretext;  // the label on the same object

  static void AddScore(int scoreAmount) { score += scoreAmount; }
  void DisplayScore();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace run
