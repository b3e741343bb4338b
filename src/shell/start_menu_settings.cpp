#include "shell/start_menu_settings.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "services/game_services.h"

namespace shell {

using player_data::SyncedVariables;

void StartMenuSettings::Awake() {
  if (!SyncedVariables::EasterEgg) Invoke(&StartMenuSettings::ShowEasterEgg, kEasterEggDelay);

  const int sound = player_data::Settings().GetInt(player_data::keys::SoundSettings);
  if (sound == 0)
    world().Audio().SetPaused(false);
  else if (sound == 1)
    world().Audio().SetPaused(true);

  const size_t look = SyncedVariables::CareerLevel < kRankedCareerLevel ? 1 : 0;
  if (auto* image = RankButton ? RankButton->GetComponent<engine::Image>() : nullptr)
    if (look < rankButtonImages.size()) image->picture = rankButtonImages[look];

  // Credits between two visits may pass the cap; the menu brings the balance back under it.
  if (SyncedVariables::CoinWallet > player_data::WalletScript::kBalanceCap)
    SyncedVariables::CoinWallet = player_data::WalletScript::kBalanceCap;

  player_data::SaveAndReSave(*this);
}

void StartMenuSettings::ShowEasterEgg() {
  if (EasterEggPanel) EasterEggPanel->SetActive(true);
}

void StartMenuSettings::ClaimEasterEgg() {
  if (EasterEggPanel) EasterEggPanel->SetActive(false);
  // Once per account: a second tap reaching the button before it hides must not pay twice.
  if (SyncedVariables::EasterEgg) return;
  SyncedVariables::CoinWallet += kEasterEggCoins;
  SyncedVariables::EasterEgg = true;
  if (auto* services = services::GameServices::instance) services->UnlockAchievement("EasterEgg");
  player_data::SaveAndReSave(*this);
}

void StartMenuSettings::ReSave() { SyncedVariables::Save(); }

}  // namespace shell
