// The synthesiser's building blocks.
#include "art/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace art::synth;

TEST(ArtSynth, EnvelopeRisesHoldsAndReleasesToZero) {
  // The release starts at the hold time given to Level, here 0.5 s. At 0.06 s the decay is half
  // done, so the level is halfway from 1 to the sustain of 0.5, which is 0.75; at 0.7 s the
  // release has just ended.
  const Adsr env{0.01f, 0.1f, 0.5f, 0.2f};
  struct Case {
    float t, want;
  };
  for (const Case& c : {Case{0, 0}, Case{0.005f, 0.5f}, Case{0.01f, 1}, Case{0.06f, 0.75f},
                        Case{0.3f, 0.5f}, Case{0.5f + 0.2f, 0}, Case{2, 0}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(env.Level(c.t, 0.5f), c.want, 1e-4);
  }
  // Halfway through the release only the bounds are checked, so the shape of its curve stays free.
  EXPECT_LT(env.Level(0.6f, 0.5f), 0.5f);
  EXPECT_GT(env.Level(0.6f, 0.5f), 0);
}

TEST(ArtSynth, OscillatorsHaveTheirPitchAndLevel) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    SCOPED_TRACE(int(w));
    std::vector<float> s;
    Voice v;
    v.wave = w;
    v.freq = 441;  // exactly 100 samples per period
    v.hold = 0.5f;
    // No attack, decay or release, and full sustain: the level measured below is the oscillator's
    // own.
    v.env = {0, 0, 1, 0};
    Render(s, v, 0);
    ASSERT_GE(s.size(), size_t(0.5f * Rate()));
    int rising = 0;
    // Each period crosses zero upwards once, so counting those crossings measures the pitch
    // whatever the wave's shape.
    for (size_t i = 1000; i < 1000 + 4410; ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(rising, 44, 1);  // 44 periods in 0.1 s
    EXPECT_GT(Peak(s), 0.8f);
    EXPECT_LT(Peak(s), 1.25f);
  }
}

// A pulse of any width swings about zero: the clips built on it carry no DC offset.
TEST(ArtSynth, PulseWaveHasNoDcAtAnyWidth) {
  // A plain pulse between -1 and 1 would average 2 * 0.1 - 1 = -0.8 at width 0.1, so the narrow
  // widths show an uncorrected offset most clearly.
  for (float duty : {0.1f, 0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(duty);
    std::vector<float> s;
    Voice v;
    v.wave = Wave::Square;
    v.duty = duty;
    v.freq = 441;  // 100 samples per period at 44.1 kHz
    v.hold = 0.5f;
    v.env = {0, 0, 1, 0};
    Render(s, v, 0, 44100);
    double mean = 0;
    for (size_t i = 1000; i < 1000 + 4410; ++i) mean += s[i];  // whole periods
    mean /= 4410;
    EXPECT_NEAR(mean, 0, 0.005);
    int rising = 0;
    for (size_t i = 1000; i < 1000 + 4410; ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(rising, 44, 1);  // still one pulse per period
  }
}

TEST(ArtSynth, FiltersPassAndStopWhereTheyShould) {
  auto tone = [](float hz) {
    std::vector<float> s;
    Voice v;
    v.freq = hz;
    v.hold = 0.3f;
    v.env = {0, 0, 1, 0};
    Render(s, v, 0);
    return s;
  };
  // The filters work in place, so each one needs fresh tones, placed well below and well above the
  // 1000 Hz cutoff.
  auto lowHigh = tone(100), highLow = tone(8000);
  LowPass(lowHigh, 1000);
  LowPass(highLow, 1000);
  EXPECT_GT(Peak(lowHigh), 0.9f);
  EXPECT_LT(Peak(highLow), 0.1f);
  auto a = tone(100), b = tone(8000);
  HighPass(a, 1000);
  HighPass(b, 1000);
  EXPECT_LT(Peak(a), 0.2f);
  EXPECT_GT(Peak(b), 0.9f);
}

TEST(ArtSynth, NormalizeAndFadesLeaveAClickFreePeak) {
  // A constant signal shows the gain and the fades directly: sample 500 lies beyond both short
  // fades and must keep the full peak.
  std::vector<float> s(1000, 0.3f);
  Normalize(s, 0.9f);
  EXPECT_NEAR(Peak(s), 0.9f, 1e-6);
  FadeEdges(s, Rate(), 0.001f, 0.002f);
  EXPECT_NEAR(s.front(), 0, 1e-6);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  EXPECT_NEAR(s[500], 0.9f, 1e-6);
}

// A note played block after block is the note rendered at once, sample for sample.
TEST(ArtSynth, AVoicePlayedInBlocksIsTheVoiceRenderedAtOnce) {
  Voice sweep;
  sweep.wave = Wave::Saw;
  sweep.freq = 880;
  sweep.freqEnd = 220;
  sweep.sweepTime = 0.1f;
  sweep.vibratoHz = 6;
  sweep.vibratoDepth = 0.3f;
  sweep.hold = 0.12f;
  Voice pulse = sweep;
  pulse.wave = Wave::Square;
  pulse.duty = 0.3f;
  Voice noise;
  noise.wave = Wave::Noise;
  // Both ways of playing start from this seed, so the noise can match exactly.
  noise.seed = 9;
  noise.env = {0.002f, 0.0f, 1.0f, 0.1f};
  for (const Voice& v : {sweep, pulse, noise}) {
    std::vector<float> whole;
    Render(whole, v, 0, 44100);
    for (std::size_t block : {1u, 31u, 256u, 5000u}) {
      SCOPED_TRACE(block);
      // The last block may start just before the note ends; the spare length keeps it inside the
      // buffer.
      std::vector<float> parts(whole.size() + block, 0.f);
      VoicePlayer p(v, 44100);
      std::size_t at = 0;
      while (p.Add(parts.data() + at, block)) at += block;
      // Vector equality compares lengths too, so the spare tail has to go first.
      parts.resize(whole.size());
      EXPECT_EQ(parts, whole);
    }
  }
}

}  // namespace
