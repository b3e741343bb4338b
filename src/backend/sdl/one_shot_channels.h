#pragma once
// Which mixer channel a one-shot takes. At most `copyCap` copies of one clip sound at once, the
// oldest giving way to the newest, so that a burst of one sound (a run of near misses) cannot
// stack up into the loudest moment of the game and drown the rest; every call still plays.
// Plain bookkeeping, no SDL, so that it can be tested on its own.
#include <cstdint>
#include <functional>
#include <vector>

namespace backend::sdl {

class OneShotChannels {
 public:
  OneShotChannels(int firstChannel, int count, int copyCap);

  struct Pick {
    int play;     // the channel for the new copy
    int fadeOut;  // a copy that gives way: fade it out quickly (a cut would click); -1 if none
  };
  // The channels for a new copy of `clip` (any identity, compared by address). `playing` says
  // whether a channel still sounds. The new copy takes a silent channel, else the oldest sound;
  // once `copyCap` copies of the clip sound, the oldest of them also gives way.
  Pick Take(const void* clip, const std::function<bool(int)>& playing);

 private:
  struct Slot {
    const void* clip = nullptr;  // nullptr once it gives way
    std::uint64_t started = 0;
  };
  int first_, cap_;
  std::vector<Slot> slots_;
  std::uint64_t clock_ = 0;
};

}  // namespace backend::sdl
