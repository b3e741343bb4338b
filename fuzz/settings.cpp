// settings.json: the device's settings store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "platform/local_settings.h"
#include "player_data/local_settings.h"
#include "round_trip.h"

// Loads the bytes into one settings store, saves it, loads that text into a second store and
// requires the same text back. Input the first load refuses ends the run without a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SetLogSink([](std::string_view) {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::LocalSettings settings("", player_data::SettingsRanges());
  if (!settings.LoadFromText(text)) return 0;
  const std::string written = settings.ToJson();
  platform::LocalSettings again("", player_data::SettingsRanges());
  fuzz::Require(again.LoadFromText(written), "accepted settings do not reload", written);
  fuzz::Require(again.ToJson() == written, "accepted settings do not reload unchanged", written);
  // Adding to a counter never wraps it.
  again.AddInt(player_data::keys::SlayedEnemies, 2147483647);
  // A count of 1 plus 2147483647 is one past the largest 32-bit int; wrapped, it would read as
  // -2147483648, which this sign test catches.
  fuzz::Require(again.GetInt(player_data::keys::SlayedEnemies) >= 0, "a counter wrapped", written);
  return 0;
}
