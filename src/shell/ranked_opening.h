#pragma once
// The moment ranked play opens (career level 5), marked once: the first time the start menu
// shows after it, the ranked button pulses and a line under it says it is open.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {

class RankedOpening final : public engine::Behaviour<RankedOpening> {
 public:
  static inline constexpr double kPulseSeconds = 4;  // real time: the menu may stand still

  engine::Ref<engine::GameObject> RankButton;  // scene
  engine::Ref<engine::GameObject> Note;        // scene: hidden; the line that says it is open
  engine::Ref<engine::GameObject> Hidden;      // scene: what the note stands in place of

  void Awake() override;
  void Update() override;

 private:
  bool celebrating_ = false;
  double elapsed_ = 0;
};

}  // namespace shell
