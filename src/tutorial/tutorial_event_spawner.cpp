/*
 * Spawns falling copies of the event templates, scaled so that an 18 by 36 layout fills the area
 * measured in Start, which must come before the first InstantiateEvent or the scale would be zero.
 */
#include "tutorial/tutorial_event_spawner.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace tutorial {

// Measured once every component of the scene exists, so the camera has been fitted already.
void TutorialEventSpawner::Start() {
  const engine::Camera* camera = world().MainCamera();
  Screenheight = camera ? 2 * camera->orthographicSize : 36;
  const engine::ScreenInfo& screen = world().Screen();
  // Width follows the screen's aspect: 36 units high on a 1080 by 2400 screen gives 16.2.
  Screenwidth = screen.height > 0 ? Screenheight * screen.width / screen.height : Screenheight / 2;
  run::RunState& run = run::ReachRunState(runState, *this);
  run.speed = run.StandardSpeed;
  Speed = -16;
}

void TutorialEventSpawner::InstantiateEvent(int EventNo) {
  if (EventNo < 0 || EventNo >= static_cast<int>(Events.size()) || !Events[size_t(EventNo)]) return;
  engine::GameObject& event = *Events[size_t(EventNo)];
  // Written to the template itself, but set rather than multiplied, so repeated spawns don't
  // compound; 16.2 by 36 gives 0.9 by 1.
  event.transform.localScale = {Screenwidth / 18, Screenheight / 36, event.transform.localScale.z};
  engine::GameObject& copy = world().Instantiate(event, {0, gameObject().Position().y, 0});
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->SetVelocity({0, Speed});
}

}  // namespace tutorial
