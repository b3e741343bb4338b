#pragma once
// Which mixer channel a one-shot takes. At most `copyCap` copies of one clip sound at once, the
// oldest giving way to the newest, so that a burst of one sound (a run of near misses) cannot
// stack up into the loudest moment of the game and drown the rest. A start within `mergeSeconds`
// of a copy of the same clip is that copy: two in phase would only be one, 6 dB louder.
// Plain bookkeeping, no SDL, so that it can be tested on its own.
#include <cstdint>
#include <functional>
#include <vector>

namespace backend::sdl {

// The volume factor for a new one-shot heard at `newLufs` (its momentary maximum as played) so
// that it and the one-shots still sounding (each counted at its own maximum, as if all came
// together) stay under `ceilingLufs`: 1 when there is room, never under `floor`. Effects that
// pile up (a finale's firework, its crate and the tap that asked for it) then stay under the
// ceiling, the newest giving way, with nothing turned down when there is room.
float HeadroomGain(double newLufs, const std::vector<double>& soundingLufs, double ceilingLufs,
                   float floor = 0.25f);

class OneShotChannels {
 public:
  OneShotChannels(int firstChannel, int count, int copyCap, double mergeSeconds = 0.02);

  struct Pick {
    int play;     // the channel for the new copy (with `merged`, the copy that sounds already)
    int fadeOut;  // a copy that gives way: fade it out quickly (a cut would click); -1 if none
    bool merged = false;  // nothing new starts: the copy on `play` is this one
  };
  // The channels for a new copy of `clip` (any identity, compared by address). `playing` says
  // whether a channel still sounds. The new copy takes a silent channel, else the oldest sound;
  // once `copyCap` copies of the clip sound, the oldest of them also gives way.
  // `now` is any clock in seconds that never goes back.
  Pick Take(const void* clip, double now, const std::function<bool(int)>& playing);

 private:
  struct Slot {
    const void* clip = nullptr;  // nullptr once it gives way
    std::uint64_t started = 0;
    double at = 0;  // `now` of its start
  };
  int first_, cap_;
  double merge_;
  std::vector<Slot> slots_;
  std::uint64_t clock_ = 0;
};

}  // namespace backend::sdl
