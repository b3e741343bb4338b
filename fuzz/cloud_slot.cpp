// The cloud save slot's text, as an upload meets it: the slot is read, the device's copy merged
// in, and the result written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "platform/variables.h"
#include "player_data/synced_variables.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SetLogSink([](std::string_view) {});
  const std::string slot(reinterpret_cast<const char*>(data), size);
  platform::VariableSet device(player_data::SyncedSchema(), "fedcba9876543210fedcba9876543210");
  device.Set("highScore", 40, 5);
  device.Set("CoinWallet", 120, 6);
  device.RecordPurchase("CoinWallet", "rocketPowerupTime-5.5", 100, 6);

  platform::VariableSet merged(player_data::SyncedSchema(), device.deviceId());
  if (!merged.FromJson(slot)) return 0;
  merged.Merge(device);
  const std::string written = merged.ToJson();
  platform::VariableSet reread(player_data::SyncedSchema(), "");
  fuzz::Require(reread.FromJson(written), "an uploaded slot does not load", written);
  fuzz::Require(reread.ToJson() == written, "an uploaded slot does not reload unchanged", written);
  // The device's ledger is in the slot, and the balance is never below 0.
  fuzz::Require(reread.Currency("CoinWallet") >= 0, "a negative balance", written);
  const auto& devices = reread.ledgers();
  fuzz::Require(
      devices.count("CoinWallet") && devices.at("CoinWallet").count(device.deviceId()) != 0,
      "the device's ledger was dropped", written);
  return 0;
}
