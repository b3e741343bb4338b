/*
 * Two separate calculations for one-shots: a volume factor found by adding sounds as powers, and a
 * slot table that picks a channel. Slot i stands for channel first_ + i, and what it holds counts
 * only while `playing` says that channel sounds. Take records the new copy before anything starts,
 * so the caller must follow the pick.
 */
#include "backend/sdl/one_shot_channels.h"

#include <algorithm>
#include <cmath>

namespace backend::sdl {

float HeadroomGain(double newLufs, const std::vector<double>& soundingLufs, double ceilingLufs,
                   float floor) {
  auto power = [](double lufs) { return std::pow(10.0, lufs / 10); };
  double others = 0;
  for (double l : soundingLufs) others += power(l);
  const double room = power(ceilingLufs) - others, wanted = power(newLufs);
  if (wanted <= room) return 1;
  if (room <= 0) return floor;
  // Power goes as amplitude squared, hence the root: ceiling -10, one sound at -13 and a new one
  // at -10 leave half the power wanted, so about 0.71.
  return std::max(floor, float(std::sqrt(room / wanted)));
}

OneShotChannels::OneShotChannels(int firstChannel, int count, int copyCap, double mergeSeconds)
    : first_(firstChannel),
      cap_(std::max(1, copyCap)),
      merge_(mergeSeconds),
      slots_(std::size_t(std::max(1, count))) {}

OneShotChannels::Pick OneShotChannels::Take(const void* clip, double now,
                                            const std::function<bool(int)>& playing) {
  int copies = 0, oldestCopy = -1, silent = -1, oldest = -1, newestCopy = -1;
  for (int i = 0; i < int(slots_.size()); ++i) {
    const Slot& s = slots_[std::size_t(i)];
    if (!playing(first_ + i)) {
      if (silent < 0) silent = i;
      continue;
    }
    if (oldest < 0 || s.started < slots_[std::size_t(oldest)].started) oldest = i;
    if (s.clip == clip) {
      ++copies;
      if (oldestCopy < 0 || s.started < slots_[std::size_t(oldestCopy)].started) oldestCopy = i;
      if (newestCopy < 0 || s.started > slots_[std::size_t(newestCopy)].started) newestCopy = i;
    }
  }
  // A merge leaves `at` alone: with 0.02 s, starts at 0, 0.015 and 0.030 give a sound, a merge and
  // a new sound.
  if (newestCopy >= 0 && now - slots_[std::size_t(newestCopy)].at < merge_)
    return {first_ + newestCopy, -1, true};
  int fadeOut = -1;
  if (copies >= cap_) {
    fadeOut = oldestCopy;
    slots_[std::size_t(fadeOut)].clip = nullptr;  // fading: no longer one of the copies
  }
  const int play = silent >= 0 ? silent : oldest;
  slots_[std::size_t(play)] = {clip, ++clock_, now};
  return {first_ + play, fadeOut >= 0 && fadeOut != play ? first_ + fadeOut : -1};
}

}  // namespace backend::sdl
