#pragma once
// The help pages over a run screen: three pictures turned with next and previous, closed by okay
// or quit. Time stands still while they are shown; closing them starts the run slowly.
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace run {
class DelayController;
}

namespace tutorial {

class Tutorial final : public engine::Behaviour<Tutorial> {
 public:
  int thisPage = 0;  // the page shown: 0, 1 or 2

  engine::Ref<engine::GameObject> eventSystem;  // carries the run's DelayController; scene
  engine::Ref<run::DelayController> delayControllerScript;
  engine::Ref<engine::GameObject> nextPage;      // scene
  engine::Ref<engine::GameObject> previousPage;  // scene
  engine::Ref<engine::GameObject> okayButton;    // scene; shown on the last page only
  std::array<std::string, 3> pages;              // pictures, shown on this object's image; scene

  void NextPage();
  void PreviousPage();
  void Okay();
  void QuitTutorial();

  void Awake() override;
  void Update() override;

 private:
  void ShowPage(int index);
  void Close();
};

}  // namespace tutorial
