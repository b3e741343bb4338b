#pragma once
// The ranked run's back key: pauses the run, or resumes it when the pause overlay is up.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class RankedAndroidEscapeController final
    : public engine::Behaviour<RankedAndroidEscapeController> {
 public:
  engine::Ref<engine::Button> pauseButton;        // scene
  engine::Ref<engine::GameObject> tapToContinue;  // scene: the pause overlay
  engine::Ref<engine::GameObject> LevelLoader;    // scene

  void Update() override;
  void ExitGame();
  void ContinueGame();
};

}  // namespace shell
