#include "shell/android_controller_game_over.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "shell/skip_button_script.h"

namespace shell {

void AndroidControllerGameOver::Update() {
  if (!world().Input().BackKeyDown()) return;
  // The skip button took this press (it hides the claim button): leaving the screen on the same
  // press would end the coin transfer that is still running and lose the coins not yet moved.
  if (SkipButtonScript::backKeySkipFrame == Time().frameCount) return;
  if ((CrateActive && CrateActive->activeSelf()) || (questListOpen && *questListOpen)) return;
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
