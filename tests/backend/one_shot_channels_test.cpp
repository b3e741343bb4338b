// A burst of one clip keeps to its copy cap; starts of one clip close together are one voice;
// other clips and finished copies are unaffected.
#include "backend/sdl/one_shot_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

const int kA = 0, kB = 0, kFading = 0;

// Eight one-shot channels from channel 10, a cap of four copies; a channel given way to
// fades out (it still sounds a moment, as the clip no longer).
struct Mixer {
  backend::sdl::OneShotChannels channels{10, 8, 4};
  std::vector<const void*> on = std::vector<const void*>(18, nullptr);  // channel -> clip
  std::vector<int> fadedOut;
  double now = 0;
  int merged = 0;
  // By default each call comes two frames after the one before.
  int Play(const void* clip, double after = 2.0 / 60) {
    now += after;
    const auto pick =
        channels.Take(clip, now, [&](int ch) { return on[std::size_t(ch)] != nullptr; });
    if (pick.merged) {
      EXPECT_EQ(on[std::size_t(pick.play)], clip) << "merged into a copy of the same clip";
      ++merged;
      return pick.play;
    }
    if (pick.fadeOut >= 0) {
      EXPECT_EQ(on[std::size_t(pick.fadeOut)], clip) << "only a copy of the same clip gives way";
      on[std::size_t(pick.fadeOut)] = &kFading;
      fadedOut.push_back(pick.fadeOut);
    }
    EXPECT_GE(pick.play, 10);
    EXPECT_LT(pick.play, 18);
    on[std::size_t(pick.play)] = clip;
    return pick.play;
  }
  int Copies(const void* clip) const {
    int n = 0;
    for (const void* c : on) n += c == clip;
    return n;
  }
  void EndFades() {
    for (const void*& c : on)
      if (c == &kFading) c = nullptr;
  }
};

TEST(OneShotChannels, ABurstOfOneClipGivesWayOldestFirst) {
  Mixer m;
  std::vector<int> used;
  for (int i = 0; i < 16; ++i) {  // sixteen near misses within a few frames
    used.push_back(m.Play(&kA));
    EXPECT_LE(m.Copies(&kA), 4) << i;
    if (i % 2) m.EndFades();  // the fades are short; some end between two calls
  }
  EXPECT_EQ(m.Copies(&kA), 4);
  // Every call played; from the fifth on, each made the oldest sounding copy give way.
  ASSERT_EQ(m.fadedOut.size(), 12u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.fadedOut[i], used[i]) << i;
  EXPECT_EQ(m.fadedOut[4], used[4]);
}

TEST(OneShotChannels, OtherClipsAndFinishedCopiesAreLeftAlone) {
  struct Case {
    const char* what;
    int finished;   // copies of A that ended before the next call
    bool sameClip;  // the next call plays A (else B)
    bool givesWay;  // a sounding copy of A fades for it
  };
  for (const Case& c :
       {Case{"fifth copy of A", 0, true, true}, Case{"another clip beside four A", 0, false, false},
        Case{"A again once two have ended", 2, true, false}}) {
    SCOPED_TRACE(c.what);
    Mixer m;
    const std::vector<int> a = {m.Play(&kA), m.Play(&kA), m.Play(&kA), m.Play(&kA)};
    for (int i = 0; i < c.finished; ++i) m.on[std::size_t(a[std::size_t(i)])] = nullptr;
    m.Play(c.sameClip ? &kA : &kB);
    EXPECT_EQ(m.fadedOut.size(), c.givesWay ? 1u : 0u);
    EXPECT_EQ(m.Copies(&kA), c.sameClip ? 4 - c.finished + (c.givesWay ? 0 : 1) : 4);
    if (!c.sameClip) {
      EXPECT_EQ(m.Copies(&kB), 1);
    }
  }
}

TEST(OneShotChannels, StartsOfOneClipWithinAFewMillisecondsAreOneVoice) {
  struct Case {
    const char* what;
    const void* second;
    double after;  // seconds between the two starts
    bool merged;
  };
  for (const Case& c : {Case{"same clip, same frame", &kA, 0, true},
                        Case{"same clip, 5 ms later", &kA, 0.005, true},
                        Case{"same clip, a frame later", &kA, 1.0 / 60, true},
                        Case{"same clip, two frames later", &kA, 2.0 / 60, false},
                        Case{"another clip, same frame", &kB, 0, false}}) {
    SCOPED_TRACE(c.what);
    Mixer m;
    const int first = m.Play(&kA);
    const int second = m.Play(c.second, c.after);
    EXPECT_EQ(m.merged, c.merged ? 1 : 0);
    EXPECT_EQ(second == first, c.merged);
    EXPECT_EQ(m.Copies(&kA), c.merged || c.second != &kA ? 1 : 2);
  }
  // Three buttons in one frame, then one two frames later: two voices.
  Mixer m;
  m.Play(&kA);
  m.Play(&kA, 0);
  m.Play(&kA, 0.001);
  m.Play(&kA, 2.0 / 60);
  EXPECT_EQ(m.Copies(&kA), 2);
}

TEST(OneShotChannels, AFullMixerReplacesTheOldestSound) {
  Mixer m;
  std::vector<int> first;
  int clips[8];
  for (int& c : clips) first.push_back(m.Play(&c));  // eight different clips fill it
  const int extra = 0;
  EXPECT_EQ(m.Play(&extra), first[0]);
  EXPECT_EQ(m.Play(&kB), first[1]);
  EXPECT_TRUE(m.fadedOut.empty());
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 8u);
}

// A new one-shot gives way as far as the ones still sounding leave it room under the ceiling.
TEST(OneShotChannels, ANewOneShotGivesWayToAPileUpAsFarAsItMust) {
  struct Case {
    const char* what;
    double lufs;
    std::vector<double> sounding;
    double heard;  // the sum of all, as played after the new one's gain (LUFS)
    bool whole;    // the new one plays at its own volume
  };
  for (const Case& c :
       {Case{"alone", -20, {}, -20, true}, Case{"with a quiet one", -22, {-30}, -21.4, true},
        Case{"a finale", -23, {-20, -22}, -17.5, false},
        Case{"three near misses and a coin", -23, {-23, -23, -23}, -17.5, false}}) {
    SCOPED_TRACE(c.what);
    const float g = backend::sdl::HeadroomGain(c.lufs, c.sounding, -17.5);
    EXPECT_EQ(g == 1.f, c.whole);
    double power = std::pow(10.0, (c.lufs + 20 * std::log10(double(g))) / 10);
    for (double l : c.sounding) power += std::pow(10.0, l / 10);
    EXPECT_NEAR(10 * std::log10(power), c.heard, 0.1);
  }
  // Over the ceiling already: as quiet as it may go, never silenced.
  EXPECT_FLOAT_EQ(backend::sdl::HeadroomGain(-20, {-16}, -17.5), 0.25f);
}

}  // namespace
