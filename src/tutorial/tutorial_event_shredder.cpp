/*
 * Removes each event that reaches the trigger and moves the tutorial on by one message. The events
 * counter holds the step passed to the manager.
 */
#include "tutorial/tutorial_event_shredder.h"

#include "engine/world.h"
#include "tutorial/tutorial_manager.h"

namespace tutorial {

void TutorialEventShredder::Start() { events = 0; }

void TutorialEventShredder::OnTriggerEnter(engine::GameObject& other) {
  engine::GameObject* event = other.parent();
  // The middle event always leads to the right-lane step, whatever came before it.
  if (event && event->CompareTag("EnemyEventMid")) events = 1;
  // The tag is read before this, while the event still exists; an object without a parent is
  // destroyed itself.
  world().Destroy(event ? *event : other);
  CallNextEvent();
}

void TutorialEventShredder::CallNextEvent() {
  // After a middle event the counter was just set to 1, so the manager receives 2.
  events += 1;
  if (!TutorialManager) return;
  if (auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>())
    manager->UpdateMessage(events);
}

void TutorialEventShredder::LoadStartMenu() {
  world().LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
}

}  // namespace tutorial
