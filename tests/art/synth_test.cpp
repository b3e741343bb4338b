// The synthesiser's building blocks and the loop generator.
#include "art/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/music.h"

namespace {

using namespace art::synth;

TEST(ArtSynth, EnvelopeRisesHoldsAndReleasesToZero) {
  const Adsr env{0.01f, 0.1f, 0.5f, 0.2f};
  struct Case {
    float t, want;
  };
  for (const Case& c : {Case{0, 0}, Case{0.005f, 0.5f}, Case{0.01f, 1}, Case{0.06f, 0.75f},
                        Case{0.3f, 0.5f}, Case{0.5f + 0.2f, 0}, Case{2, 0}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(env.Level(c.t, 0.5f), c.want, 1e-4);
  }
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
    v.env = {0, 0, 1, 0};
    Render(s, v, 0);
    ASSERT_GE(s.size(), size_t(0.5f * Rate()));
    int rising = 0;
    for (size_t i = 1000; i < 1000 + 4410; ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(rising, 44, 1);  // 44 periods in 0.1 s
    EXPECT_GT(Peak(s), 0.8f);
    EXPECT_LT(Peak(s), 1.25f);
  }
}

// A pulse of any width swings about zero: the clips built on it carry no DC offset.
TEST(ArtSynth, PulseWaveHasNoDcAtAnyWidth) {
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
  std::vector<float> s(1000, 0.3f);
  Normalize(s, 0.9f);
  EXPECT_NEAR(Peak(s), 0.9f, 1e-6);
  FadeEdges(s, Rate(), 0.001f, 0.002f);
  EXPECT_NEAR(s.front(), 0, 1e-6);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  EXPECT_NEAR(s[500], 0.9f, 1e-6);
}

TEST(ArtMusic, LoopsAreSeamlessAndDeterministic) {
  std::vector<float> calm;
  for (bool drive : {false, true}) {
    SCOPED_TRACE(drive ? "driving" : "calm");
    art::LoopTune t;
    t.bpm = 120;
    t.barsPerChord = 1;
    t.chords = {{45, {57, 60, 64}}, {41, {53, 57, 60}}};
    t.drive = drive;
    const art::Sound a = art::MakeLoop(t), b = art::MakeLoop(t);
    EXPECT_NEAR(a.Seconds(), 4.0, 0.01);
    ASSERT_EQ(a.samples, b.samples);
    ASSERT_FALSE(a.samples.empty());
    EXPECT_NEAR(Peak(a.samples), 0.9f, 0.01f);
    float jump = 0;
    for (size_t i = 1; i < a.samples.size(); ++i)
      jump = std::max(jump, std::fabs(a.samples[i] - a.samples[i - 1]));
    // The step across the seam is like any other step.
    EXPECT_LE(std::fabs(a.samples.back() - a.samples.front()), jump);
    EXPECT_LT(jump, 0.3f);
    if (drive) {
      EXPECT_NE(a.samples, calm);
    } else {
      calm = a.samples;
    }
  }
}

// The driving rhythm puts a kick on every beat; the calm one only on beats 1 and 3.
TEST(ArtMusic, DrivingLoopsHitEveryBeat) {
  auto beatEnergy = [](bool drive) {
    art::LoopTune t;
    t.bpm = 120;
    t.barsPerChord = 1;
    t.chords = {{45, {57, 60, 64}}};
    t.pad = t.arp = t.bell = t.bass = 0;  // drums alone
    t.reverb = 0;
    t.drive = drive;
    art::Sound s = art::MakeLoop(t);
    LowPass(s.samples, 150);  // the kick's band
    // Energy in the first 80 ms after beats 1 and 2 (0.5 s apart at 120 bpm).
    std::vector<double> e(2, 0);
    for (int beat = 0; beat < 2; ++beat)
      for (size_t i = 0; i < size_t(0.08 * Rate()); ++i) {
        const size_t at = size_t(beat * 0.5 * Rate()) + i;
        if (at < s.samples.size()) e[size_t(beat)] += double(s.samples[at]) * s.samples[at];
      }
    return e;
  };
  const auto calm = beatEnergy(false), driving = beatEnergy(true);
  EXPECT_LT(calm[1], 0.2 * calm[0]);
  EXPECT_GT(driving[1], 0.4 * driving[0]);
}

}  // namespace
