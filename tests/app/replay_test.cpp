// The recording's file: what goes in comes back exactly, and a file that cannot be played as it
// was recorded is refused with one line.
#include "app/replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "run/score_script.h"

namespace app {
namespace {

ReplayHeader Header(std::string version = "1.2.3") {
  ReplayHeader h;
  h.version = std::move(version);
  h.seed = 18446744073709551615ull;
  h.width = 450;
  h.height = 1050;
  h.autopilot = true;
  h.ads = "none";
  // A copy the game loads, with lines that name the format's own words.
  h.synced =
      "{\"format\": 1, \"device\": \"d\", \"values\": {}, \"currency\": {},\n\"synced 3\": 0,\n"
      "\"end 1 2 3\": 0}";
  h.settings = R"({"format": 1, "values": {}})";
  return h;
}

// Builds 133 frames in four distinct states: 130 alike, then three that each differ from the one
// before. The single f is changed in place, so whatever is not reassigned carries over.
std::vector<ReplayFrame> Frames() {
  std::vector<ReplayFrame> out;
  ReplayFrame f;
  f.dt = 1.0 / 60;
  f.width = 450;
  f.height = 1050;
  for (int i = 0; i < 130; ++i) out.push_back(f);  // a long run of one line, across two checkpoints
  f.dt = 0.0167340001;  // a window's own frame length, not a round number
  f.input.keysHeld = 1u << 1;
  f.input.keysDown = 1u << 1;
  // 999/7 and the 1/3 below have no exact binary form, so text with too few digits would bring
  // back a different float.
  f.input.pointer = {12.125f, 999.f / 7};
  f.input.pointerDown = f.input.pointerHeld = true;
  f.input.backPendingForPhysics = true;
  out.push_back(f);
  f.input.keysDown = 0;
  f.input.touches = {{4, {1.f / 3, 2.5f}, engine::TouchPhase::Began},
                     {9, {-0.f, 1e-30f}, engine::TouchPhase::Canceled}};
  out.push_back(f);
  f.width = 1050;  // turned or resized
  f.height = 450;
  out.push_back(f);
  return out;
}

std::string Recording(const std::vector<ReplayFrame>& frames,
                      const ReplayHeader& header = Header()) {
  ReplayRecorder rec(header);
  std::uint64_t hash = 1;
  // Frame comes before Stepped because the hash uses rec.frames(), which must already count this
  // frame: starting from 1, frame one gives 1 * 31 + 1 = 32 and frame two 32 * 31 + 2 = 994.
  for (const ReplayFrame& f : frames) {
    rec.Frame(f);
    hash = hash * 31 + static_cast<std::uint64_t>(rec.frames());
    rec.Stepped(hash);
  }
  return rec.Finish(hash);
}

// The checksum of the end line made right again, as a file from another program would have it.
std::string Resealed(std::string text) {
  // Searches from the back, since the synced text in Header() has a line starting with "end" too.
  // The + 1 steps past the newline, which therefore stays in the checksummed part.
  const size_t endAt = text.rfind("\nend ") + 1;
  const auto words = text.substr(endAt);
  // The checksum is the last word of the end line; the words before it are kept, and the new one
  // covers only the bytes ahead of that line.
  const size_t last = words.rfind(' ');
  return text.substr(0, endAt) + words.substr(0, last + 1) +
         Hex64(Checksum(std::string_view(text).substr(0, endAt))) + "\n";
}

TEST(ReplayFile, WhatIsRecordedComesBackExactly) {
  const auto frames = Frames();
  std::string error;
  const auto replay = ParseReplay(Recording(frames), "1.2.3", "run.txt", &error);
  ASSERT_TRUE(replay) << error;
  const ReplayHeader want = Header();
  EXPECT_EQ(replay->header.seed, want.seed);
  EXPECT_EQ(replay->header.width, 450);
  EXPECT_EQ(replay->header.height, 1050);
  EXPECT_TRUE(replay->header.autopilot);
  EXPECT_EQ(replay->header.ads, "none");
  EXPECT_EQ(replay->header.synced, want.synced);
  EXPECT_EQ(replay->header.settings, want.settings);
  EXPECT_EQ(replay->frames, static_cast<long>(frames.size()));
  EXPECT_LE(replay->runs.size(), 6u) << "unchanged frames share a line";

  ReplayCursor cursor(*replay);
  std::uint64_t hash = 1;
  for (size_t i = 0; i < frames.size(); ++i) {
    const ReplayFrame* got = cursor.Next();
    ASSERT_NE(got, nullptr) << i;
    EXPECT_TRUE(SameFrame(*got, frames[i])) << "frame " << i + 1;
    hash = hash * 31 + (i + 1);
    const auto checkpoint = cursor.CheckpointAt(cursor.frame());
    EXPECT_EQ(checkpoint.has_value(), (i + 1) % kCheckpointFrames == 0) << i;
    if (checkpoint) {
      EXPECT_EQ(*checkpoint, hash) << i;
    }
  }
  EXPECT_EQ(cursor.Next(), nullptr);
  EXPECT_EQ(replay->hash, hash);
  // The float fields keep every bit, the sign of a zero included.
  EXPECT_TRUE(std::signbit(frames.back().input.touches[1].position.x));
}

TEST(ReplayFile, AFileThatCannotBePlayedAsRecordedIsRefusedWithOneLine) {
  const std::string good = Recording(Frames());
  const size_t framesAt = good.find("\nframes\n") + 8;
  std::string flipped = good;
  flipped[framesAt + 10] ^= 0x01;  // one bit of a frame's length
  std::string moreFrames = good;
  const std::string endLine = "\nend " + std::to_string(Frames().size()) + " ";
  moreFrames.replace(moreFrames.find(endLine), endLine.size(),
                     "\nend " + std::to_string(Frames().size() + 1) + " ");
  ReplayHeader wide = Header();
  wide.width = 20000;
  // Well formed, and hours of play beyond what a recording holds: two lines of 800000 frames.
  const std::string firstLine = good.substr(framesAt, good.find('\n', framesAt) + 1 - framesAt);
  const std::string longLine = "f 800000" + firstLine.substr(firstLine.find(' ', 2));
  const std::string endless =
      good.substr(0, framesAt) + longLine + longLine + "end 1600000 0000000000000001 0\n";
  ReplayHeader spoiled = Header();
  spoiled.synced = R"({"format": 1, "device": "d", "values": {"highScore": {"v": -5, "t": 1}},)"
                   R"( "currency": {}})";
  std::string farPointer = good;
  {
    // The ninth word of the first frame line is the pointer's x.
    size_t at = framesAt;
    for (int word = 0; word < 8; ++word) at = farPointer.find(' ', at) + 1;
    farPointer.replace(at, farPointer.find(' ', at) - at, "0x1p+200");
  }
  ReplayHeader badSettings = Header();
  badSettings.settings =
      R"({"format": 1, "values": {"SlayedBirds": {"type": "int", "value": -3}}})";
  const struct {
    const char* what;
    std::string text;
    std::string version;
    const char* says;
  } cases[] = {
      {"another program's file", "PNG\n", "1.2.3", "is not an orbelia replay"},
      {"an empty file", "", "1.2.3", "is not an orbelia replay"},
      {"another format", "orbelia-replay 2\n" + good.substr(good.find('\n') + 1), "1.2.3",
       "format 2"},
      {"another version", good, "1.2.4", "recorded by orbelia 1.2.3; this is orbelia 1.2.4"},
      {"cut in the header", good.substr(0, 60), "1.2.3", "damaged or cut short"},
      {"cut after a whole line", good.substr(0, framesAt), "1.2.3", "damaged or cut short"},
      {"cut before the end line", good.substr(0, good.rfind("end ")), "1.2.3",
       "damaged or cut short"},
      {"one bit changed", flipped, "1.2.3", "checksum mismatch"},
      {"frames that do not add up, resealed", Resealed(moreFrames), "1.2.3",
       "does not match the frames"},
      {"a recording of no frames", Recording({}), "1.2.3", "holds no frames"},
      {"a frame line of nonsense, resealed",
       Resealed(good.substr(0, framesAt) + "f 1 x\n" + good.substr(framesAt)), "1.2.3",
       "frame line 1"},
      // What a header may claim is bounded: a screen no window can be, days of frames, player
      // data the game would not load.
      {"a screen larger than any window", Resealed(Recording(Frames(), wide)), "1.2.3", "screen"},
      {"hours of frames, resealed", Resealed(endless), "1.2.3",
       "more frames than a recording holds"},
      {"damaged player data, resealed", Resealed(Recording(Frames(), spoiled)), "1.2.3",
       "player data does not load"},
      {"damaged settings, resealed", Resealed(Recording(Frames(), badSettings)), "1.2.3",
       "settings do not load"},
      // Found by fuzzing: a pointer position that no float holds would be played as infinity.
      {"a pointer beyond a float's range, resealed", Resealed(farPointer), "1.2.3", "frame line 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, c.version, "run.txt", &error)) << c.what;
    EXPECT_EQ(error.rfind("replay: run.txt ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(ParseReplay(Resealed(good), "1.2.3", "run.txt", &error))
      << "resealing alone changes nothing: " << error;
}

TEST(RunHash, EveryPartOfThePlayMovesTheHash) {
  engine::World world(5);
  // Each call starts a fresh RunHash and folds once, so two results differ only through the world
  // and the shared totals.
  auto after = [&](const std::function<void()>& change) {
    RunHash hash;
    change();
    hash.Fold(world);
    return hash.value();
  };
  const std::uint64_t base = after([] {});
  EXPECT_EQ(after([] {}), base) << "the same state folds to the same hash";
  EXPECT_NE(after([] { run::ScoreScript::score += 1; }), base);
  // Undone so that the next comparison against base again has just one thing changed.
  run::ScoreScript::score -= 1;
  EXPECT_EQ(after([] {}), base);
  EXPECT_NE(after([] { player_data::CoinScript::coin_amount += 1; }), base);
  player_data::CoinScript::coin_amount -= 1;
  EXPECT_NE(after([&] { world.Rng().NextU64(); }), base);
  // The random draw is not taken back, so the state after it becomes the new baseline for the
  // step.
  const std::uint64_t drawn = after([] {});
  EXPECT_NE(after([&] { world.Step(1.0 / 60); }), drawn) << "the frame count is in the hash";
  // Rolling: the same frame folded twice differs from once, so a frame's state counts at its frame.
  RunHash twice;
  twice.Fold(world);
  const std::uint64_t once = twice.value();
  twice.Fold(world);
  EXPECT_NE(twice.value(), once);
}

}  // namespace
}  // namespace app
