#include <gtest/gtest.h>

#include "player_data/coin_wallet.h"
#include "run/pay.h"
#include "support/game_fixture.h"

namespace run {
namespace {

using player_data::CoinScript;
using player_data::SyncedVariables;

class PayTest : public testsupport::GameTest {};

// Each destination moves the coins it names, and only those.
TEST_F(PayTest, CoinsGoWhereTheCallSays) {
  struct Case {
    CoinsTo to;
    int run, wallet;  // after paying 5 with 10 pending and 100 in the wallet
  };
  const Case cases[] = {
      {CoinsTo::Run, 15, 100}, {CoinsTo::Wallet, 10, 105}, {CoinsTo::WalletFromRun, 5, 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    CoinScript::coin_amount = 10;
    SyncedVariables::CoinWallet = 100;
    PayCoins(5, nullptr, c.to);
    EXPECT_EQ(CoinScript::coin_amount, c.run);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.wallet);
  }
  CoinScript::coin_amount = 0;
}

// The checks hear of every payment: a source that pays twice is a breach.
TEST_F(PayTest, ASourceThatPaysTwiceIsABreach) {
  engine::GameObject& coin = Object("Coin");
  PayCoins(1, &coin);
  EXPECT_EQ(PlayChecks::Breaches(), 0);
  PayCoins(1, &coin);
  EXPECT_EQ(PlayChecks::Breaches(), 1);
  PlayChecks::Reset();  // the breach was this test's point
  log_.clear();
  CoinScript::coin_amount = 0;
}

}  // namespace
}  // namespace run
