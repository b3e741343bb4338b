/*
 * Applies a payment to the coin counters, then reports the same amount to the play checks so that
 * their tallies match.
 */
#include "run/pay.h"

#include "player_data/synced_variables.h"
#include "run/run_result.h"

namespace run {

void PayCoins(engine::World& world, int amount, const engine::GameObject* source, CoinsTo to) {
  using player_data::SyncedVariables;
  // Fetched for a wallet payment too, so a RunResult exists afterwards.
  int& run = TheRunResult(world).coin_amount;
  switch (to) {
    case CoinsTo::Run:
      run += amount;
      break;
    case CoinsTo::Wallet:
      SyncedVariables::CoinWallet += amount;
      break;
    case CoinsTo::WalletFromRun:
      SyncedVariables::CoinWallet += amount;
      run -= amount;
      break;
  }
  PlayChecks::CoinsPaid(amount, source, to);
}

}  // namespace run
