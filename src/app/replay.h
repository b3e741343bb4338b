#pragma once
// Recorded runs. A recording is the run's seed, the player's data as it was at the start, and
// every frame's length and input snapshot; played back on the same program it runs exactly as it
// was played. A rolling hash of the run's state, folded in after every frame, is written every
// 60 frames and at the end, so that a replay that goes another way says at which frame it did.
//
// The file is text:
//   orbelia-replay 1
//   version <program version>
//   seed <n>
//   screen <width> <height>            pixels at the start
//   autopilot 0|1
//   ads sponsor|none
//   synced <bytes>\n<synced.json>\n
//   settings <bytes>\n<settings.json>\n
//   frames
//   f <repeat> <dt> <width> <height> <keys held> <down> <up> <pointer x> <y> <buttons> <back>
//   <touches> [<id> <x> <y> <phase>]... c <frame> <hash>                   after that frame end
//   <frames> <hash> <checksum of every byte before this line>
// Lengths and positions are hexadecimal floats, exact both ways; <repeat> runs a line for that
// many frames in a row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {
class World;
}

namespace app {

inline constexpr int kReplayFormat = 1;
inline constexpr long kCheckpointFrames = 60;
// What a recording may claim: a ranked run of up to four hours at 60 frames a second, in a window
// no larger than the program opens (--window takes up to 16384 each way).
inline constexpr long kMaxReplayFrames = 4L * 3600 * 60;
inline constexpr long kMaxScreenSide = 16384;

std::string Hex64(std::uint64_t v);
// FNV-1a over the bytes: the recording's checksum.
std::uint64_t Checksum(std::string_view bytes);

// What a run's play is made of, folded in once per frame: the frame, the scene, the score, the
// run's coins, the events spawned, the ship's position and the random generator's state.
class RunHash {
 public:
  void Fold(engine::World& world);
  std::uint64_t value() const { return h_; }
  long eventsSpawned() const { return events_; }

 private:
  void Mix(std::uint64_t v);
  std::uint64_t h_ = 0x6f72626c69612121ull;
  long events_ = 0;
  unsigned long spawnerId_ = 0;
  int spawnerCount_ = 0;
};

struct ReplayHeader {
  std::string version;
  std::uint64_t seed = 0;
  int width = 0, height = 0;
  bool autopilot = false;
  std::string ads = "sponsor";
  std::string synced;    // synced.json
  std::string settings;  // settings.json
};

struct ReplayFrame {
  double dt = 0;
  int width = 0, height = 0;
  engine::InputState::Snapshot input;
};

bool SameFrame(const ReplayFrame& a, const ReplayFrame& b);

// Builds a recording in memory, frame by frame.
class ReplayRecorder {
 public:
  explicit ReplayRecorder(const ReplayHeader& header);
  // The frame about to be stepped.
  void Frame(const ReplayFrame& frame);
  // The state once it was stepped; every 60th frame's goes in as a checkpoint.
  void Stepped(std::uint64_t hash);
  long frames() const { return frames_; }
  // The whole file, ending with the end line.
  std::string Finish(std::uint64_t hash);

 private:
  void FlushRun();
  std::string text_;
  ReplayFrame pending_;
  long pendingCount_ = 0;
  long frames_ = 0;
};

struct Replay {
  struct Run {
    long count;
    ReplayFrame frame;
  };
  struct Checkpoint {
    long frame;
    std::uint64_t hash;
  };
  ReplayHeader header;
  std::vector<Run> runs;
  std::vector<Checkpoint> checkpoints;  // in frame order
  long frames = 0;
  std::uint64_t hash = 0;
};

// Reads a recording made by program version `version`. A file of another format or version, or
// one damaged or cut short, gives nothing and one line in *error, naming the file as `name`.
std::optional<Replay> ParseReplay(const std::string& text, const std::string& version,
                                  const std::string& name, std::string* error);

// Walks a replay's frames in order.
class ReplayCursor {
 public:
  explicit ReplayCursor(const Replay& replay) : replay_(replay) {}
  // The next frame, or null after the last.
  const ReplayFrame* Next();
  long frame() const { return frame_; }  // frames handed out so far
  // The recorded hash after frame `frame`, when there is a checkpoint there.
  std::optional<std::uint64_t> CheckpointAt(long frame);

 private:
  const Replay& replay_;
  size_t run_ = 0;
  long inRun_ = 0;
  long frame_ = 0;
  size_t checkpoint_ = 0;
};

// A private folder under $TMPDIR (or /tmp), removed with everything in it when this goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Empty when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace app
