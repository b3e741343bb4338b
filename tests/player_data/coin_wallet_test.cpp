/*
 * Checks how a coin balance turns into short text, first through two static formatters fed with
 * plain numbers, then through a component that writes the shared balance into a label while frames
 * run.
 */
#include "player_data/coin_wallet.h"

#include "engine/ui.h"
#include "player_data/synced_variables.h"
#include "support/game_fixture.h"

namespace player_data {
namespace {

using CoinWalletTest = testsupport::GameTest;

TEST(CoinCounter, AbbreviatesWithTwoTruncatedDecimals) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.00K"},
      {1009, "1.00K"},
      {1999, "1.99K"},
      {12345, "12.34K"},
      {999999, "999.99K"},
      {1000000, "1.00M"},
      {1234567, "1.23M"},
      {99999999, "99.99M"},
      {999999999, "999.99M"},
      {1000000000, "1.00B"},
      {98765432109, "98.76B"},
  };
  for (const auto& [balance, shown] : cases)
    EXPECT_EQ(WalletScript::CounterText(balance), shown) << balance;
}

// Division rounds down, which is away from zero for a negative value: -12345 is -12.345 thousand
// and shows -13K, while -999 is too small in size for a suffix.
TEST(CoinCounter, AbbreviateNumberDropsTheDecimals) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {12345, "12K"},     {999, "999"},     {1000, "1K"},   {2500000, "2M"},
      {7000000000, "7B"}, {-12345, "-13K"}, {-999, "-999"},
  };
  for (const auto& [value, shown] : cases)
    EXPECT_EQ(WalletScript::AbbreviateNumber(value), shown) << value;
  const auto& table = WalletScript::abbrevations();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.begin()->second, "K");
}

TEST_F(CoinWalletTest, TheCounterFollowsTheBalanceEveryPhysicsStep) {
  auto& label = Object("Coins");
  auto& text = label.AddComponent<engine::Text>();
  auto& wallet = Object("Wallet").AddComponent<WalletScript>();
  wallet.coinText = &text;
  SyncedVariables::CoinWallet = 12345;
  Frames(3);
  EXPECT_EQ(text.text, "12.34K");
  SyncedVariables::CoinWallet = 7;
  Frames(3);
  EXPECT_EQ(text.text, "7");
}

}  // namespace
}  // namespace player_data
