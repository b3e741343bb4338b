#include "run/play_enemy_flash.h"

namespace run {

void PlayEnemyFlash::Start() { Animation = gameObject().GetComponent<engine::Animation>(); }

void PlayEnemyFlash::PlayEnemyAnimation() {
  if (engine::Animation* player = Animation.get()) player->Play("enemyFlash");
}

}  // namespace run
