// The ranked run's clips move the way their names say: rewards climb, losses fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/library.h"

namespace {

// Zero crossings per second over a fraction [a, b) of the clip's audible part (down to 40 dB
// under its peak, whatever level the clip is made at): a rough measure of how high it sounds.
double Brightness(const std::vector<float>& v, int rate, double a, double b) {
  float peak = 0;
  for (float x : v) peak = std::max(peak, std::fabs(x));
  size_t end = v.size();
  while (end > 0 && std::fabs(v[end - 1]) < 0.011f * peak) --end;
  const size_t i0 = size_t(a * double(end)), i1 = size_t(b * double(end));
  size_t n = 0;
  for (size_t i = i0 + 1; i < i1; ++i) n += (v[i - 1] < 0) != (v[i] < 0);
  return i1 > i0 ? double(n) * rate / double(i1 - i0) : 0;
}

TEST(ArtRunSounds, ClipsRiseOrFallAsNamed) {
  struct Case {
    const char* name;
    bool rises;
  };
  for (const Case& c :
       {Case{"rank_up", true}, Case{"rank_down", false}, Case{"death", false},
        Case{"zubor_rosu", false}, Case{"zubor_verde", true}, Case{"powerup_received", true}}) {
    SCOPED_TRACE(c.name);
    const art::Sound* s = art::FindSound(c.name);
    ASSERT_NE(s, nullptr);
    const double first = Brightness(s->samples, s->sampleRate, 0, 0.25);
    const double second = Brightness(s->samples, s->sampleRate, 0.25, 0.5);
    const double rise = c.rises ? second / first : first / second;
    EXPECT_GT(rise, 1.2) << "first quarter " << first << ", second " << second;
  }
}

// Short effects stay short; the big moments may ring longer.
TEST(ArtRunSounds, ClipsHaveFittingLengths) {
  struct Case {
    const char* name;
    double min, max;
  };
  for (const Case& c :
       {Case{"near_miss", 0.2, 0.8}, Case{"zubor_rosu", 0.2, 0.8}, Case{"zubor_verde", 0.2, 0.8},
        Case{"star", 0.3, 1.2}, Case{"powerup_received", 0.4, 1.2}, Case{"award_box", 0.8, 2.0},
        Case{"level_up", 0.8, 2.0}, Case{"rank_up", 0.8, 2.2}, Case{"rank_down", 0.8, 2.2},
        Case{"death", 1.0, 2.5}, Case{"firework", 1.2, 3.0}}) {
    SCOPED_TRACE(c.name);
    const art::Sound* s = art::FindSound(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->Seconds(), c.min);
    EXPECT_LE(s->Seconds(), c.max);
  }
}

}  // namespace
