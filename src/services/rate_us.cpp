#include "services/rate_us.h"

#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"
#include "services/facebook_script.h"

namespace services {

using player_data::SyncedVariables;

void RateUs::Submit() {
  FacebookScript::OpenLink(settings::kStoreLink);
  // The rating reward is one per account: claimed already (from the social panel, or on another
  // device), it is not paid again.
  if (!SyncedVariables::GoogleRateUs) {
    SyncedVariables::GoogleRateUs = true;
    SyncedVariables::CoinWallet += kReward;
    player_data::SaveAndReSave(*this);
  }
  ShowLevelPanel();
}

void RateUs::NotNow() { ShowLevelPanel(); }

void RateUs::ReSave() { SyncedVariables::Save(); }

void RateUs::ShowLevelPanel() {
  // Hidden, this object's delayed ReSave still fires.
  gameObject().SetActive(false);
  if (LevelPanel) LevelPanel->SetActive(true);
}

}  // namespace services
