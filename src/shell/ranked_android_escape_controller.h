#pragma once
// The ranked run's back key: pauses the run, or resumes it when the pause overlay is up.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
}

namespace shell {

class RankedAndroidEscapeController final : public engine::Behaviour<RankedAndroidEscapeController> {
 public:
  engine::Button* pauseButton = nullptr;        // scene
  engine::GameObject* tapToContinue = nullptr;  // scene: the pause overlay
  engine::GameObject* LevelLoader = nullptr;    // scene

  void Update() override;
  void ExitGame();
  void ContinueGame();
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace shell
