#include "progression/claim_script.h"

#include <string>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/pay.h"
#include "run/play_checks.h"
#include "run/run_result.h"
#include "screen_base/sfx_player.h"

namespace progression {
namespace {

using player_data::SyncedVariables;

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

}  // namespace

void ClaimScript::Awake() {
  particlesystem_enabled = false;
  awardSFXPlayed = false;
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  if (claimText)
    claimText->text = "Claim\n" + std::to_string(run::TheRunResult(world()).coin_amount);
  AwardBoxAnimation = AwardBox ? AwardBox->GetComponent<engine::Animation>() : nullptr;
  coincounter = 0;
}

void ClaimScript::StartParticleSystem() {
  Invoke(&ClaimScript::PlayAwardBoxSFXLater, 0.3);
  Show(SkipButton, true);
  particlesystem_enabled = true;
  if (CoinSpawner) {
    CoinSpawner->emissionRate = static_cast<float>(run::TheRunResult(world()).coin_amount + 1);
    CoinSpawner->Stop();
    CoinSpawner->gameObject().SetActive(true);
    CoinSpawner->Play();
  }
  StartRoutine(Transfer());
}

void ClaimScript::BankUnclaimed() {
  const int all = run::TheRunResult(world()).coin_amount;
  if (all <= 0) return;
  run::PayCoins(world(), all, nullptr, run::CoinsTo::WalletFromRun);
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
  while (coincounter < run::TheRunResult(world()).coin_amount) {
    run::PayCoins(world(), 1, nullptr, run::CoinsTo::WalletFromRun);
    player_data::SaveAndReSave(*this);
    co_await engine::Wait(kCoinInterval);
  }
}

void ClaimScript::Update() {
  if (!particlesystem_enabled) return;
  if (run::TheRunResult(world()).coin_amount != coincounter) return;
  if (CoinSpawner && CoinSpawner->gameObject().activeSelf()) return;
  Show(playButton, true);
  Show(claimButton, false);
  Show(SkipButton, false);
  if (AwardBoxAnimation) AwardBoxAnimation->Play("AwardBoxAnimation");
  particlesystem_enabled = false;
}

void ClaimScript::PlayAwardBoxSFXLater() {
  if (!awardSFXPlayed && SFXPlayerScript) SFXPlayerScript->PlayAwardBoxSFX();
  awardSFXPlayed = true;
}

void ClaimScript::ReSave() { SyncedVariables::Save(); }

void ClaimController::Start() {
  if (run::TheRunResult(world()).coin_amount != 0) return;
  if (player_data::Settings().GetInt(player_data::keys::RoundsPlayed) == 10) return;
  if (SyncedVariables::DefaultSkinCounter > 11) return;
  if (CrateAward && CrateAward->activeSelf()) return;
  Show(claimButton, false);
  Show(playButton, true);
  if (AwardBox) AwardBox->SetActive(false);
  Show(SkipButton, false);
}

}  // namespace progression
