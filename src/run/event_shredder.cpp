#include "run/event_shredder.h"

#include "engine/world.h"
#include "run/play_checks.h"

namespace run {

void EventShredder::OnTriggerEnter(engine::GameObject& other) { Shred(other); }
void EventShredder::OnCollisionEnter(engine::GameObject& other) { Shred(other); }

// An event is spawned as one tree at the top of the scene; its creatures sit one level further
// down, in a group per row (a shot green Zubor takes its row), so the event is the tree's root.
void EventShredder::Shred(engine::GameObject& other) {
  engine::GameObject& event = other.Root();
  if (event.IsDestroyed()) return;
  PlayChecks::Removing(event);
  world().Destroy(event);
}

}  // namespace run
