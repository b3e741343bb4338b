// The loudness meter against the reference signals of the EBU's meter tests, and the level
// fitting that the clips are made with.
#include "art/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

std::vector<float> Sine(double hz, double dbfs, double seconds, int rate, double phase = 0) {
  std::vector<float> s(std::size_t(seconds * rate));
  const double a = std::pow(10.0, dbfs / 20);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = float(a * std::sin(2 * kPi * hz * double(i) / rate + phase));
  return s;
}

TEST(ArtLoudness, ReadsTheReferenceTonesAtEveryRate) {
  // A 1 kHz tone at -23 dBFS on both channels is -23 LUFS; an 18 dB quieter stretch and
  // silence below the gates leave the gated loudness where the programme is.
  for (int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    const auto tone = Sine(1000, -23, 5, rate);
    EXPECT_NEAR(art::loudness::Integrated(tone, rate), -23, 0.1);
    EXPECT_NEAR(art::loudness::MomentaryMax(tone, rate), -23, 0.1);
    EXPECT_NEAR(art::loudness::Integrated(tone, rate, 0.5f), -29.02, 0.1);  // a play volume
    EXPECT_NEAR(art::loudness::Integrated(tone, rate, 1, false, 1), -26.01, 0.1);

    auto gated = Sine(1000, -23, 20, rate);
    const auto quiet = Sine(1000, -41, 5, rate);  // below the relative gate
    gated.insert(gated.begin(), quiet.begin(), quiet.end());
    gated.insert(gated.end(), 5 * std::size_t(rate), 0.f);
    EXPECT_NEAR(art::loudness::Integrated(gated, rate), -23, 0.15);
    // Loudness range: 20 s at -20 dBFS then 20 s at -30 dBFS spread over 10 LU.
    auto two = Sine(1000, -20, 20, rate);
    const auto lower = Sine(1000, -30, 20, rate);
    two.insert(two.end(), lower.begin(), lower.end());
    EXPECT_NEAR(art::loudness::Range(two, rate), 10, 0.3);
    EXPECT_LT(art::loudness::Range(tone, rate), 0.1);
  }
}

TEST(ArtLoudness, WeighsLowAndHighAsTheEarDoes) {
  const int rate = 48000;
  const double at1k = art::loudness::Integrated(Sine(1000, -20, 3, rate), rate);
  // The K-curve: far down in the sub-bass, about +4 dB in the presence range.
  EXPECT_LT(art::loudness::Integrated(Sine(30, -20, 3, rate), rate), at1k - 4);
  EXPECT_NEAR(art::loudness::Integrated(Sine(6000, -20, 3, rate), rate), at1k + 3.9, 0.6);
}

TEST(ArtLoudness, FindsThePeakBetweenSamples) {
  // A quarter-rate tone sampled 45 degrees off its crests: every sample is at 0.707.
  const auto s = Sine(12000, 0, 0.1, 48000, kPi / 4);
  float sampled = 0;
  for (float x : s) sampled = std::max(sampled, std::fabs(x));
  EXPECT_NEAR(sampled, 0.7071, 0.001);
  EXPECT_NEAR(art::loudness::TruePeak(s), 1.0, 0.03);
  EXPECT_NEAR(art::loudness::TruePeakDb(s, 0.5f), -6.02, 0.3);
}

TEST(ArtLoudness, FitsAClipToItsPlayedTarget) {
  struct Case {
    const char* what;
    float volume;
    double target;
    bool loop;
  };
  const int rate = 48000;
  for (const Case& c : {Case{"quiet one-shot made louder", 1, -20, false},
                        Case{"loud one-shot made quieter", 1, -40, false},
                        Case{"low play volume, limiter needed", 0.1f, -24, false},
                        Case{"loop", 0.45f, -28, true}}) {
    SCOPED_TRACE(c.what);
    auto s = Sine(440, -30, 0.3, rate);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= float(1 - double(i) / double(s.size()));
    if (c.loop) s = Sine(440, -30, 4, rate);
    const double reached = art::loudness::FitLoudness(s, rate, c.volume, c.target, c.loop);
    EXPECT_NEAR(reached, c.target, 0.3);
    const double measured = c.loop ? art::loudness::Integrated(s, rate, c.volume, true)
                                   : art::loudness::MomentaryMax(s, rate, c.volume);
    EXPECT_NEAR(measured, reached, 0.05);
    EXPECT_LE(art::loudness::TruePeakDb(s), -1 + 0.05);
  }
}

}  // namespace
