// Replay files: a recording read back, then recorded again frame by frame to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay.h"
#include "engine/log.h"
#include "round_trip.h"

namespace {

constexpr const char* kVersion = "fuzz";

// A recording built from what was read: the same header, frames and checkpoints.
std::string Rerecorded(const app::Replay& r) {
  app::ReplayRecorder rec(r.header);
  app::ReplayCursor cursor(r);
  while (const app::ReplayFrame* f = cursor.Next()) {
    rec.Frame(*f);
    rec.Stepped(cursor.CheckpointAt(cursor.frame()).value_or(0));
  }
  return rec.Finish(r.hash);
}

// The end line's checksum made right for whatever precedes it, so that the fuzzer reaches the
// lines behind it instead of stopping at the checksum every time.
std::string Resealed(std::string text) {
  if (text.size() < 2 || text.back() != '\n') return text;
  const size_t endAt = text.rfind('\n', text.size() - 2) + 1;
  const size_t last = text.rfind(' ');
  if (last == std::string::npos || last < endAt) return text;
  return text.substr(0, last + 1) +
         app::Hex64(app::Checksum(std::string_view(text).substr(0, endAt))) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SetLogSink([](std::string_view) {});
  // The corpus holds recordings of the program's own version: stand this target's in for it, so
  // that the fuzzer reaches past the version line.
  const std::string text = Resealed(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto replay = app::ParseReplay(text, kVersion, "fuzz", &error);
  fuzz::Require(replay.has_value() || (!error.empty() && error.find('\n') == std::string::npos),
                "a refusal is not one line", error);
  if (!replay) return 0;
  fuzz::Require(replay->frames > 0 && replay->frames <= app::kMaxReplayFrames,
                "a replay past its bounds was accepted");
  const std::string written = Rerecorded(*replay);
  const auto again = app::ParseReplay(written, kVersion, "fuzz", &error);
  fuzz::Require(again.has_value(), "a re-recorded replay does not load", error);
  fuzz::Require(Rerecorded(*again) == written, "a re-recorded replay does not reload unchanged",
                written);
  return 0;
}
