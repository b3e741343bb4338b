#pragma once
// Coins move through one call: it puts them where they go and tells the play checks, with what
// paid them, so that no pay site can do one without the other.
#include "engine/object.h"
#include "run/play_checks.h"

namespace run {

// `amount` coins into the run's pending coins (its RunResult) (CoinsTo::Run), straight into the
// wallet (CoinsTo::Wallet), or from the run's pending coins into the wallet
// (CoinsTo::WalletFromRun). `source` is what paid them, null where nothing is left to name; a
// source pays once.
void PayCoins(engine::World& world, int amount, const engine::GameObject* source,
              CoinsTo to = CoinsTo::Run);

}  // namespace run
