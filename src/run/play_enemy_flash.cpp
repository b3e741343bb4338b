/*
 * Plays one clip, shared by the whole class, whenever the flash limit allows another start.
 */
#include "run/play_enemy_flash.h"

#include "engine/world.h"
#include "run/flash_limit.h"

namespace run {

void PlayEnemyFlash::Start() { Animation = gameObject().GetComponent<engine::Animation>(); }

void PlayEnemyFlash::PlayEnemyAnimation() {
  engine::Animation* player = Animation.get();
  // The null test comes first because the clock is read through the player.
  if (!player || !FlashLimit::MayStart(player->world().Time().realtimeSinceStartup)) return;
  player->Play("enemyFlash");
}

}  // namespace run
