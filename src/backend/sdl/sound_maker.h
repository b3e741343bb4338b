#pragma once
// Makes the mixer's clips on a worker thread, in the device's format: a tune takes a second or
// two to synthesise, and no frame may wait for it. The clip asked for first is made first. The
// worker makes and converts; the main thread alone asks, takes and hands the result to the mixer.
// Internal to the SDL backend.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace backend::sdl {

// What the device plays: a clip converted for one device is no good for another.
struct ClipFormat {
  std::uint16_t format = 0;
  int channels = 0;
  int rate = 0;
  bool operator==(const ClipFormat&) const = default;
};

struct MadeClip {
  std::string name;
  ClipFormat format;
  bool known = false;             // false: no sound of that name, or an empty one
  std::vector<std::uint8_t> pcm;  // empty when unknown or when SDL could not convert it
};

class SoundMaker {
 public:
  SoundMaker() = default;  // the worker starts with the first request
  ~SoundMaker();           // finishes the clip in hand, drops the rest
  SoundMaker(const SoundMaker&) = delete;
  SoundMaker& operator=(const SoundMaker&) = delete;

  // Asks for the clip once; a clip asked for again while pending keeps its place.
  void Request(const std::string& name, ClipFormat format);
  bool Pending(const std::string& name) const { return pending_.contains(name); }
  bool AnyPending() const { return !pending_.empty(); }
  // Takes back a request the worker has not started; false once it is in hand (it will come).
  bool Cancel(const std::string& name);
  // The clips made since the last call.
  std::vector<MadeClip> TakeDone();
  // Blocks until every clip asked for is made: for tests and the sound report, never a frame.
  void WaitAll();
  // The worker takes nothing more and drops what is queued; returns at once. The destructor
  // then waits for the clip in hand.
  void Stop();

 private:
  struct Job {
    std::string name;
    ClipFormat format;
  };
  void Work();

  std::unordered_set<std::string> pending_;  // main thread only
  std::mutex mu_;
  std::condition_variable wake_, doneCv_;
  std::deque<Job> queue_;
  std::vector<MadeClip> done_;
  int inHand_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace backend::sdl
