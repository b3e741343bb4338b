#pragma once
// The pause overlay of the run screens, and the pause and resume steps their back keys share.
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace shell {

// All audio paused, time stopped, the overlay up and the pause button away.
void PauseRun(engine::World& world, engine::GameObject* tapToContinue, engine::Button* pauseButton);
// The run was paused: by this component's button or the back key, or on return from the background.
bool RunPaused(const engine::GameObject* tapToContinue);
// Audio comes back only while the sound setting is on ("SoundSettings" 0): a player who switched
// sound off stays silent after a pause.
void ResumeAudio(engine::World& world);
// The transition to `scene` on the LevelLoaderScript that `levelLoader` carries.
void LoadWithTransition(engine::GameObject* levelLoader, const std::string& scene);

class PauseButton final : public engine::Behaviour<PauseButton> {
 public:
  engine::Ref<engine::Button> pauseButton;        // scene
  engine::Ref<engine::GameObject> tapToContinue;  // scene: the pause overlay
  engine::Ref<engine::GameObject> LevelLoader;    // scene
  // The revive offer. From the fatal hit (the ship's fall before the offer included) until a
  // revive hides it, the offer is the one thing to answer: no pause, and the button is away.
  engine::Ref<engine::GameObject> revivePanel;  // scene

  void PauseGame();
  void ResumeGame();
  void QuitGame();
  // A run that the player left for another window comes back paused, as a phone game does.
  void Update() override;
  // The ship is down: the revive offer is up, or the run ends after it.
  bool ShipDown() const { return revivePanel && revivePanel->activeSelf(); }
  // The back key while the ship is down: the offer, once it is shown, is declined. True when the
  // ship was down (the key is then spent here).
  bool BackWhileDown();

 private:
  bool hiddenWhileDown_ = false;
};

}  // namespace shell
