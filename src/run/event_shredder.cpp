#include "run/event_shredder.h"

#include "engine/world.h"

namespace run {

void EventShredder::OnTriggerEnter(engine::GameObject& other) { Shred(other); }
void EventShredder::OnCollisionEnter(engine::GameObject& other) { Shred(other); }

// An event's colliders are direct children of its root, so the parent is the event.
void EventShredder::Shred(engine::GameObject& other) {
  world().Destroy(other.parent() ? *other.parent() : other);
}

}  // namespace run
