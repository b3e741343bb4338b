#include "run/pay.h"

#include "player_data/coin_wallet.h"
#include "player_data/synced_variables.h"

namespace run {

void PayCoins(int amount, const engine::GameObject* source, CoinsTo to) {
  using player_data::CoinScript;
  using player_data::SyncedVariables;
  switch (to) {
    case CoinsTo::Run:
      CoinScript::AddCoin(amount);
      break;
    case CoinsTo::Wallet:
      SyncedVariables::CoinWallet += amount;
      break;
    case CoinsTo::WalletFromRun:
      SyncedVariables::CoinWallet += amount;
      CoinScript::coin_amount -= amount;
      break;
  }
  PlayChecks::CoinsPaid(amount, source, to);
}

}  // namespace run
