/*
 * Turns whole numbers into short text with K, M and B suffixes, and writes the wallet's balance
 * into the counter label on each physics step. CounterText keeps two truncated decimals and
 * AbbreviateNumber keeps none; both take their suffixes from one shared table.
 */
#include "player_data/coin_wallet.h"

#include <cmath>

#include "engine/object.h"
#include "player_data/synced_variables.h"

namespace player_data {
namespace {

// C++ division truncates towards zero, so an inexact negative quotient is lowered by one: -1500 /
// 1000 gives -1, then -2.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

const std::map<std::int64_t, std::string>& WalletScript::abbrevations() {
  static const std::map<std::int64_t, std::string> table = {
      {1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
  return table;
}

std::string WalletScript::CounterText(std::int64_t v) {
  if (v < 1000) return std::to_string(v);
  const auto& table = abbrevations();
  auto it = table.upper_bound(v);  // first threshold above v; the one before is the largest <= v
  // Cannot step before the first entry, because v is at least 1000 here.
  --it;
  const std::int64_t t = it->first;
  // 12345 with t = 1000 gives 12, then 123 % 10 = 3 and 1234 % 10 = 4: "12.34K".
  return std::to_string(v / t) + "." + std::to_string((v / (t / 10)) % 10) +
         std::to_string((v / (t / 100)) % 10) + it->second;
}

std::string WalletScript::AbbreviateNumber(std::int64_t value) {
  const auto& table = abbrevations();
  const std::int64_t magnitude = value < 0 ? -value : value;
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    if (magnitude >= it->first) return std::to_string(FloorDiv(value, it->first)) + it->second;
  return std::to_string(value);
}

void WalletScript::FixedUpdate() {
  if (coinText) coinText->text = CounterText(SyncedVariables::CoinWallet);
}

}  // namespace player_data
