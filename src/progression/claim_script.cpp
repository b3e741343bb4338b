/*
 * Moves a finished run's coins from CoinScript::coin_amount into the wallet and switches the
 * result screen's buttons to match. StartParticleSystem starts the coin fountain and the Transfer
 * routine, and Update waits for both to end before it swaps the claim for the play button.
 * BankUnclaimed pays the whole remainder in one step. With no coins to claim,
 * ClaimController::Start can hide the claim instead.
 */
#include "progression/claim_script.h"

#include <string>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "screen_base/sfx_player.h"

namespace progression {
namespace {

using player_data::CoinScript;
using player_data::SyncedVariables;

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

}  // namespace

void ClaimScript::Awake() {
  particlesystem_enabled = false;
  awardSFXPlayed = false;
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  if (claimText) claimText->text = "Claim\n" + std::to_string(CoinScript::coin_amount);
  AwardBoxAnimation = AwardBox ? AwardBox->GetComponent<engine::Animation>() : nullptr;
  coincounter = 0;
}

void ClaimScript::StartParticleSystem() {
  Invoke(&ClaimScript::PlayAwardBoxSFXLater, 0.3);
  Show(SkipButton, true);
  particlesystem_enabled = true;
  if (CoinSpawner) {
    // Read before this press's transfer lowers coin_amount; the extra 1 keeps the rate above zero
    // when there are 0 coins.
    CoinSpawner->emissionRate = static_cast<float>(CoinScript::coin_amount + 1);
    CoinSpawner->Stop();
    CoinSpawner->gameObject().SetActive(true);
    CoinSpawner->Play();
  }
  StartRoutine(Transfer());
}

void ClaimScript::BankUnclaimed() {
  const int all = CoinScript::coin_amount;
  if (all <= 0) return;
  SyncedVariables::CoinWallet += all;
  run::PlayChecks::CoinsPaid(all, nullptr, run::CoinsTo::WalletFromRun);
  CoinScript::coin_amount = 0;
  coincounter = 0;  // a transfer under way finds nothing left to move
  player_data::SaveAndReSave(*this);
}

engine::Routine ClaimScript::Transfer() {
  // A claim button already gone (the scene's wiring may hide it before the claim) pays all at once.
  if (!claimButton || !claimButton->gameObject().activeSelf()) {
    BankUnclaimed();
    co_return;
  }
  // Further presses run further transfers, each taking from the same counter: none pays a coin
  // twice.
  while (coincounter < CoinScript::coin_amount) {
    // Both counters change before the wait, so their sum holds whenever the routine pauses and
    // BankUnclaimed can take over there. With 3 coins the loop pays three times and stops at 0 <
    // 0.
    SyncedVariables::CoinWallet += 1;
    CoinScript::coin_amount -= 1;
    run::PlayChecks::CoinsPaid(1, nullptr, run::CoinsTo::WalletFromRun);
    player_data::SaveAndReSave(*this);
    co_await engine::Wait(kCoinInterval);
  }
}

void ClaimScript::Update() {
  if (!particlesystem_enabled) return;
  // coincounter stays 0, so this passes once the last coin has moved; the fountain's object must
  // be inactive as well.
  if (CoinScript::coin_amount != coincounter) return;
  if (CoinSpawner && CoinSpawner->gameObject().activeSelf()) return;
  Show(playButton, true);
  Show(claimButton, false);
  Show(SkipButton, false);
  if (AwardBoxAnimation) AwardBoxAnimation->Play("AwardBoxAnimation");
  particlesystem_enabled = false;
}

void ClaimScript::PlayAwardBoxSFXLater() {
  if (!awardSFXPlayed && SFXPlayerScript) SFXPlayerScript->PlayAwardBoxSFX();
  // Several presses queue several calls, but this flag lets at most one sound play.
  awardSFXPlayed = true;
}

void ClaimScript::ReSave() { SyncedVariables::Save(); }

void ClaimController::Start() {
  // Each early return leaves the claim as it is, so hiding it needs all four checks to pass.
  if (CoinScript::coin_amount != 0) return;
  if (player_data::Settings().GetInt(player_data::keys::RoundsPlayed) == 10) return;
  if (SyncedVariables::DefaultSkinCounter > 11) return;
  if (CrateAward && CrateAward->activeSelf()) return;
  Show(claimButton, false);
  Show(playButton, true);
  if (AwardBox) AwardBox->SetActive(false);
  Show(SkipButton, false);
}

}  // namespace progression
