#include "shell/skip_button_script.h"

#include "engine/particles.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace shell {

void SkipButtonScript::FixedUpdate() {
  // The press is the skip's, taken: leaving the screen on it as well would end the coin transfer
  // that is still running and lose the coins not yet moved.
  if (world().Input().TakeBackKey()) Skip();
}

void SkipButtonScript::Skip() {
  if (claimButton) claimButton->gameObject().SetActive(false);
  if (AwardBox) AwardBox->SetActive(false);
  if (CoinSpawner) CoinSpawner->gameObject().SetActive(false);
  if (playButton) playButton->gameObject().SetActive(true);
  gameObject().SetActive(false);
}

}  // namespace shell
