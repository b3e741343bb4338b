/*
 * Runs a panel of three crates whose prizes go straight into the wallet. Awake writes one of six
 * layouts into the labels, and Press pays the value read from the chosen label. CrateOpened blocks
 * further presses until the rewarded video calls GiveReward, while howMany ends the opening after
 * two crates. ContinueGame closes the panel and brings up the claim or the play button.
 */
#include "progression/crate_award.h"

#include <charconv>
#include <string>

#include "ads/ad_mob.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "screen_base/sfx_player.h"

namespace progression {
namespace {

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// The payout reads the value back from the crate's label.
int LabelValue(const engine::Text* label) {
  if (!label) return 0;
  int value = 0;
  const std::string& t = label->text;
  // Text that is no number leaves value at 0, so such a crate pays nothing.
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

}  // namespace

void CrateAward::Awake() {
  howMany = 0;
  ContinueButtonPress = false;
  if (playButton && playButton->gameObject().activeSelf()) Show(playButton, false);
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  CrateOpened = false;
  // The upper bound is excluded, so r - 1 stays within the six rows; r = 2 gives 10, 500, 100.
  const int r = Rng().Range(1, 7);
  engine::Text* labels[3] = {crate1Txt, crate2Txt, crate3Txt};
  for (int k = 0; k < 3; ++k)
    if (labels[k]) labels[k]->text = std::to_string(kLayouts[r - 1][k]);
}

void CrateAward::Press(int k) {
  if (howMany > 1 || CrateOpened) return;
  engine::Button* crates[3] = {crate1, crate2, crate3};
  engine::Text* labels[3] = {crate1Txt, crate2Txt, crate3Txt};
  engine::Image* crosses[3] = {Xcrate1, Xcrate2, Xcrate3};
  Show(labels[k], true);
  // Hiding the button marks the crate as opened: the loop below and GiveReward read activeSelf to
  // find the closed ones.
  Show(crates[k], false);
  // Crosses over the crates still closed; one opened before keeps its prize in view.
  for (int other = 0; other < 3; ++other)
    if (other != k && crates[other] && crates[other]->gameObject().activeSelf())
      Show(crosses[other], true);
  // howMany still counts only the crates opened before this press, so the video is offered after
  // the first crate and not after the second.
  if (howMany != 1) Show(watchAd, true);
  Show(continueButton, true);
  const int value = LabelValue(labels[k]);
  player_data::SyncedVariables::CoinWallet += value;
  // The crate's button pays once: a second payment from it is a breach of the coin check.
  run::PlayChecks::CoinsPaid(value, crates[k] ? &crates[k]->gameObject() : nullptr,
                             run::CoinsTo::Wallet);
  player_data::SaveAndReSave(*this);
  CrateOpened = true;
  howMany += 1;
  if (SFXPlayerScript) SFXPlayerScript->PlayAwardBoxSFX();
}

void CrateAward::PressWatchAddButton() {
  if (howMany > 1) return;
  rewardBasedVideo = ads::AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  subscriptions_.push_back(rewardBasedVideo->OnAdClosed.Add([] { ads::AdMob::requestAd(); }));
  subscriptions_.push_back(rewardBasedVideo->OnUserEarnedReward.Add([this] { GiveReward(); }));
}

void CrateAward::GiveReward() {
  // howMany keeps its count of 1, so the next Press raises it to 2 and no third crate can open.
  CrateOpened = false;
  const engine::Button* crates[3] = {crate1, crate2, crate3};
  engine::Image* crosses[3] = {Xcrate1, Xcrate2, Xcrate3};
  for (int k = 0; k < 3; ++k)
    if (crates[k] && crates[k]->gameObject().activeSelf()) Show(crosses[k], false);
  Show(watchAd, false);
}

void CrateAward::ContinueGame() {
  ContinueButtonPress = true;
  Show(CrateBackground, false);
  // Crate prizes never enter coin_amount, so only the run's own coins decide here; with 0 the play
  // button shows at once.
  const bool coins = player_data::CoinScript::coin_amount != 0;
  Show(ClaimButton, coins);
  if (awardbox) awardbox->SetActive(coins);
  if (!coins) Show(playButton, true);
  Show(score, true);
  Show(highscore, true);
  Show(continueButton, false);
  Show(watchAd, false);
}

void CrateAward::ReSave() { player_data::SyncedVariables::Save(); }

}  // namespace progression
