#pragma once
// The help pages over a run screen: three pictures turned with next and previous, closed by okay
// or quit. Time stands still while they are shown; closing them starts the run slowly.
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace shell {
class DelayController;
}

namespace tutorial {

class Tutorial final : public engine::Behaviour<Tutorial> {
 public:
  static inline int thisPage = 0;

  engine::GameObject* eventSystem = nullptr;  // carries the run's DelayController; scene
  shell::DelayController* delayControllerScript = nullptr;
  engine::GameObject* nextPage = nullptr;      // scene
  engine::GameObject* previousPage = nullptr;  // scene
  engine::GameObject* okayButton = nullptr;    // scene; shown on the last page only
  std::array<std::string, 3> pages;            // pictures, shown on this object's image; scene

  void NextPage();
  void PreviousPage();
  void Okay();
  void QuitTutorial();

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void ShowPage(int index);
  void Close();
};

}  // namespace tutorial
