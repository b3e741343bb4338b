// synced.json: the device's copy of the synced variables, and its merge with another copy.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "platform/variables.h"
#include "player_data/synced_variables.h"
#include "round_trip.h"

namespace {

// A player as the game leaves one: some values, coins earned and spent, one thing bought.
const platform::VariableSet& Player() {
  static const platform::VariableSet player = [] {
    platform::VariableSet v(player_data::SyncedSchema(), "0123456789abcdef0123456789abcdef");
    v.Set("highScore", 212, 10);
    v.Set("CareerLevel", 7, 11);
    v.Set("rocketPowerupTime", 6.0, 12);
    v.Set("CoinWallet", 900, 13);
    v.Set("CoinWallet", 400, 14);
    v.RecordPurchase("CoinWallet", "GoldSkin", 500, 14);
    v.Set("GoldSkin", 1, 14);
    return v;
  }();
  return player;
}

void CheckRoundTrip(const platform::VariableSet& copy, const char* what) {
  const std::string text = copy.ToJson();
  platform::VariableSet again(player_data::SyncedSchema(), "");
  fuzz::Require(again.FromJson(text), what, text);
  fuzz::Require(again.ToJson() == text, what, text);
  fuzz::Require(again.Currency("CoinWallet") == copy.Currency("CoinWallet"), what, text);
  fuzz::Require(copy.Currency("CoinWallet") >= 0, "a negative balance", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SetLogSink([](std::string_view) {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::VariableSet copy(player_data::SyncedSchema(), "");
  if (!copy.FromJson(text)) return 0;
  CheckRoundTrip(copy, "an accepted copy does not save and reload unchanged");

  // Merged both ways with a player's copy: the result saves and reloads, and merging the same copy
  // again changes nothing.
  for (int way = 0; way < 2; ++way) {
    platform::VariableSet mine = way == 0 ? Player() : copy;
    const platform::VariableSet& theirs = way == 0 ? copy : Player();
    mine.Merge(theirs);
    CheckRoundTrip(mine, "a merged copy does not save and reload unchanged");
    const std::string once = mine.ToJson();
    fuzz::Require(!mine.Merge(theirs) && mine.ToJson() == once, "a second merge changed the copy",
                  once);
    mine.SettleNegativeCurrency(20);
    CheckRoundTrip(mine, "a settled copy does not save and reload unchanged");
  }
  return 0;
}
