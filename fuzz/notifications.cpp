// notifications.json: the reminder schedule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "platform/notifications.h"
#include "round_trip.h"

// Treats the bytes as schedule text and gives up quietly when RewriteScheduleText refuses them.
// Accepted output goes through the same call again and must come back identical, so one rewrite
// has to reach a stable form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SetLogSink([](std::string_view) {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto written = platform::RewriteScheduleText(text);
  if (!written) return 0;
  const auto again = platform::RewriteScheduleText(*written);
  fuzz::Require(again.has_value(), "an accepted schedule does not reload", *written);
  fuzz::Require(*again == *written, "an accepted schedule does not reload unchanged", *written);
  return 0;
}
