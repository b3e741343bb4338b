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
  // The channel for a new copy of `clip` (any identity, compared by address). `playing` says
  // whether a channel still sounds. Prefers: the oldest sounding copy of the clip once it has
  // `copyCap`, else a silent channel, else the oldest of all.
  int Take(const void* clip, const std::function<bool(int)>& playing);

 private:
  struct Slot {
    const void* clip = nullptr;
    std::uint64_t started = 0;
  };
  int first_, cap_;
  std::vector<Slot> slots_;
  std::uint64_t clock_ = 0;
};

}  // namespace backend::sdl
