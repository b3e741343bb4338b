/*
 * Destroys whatever enters its trigger tagged "rocket" and ignores the rest.
 */
#include "run/bullet_shredder.h"

#include "engine/world.h"

namespace run {

void BulletShredder::OnTriggerEnter(engine::GameObject& other) {
  if (other.CompareTag("rocket")) world().Destroy(other);
}

}  // namespace run
