/*
 * Routes a back press to the coin claim or the start menu; the crate check precedes TakeBackKey,
 * so an open crate leaves the press untaken.
 */
#include "shell/android_controller_game_over.h"

#include "engine/ui.h"
#include "engine/world.h"

namespace shell {

void AndroidControllerGameOver::Update() {
  if (CrateActive && CrateActive->activeSelf()) return;
  if (!world().Input().TakeBackKey()) return;
  if (claimButton && claimButton->gameObject().activeSelf()) {
    if (startCoinClaim)
      startCoinClaim(coinController);
    else
      claimButton->Click();
    return;
  }
  world().LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
}

}  // namespace shell
