// A burst of one clip keeps to its copy cap; other clips and finished copies are unaffected.
#include "backend/sdl/one_shot_channels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Mixer {
  backend::sdl::OneShotChannels channels{10, 8, 4};
  std::vector<const void*> on = std::vector<const void*>(18, nullptr);  // channel -> clip
  int Play(const void* clip) {
    const int c = channels.Take(clip, [&](int ch) { return on[std::size_t(ch)] != nullptr; });
    on[std::size_t(c)] = clip;
    return c;
  }
  int Copies(const void* clip) const {
    int n = 0;
    for (const void* c : on) n += c == clip;
    return n;
  }
};

const int kA = 0, kB = 0;

TEST(OneShotChannels, ABurstOfOneClipGivesWayOldestFirst) {
  Mixer m;
  std::vector<int> used;
  for (int i = 0; i < 16; ++i) used.push_back(m.Play(&kA));  // sixteen near misses at once
  EXPECT_EQ(m.Copies(&kA), 4);
  // Every call got a channel, the fifth the first's, the sixth the second's, ...
  for (int i = 4; i < 16; ++i) EXPECT_EQ(used[std::size_t(i)], used[std::size_t(i - 4)]) << i;
  EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), 4u);
  for (int c : used) {
    EXPECT_GE(c, 10);
    EXPECT_LT(c, 18);
  }
}

TEST(OneShotChannels, OtherClipsAndFinishedCopiesAreLeftAlone) {
  struct Case {
    const char* what;
    int finished;   // copies of A that ended before the next call
    bool sameClip;  // the next call plays A (else B)
    bool evicts;    // it cuts a sounding copy of A short
  };
  for (const Case& c :
       {Case{"fifth copy of A", 0, true, true}, Case{"another clip beside four A", 0, false, false},
        Case{"A again once two have ended", 2, true, false}}) {
    SCOPED_TRACE(c.what);
    Mixer m;
    std::vector<int> a;
    for (int i = 0; i < 4; ++i) a.push_back(m.Play(&kA));
    for (int i = 0; i < c.finished; ++i) m.on[std::size_t(a[std::size_t(i)])] = nullptr;
    const int before = m.Copies(&kA);
    m.Play(c.sameClip ? &kA : &kB);
    const int after = m.Copies(&kA);
    EXPECT_EQ(after, c.sameClip ? (c.evicts ? before : before + 1) : before);
  }
}

TEST(OneShotChannels, AFullMixerReplacesTheOldestSound) {
  Mixer m;
  std::vector<int> first;
  int clips[8];
  for (int& c : clips) first.push_back(m.Play(&c));  // eight different clips fill it
  const int extra = 0;
  EXPECT_EQ(m.Play(&extra), first[0]);
  EXPECT_EQ(m.Play(&kB), first[1]);
}

}  // namespace
