#include "shell/pause_button.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "run/run_services.h"
#include "screen_base/level_loader_script.h"

namespace shell {

void PauseRun(engine::World& world, engine::GameObject* tapToContinue,
              engine::Button* pauseButton) {
  world.Audio().SetPaused(true);
  world.Time().timeScale = 0;
  if (tapToContinue) tapToContinue->SetActive(true);
  if (pauseButton) pauseButton->gameObject().SetActive(false);
}

void ResumeAudio(engine::World& world) {
  // Any value but "on" leaves the pause in place, so an unknown setting never turns sound on.
  if (player_data::Settings().GetInt(player_data::keys::SoundSettings) == 0)
    world.Audio().SetPaused(false);
}

void LoadWithTransition(engine::GameObject* levelLoader, const std::string& scene) {
  if (auto* loader =
          levelLoader ? levelLoader->GetComponent<screen_base::LevelLoaderScript>() : nullptr)
    loader->LoadNextLevel(scene, 0);
}

bool RunPaused(const engine::GameObject* tapToContinue) {
  return tapToContinue && tapToContinue->activeSelf();
}

void PauseButton::PauseGame() {
  if (RunPaused(tapToContinue) || ShipDown()) return;
  PauseRun(world(), tapToContinue, pauseButton);
}

bool PauseButton::BackWhileDown() {
  if (!ShipDown()) return false;
  if (auto* offer = revivePanel->GetComponent<run::ReviveOffer>(); offer && offer->Answerable())
    offer->Decline();
  return true;
}

void PauseButton::Update() {
  if (pauseButton) {
    engine::GameObject& button = pauseButton->gameObject();
    if (ShipDown() && button.activeSelf()) {
      button.SetActive(false);
      hiddenWhileDown_ = true;
    } else if (!ShipDown() && hiddenWhileDown_) {
      hiddenWhileDown_ = false;
      if (!RunPaused(tapToContinue)) button.SetActive(true);
    }
  }
  // Only a run still in play: the pause button is away once the run has ended.
  const bool inPlay = pauseButton && pauseButton->gameObject().activeInHierarchy();
  if (world().Input().AppResumed() && inPlay) PauseGame();
  // The pause key (P, or a pad's Start) does what the pause button and the overlay's tap do.
  if (!world().Input().GetKeyDown(engine::Key::Pause)) return;
  if (inPlay)
    PauseGame();
  else if (RunPaused(tapToContinue))
    ResumeGame();
}

void PauseButton::ResumeGame() {
  ResumeAudio(world());
  Time().timeScale = 1;
  if (tapToContinue) tapToContinue->SetActive(false);
  if (pauseButton) pauseButton->gameObject().SetActive(true);
}

void PauseButton::QuitGame() {
  ResumeAudio(world());
  // The transition waits in scaled time: from a paused run it would never finish.
  Time().timeScale = 1;
  LoadWithTransition(LevelLoader, "StartMenu");
}

}  // namespace shell
