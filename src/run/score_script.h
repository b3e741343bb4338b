#pragma once
// The label of the ranked run's score (the run's result keeps the score).
#include "engine/component.h"
#include "engine/ui.h"

namespace run {

class ScoreScript final : public engine::Behaviour<ScoreScript> {
 public:
  engine::Ref<engine::Text> scoretext;  // the label on the same object

  void DisplayScore();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace run
