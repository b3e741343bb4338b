/*
 * Runs the tutorial as numbered steps: each call of UpdateMessage shows an instruction, and for
 * steps 1 and 2 an event follows 1.5 seconds later. The number of the event waits in a field until
 * the delayed call reads it. A crash hands its step to the next Start through a static, so the
 * reloaded scene can resume there. The last step, like the back key, ends in the transition to the
 * start menu.
 */
#include "tutorial/tutorial_manager.h"

#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/lane_mover.h"
#include "screen_base/level_loader_script.h"
#include "tutorial/tutorial_event_shredder.h"
#include "tutorial/tutorial_event_spawner.h"
#include "tutorial/tutorial_player_controller.h"

namespace tutorial {
namespace {

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void TutorialManager::Start() {
  if (run::HoldMode()) {
    SetText("Hold The Left Side of The Screen to Stay on Left");
    Show(leftHi, false);
    Show(midHi, false);
    Show(rightHi, false);
  } else {
    SetText("Swipe Left");
  }
  events = 1;
  TutorialStarted = false;
  step_ = 0;
  retry_ = retryStep;
  retryStep = 0;
  // Only steps 1 and 2 can be resumed; a crash in step 0 plays the normal opening again.
  if (retry_ == 1 || retry_ == 2) {
    // No first move to wait for: the failed step's instruction, and its event after it.
    TutorialStarted = true;
    Invoke(&TutorialManager::RetryStep, 0);
  }
}

// Brings the remover's count, the markers and the message into line with the failed step. For step
// 2 the count becomes 2, and UpdateMessage(2) then schedules event 2.
void TutorialManager::RetryStep() {
  if (auto* remover = world().FindObjectOfType<TutorialEventShredder>()) remover->events = retry_;
  Show(leftHi, false);
  Show(midHi, false);
  Show(rightHi, false);
  // "Swipe Right" to the middle starts from the left lane: the ship goes back there first.
  if (retry_ == 1 && !run::HoldMode())
    if (auto* lanes = world().FindObjectOfType<TutorialPlayerController>()) {
      lanes->desiredLane = 0;
      if (lanes->MoveScript) lanes->MoveScript->MoveLeft();
    }
  UpdateMessage(retry_);
}

void TutorialManager::SetText(const char* text) {
  if (TutorialPanel) TutorialPanel->text = text;
}

void TutorialManager::SpawnEvent(int index) {
  if (!eventSpawner) return;
  if (auto* spawner = eventSpawner->GetComponent<TutorialEventSpawner>())
    spawner->InstantiateEvent(index);
}

void TutorialManager::FirstObject() { SpawnEvent(0); }

// Reads the field when the delay ends, not when the call was scheduled, so changing it in between
// changes what spawns.
void TutorialManager::InvokeEvent() { SpawnEvent(events); }

void TutorialManager::UpdateMessage(int i) {
  const bool hold = run::HoldMode();
  // Other numbers leave the step alone, since a crash uses it to choose where to resume.
  if (i >= 1 && i <= 3) step_ = i;
  switch (i) {
    case 1:
      if (hold) {
        SetText("Release to Stay on Middle");
      } else {
        SetText("Swipe Right");
        Show(leftHi, false);
        Show(midHi, true);
      }
      // Spawns event 1, the value Start left in the field; only step 2 changes it.
      Invoke(&TutorialManager::InvokeEvent, 1.5);
      break;
    case 2:
      if (hold) {
        SetText("Hold The Right Side of The Screen to Stay on Right");
      } else {
        SetText("Swipe Right Again");
        Show(rightHi, true);
        Show(midHi, false);
      }
      events = 2;
      Invoke(&TutorialManager::InvokeEvent, 1.5);
      break;
    case 3:
      Show(rightHi, false);
      Show(midHi, false);
      Show(leftHi, false);
      SetText("Nice job, you are ready to play!\n(You can change your controls in Settings)");
      Show(fireworks, true);
      // Recorded before the four-second wait, so leaving early by the back key still counts.
      player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
      Invoke(&TutorialManager::LoadStartMenu, 4);
      break;
    default:
      break;
  }
}

void TutorialManager::LoadStartMenu() {
  if (!LevelLoader) return;
  if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
    loader->LoadNextLevel("StartMenu", 0);
}

void TutorialBackKey::Update() {
  if (world().Input().BackKeyDown()) Leave();
}

void TutorialBackKey::Leave() {
  if (leaving_ || !TutorialManager) return;
  // The qualified name is needed because the member of the same name hides the type here.
  auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>();
  if (!manager) return;
  // Set only once the manager is found, so an attempt that found none can be repeated, while later
  // presses don't start a second transition.
  leaving_ = true;
  // A crash may have slowed time; the transition waits in scaled time.
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
  manager->LoadStartMenu();
}

}  // namespace tutorial
