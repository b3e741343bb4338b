/*
 * Hands the flash object's Animation to the run state at start, so it can be played through that
 * state alone.
 */
#include "run/play_enemy_flash.h"

#include "engine/world.h"
#include "run/flash_limit.h"

namespace run {

void PlayEnemyFlash::Start() {
  ReachRunState(runState, *this).enemyFlash = gameObject().GetComponent<engine::Animation>();
}

void PlayEnemyFlash::PlayEnemyAnimation(RunState& run) {
  engine::Animation* player = run.enemyFlash.get();
  // The player is tested first because its world supplies the clock.
  if (!player || !FlashLimit::MayStart(player->world().Time().realtimeSinceStartup)) return;
  player->Play("enemyFlash");
}

}  // namespace run
