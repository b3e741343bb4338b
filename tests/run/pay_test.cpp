#include <gtest/gtest.h>

#include "run/pay.h"
#include "run/run_result.h"
#include "support/game_fixture.h"

namespace run {
namespace {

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
    Result().coin_amount = 10;
    SyncedVariables::CoinWallet = 100;
    PayCoins(*world_, 5, nullptr, c.to);
    EXPECT_EQ(Result().coin_amount, c.run);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.wallet);
  }
  EXPECT_EQ(world_->FindObjectsOfType<RunResult>().size(), 1u) << "one result for the world";
}

// The run's result outlives the run's scene, so the result screen finds what the run left; a new
// world (a new program) starts from nothing.
TEST_F(PayTest, TheRunsResultCrossesSceneChangesAndANewWorldStartsFromNothing) {
  world_->RegisterScene("Game", [](engine::Scene&) {});
  world_->RegisterScene("GameOver", [](engine::Scene&) {});
  world_->LoadScene("Game");
  Frames(1);
  PayCoins(*world_, 3, nullptr);
  Result().score = 41;
  world_->LoadScene("GameOver");
  Frames(2);
  EXPECT_EQ(world_->ActiveScene()->name(), "GameOver");
  EXPECT_EQ(Result().coin_amount, 3);
  EXPECT_EQ(Result().score, 41);
  engine::World fresh(1);
  EXPECT_EQ(FindRunResult(fresh), nullptr);
  EXPECT_EQ(TheRunResult(fresh).coin_amount, 0);
}

// The checks hear of every payment: a source that pays twice is a breach.
TEST_F(PayTest, ASourceThatPaysTwiceIsABreach) {
  engine::GameObject& coin = Object("Coin");
  PayCoins(*world_, 1, &coin);
  EXPECT_EQ(PlayChecks::Breaches(), 0);
  PayCoins(*world_, 1, &coin);
  EXPECT_EQ(PlayChecks::Breaches(), 1);
  PlayChecks::Reset();  // the breach was this test's point
  log_.clear();
}

}  // namespace
}  // namespace run
