// Tunes: composed into a score that a player could hum and that takes minutes to come round,
// played by a stream that gives the same samples in any blocks and goes round without a seam.
#include "art/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "art/builtin.h"
#include "support/filters.h"

namespace {

using art::Part;

art::TuneSpec Small(bool drive) {
  art::TuneSpec t;
  t.bpm = 240;
  t.tonic = 69;
  t.drive = drive;
  t.a = {{45, {57, 60, 64}}, {41, {53, 57, 60}}};
  t.b = {{43, {55, 59, 62}}, {45, {57, 60, 64}}};
  t.form = "AB";
  t.gain = 0.5f;
  return t;
}

std::vector<float> Stream(const art::Score& score, std::size_t samples, std::size_t block) {
  art::TuneStream stream(std::make_shared<const art::Score>(score), 22050);
  std::vector<float> out(samples);
  for (std::size_t at = 0; at < samples; at += block)
    stream.Render(out.data() + at, std::min(block, samples - at));
  return out;
}

float LargestStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float step = 0;
  for (std::size_t i = from + 1; i < to; ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
  return step;
}

TEST(ArtMusic, AStreamIsTheSameInAnyBlocksAndGoesRoundWithoutASeam) {
  for (bool drive : {false, true}) {
    SCOPED_TRACE(drive ? "driving" : "calm");
    const art::Score score = art::Compose(Small(drive));
    ASSERT_NEAR(score.seconds, 4 * 2 * 4 * 0.25, 1e-9);  // four chords of two bars at 240 bpm
    ASSERT_EQ(art::Compose(Small(drive)).notes.size(), score.notes.size());
    const auto pass = std::size_t(std::llround(score.seconds * 22050));
    const std::vector<float> a = Stream(score, 2 * pass + 1000, 4096);
    EXPECT_EQ(Stream(score, 2 * pass + 1000, 37), a);
    // Round the end into the second pass: no step there larger than the music's own.
    const float around = LargestStep(a, pass - 2000, pass + 2000);
    EXPECT_LE(around, LargestStep(a, 1000, pass - 2000));
    // The second pass plays the same score, with the first's tails ringing into its start.
    double diff = 0, energy = 0;
    for (std::size_t i = pass / 2; i < pass; ++i) {
      diff += std::fabs(a[i] - a[i + pass]);
      energy += std::fabs(a[i]);
    }
    EXPECT_LT(diff, 0.01 * energy);
    // The whole render of one pass loops seamlessly too.
    const art::Sound whole = art::RenderWhole(score, 22050);
    ASSERT_EQ(whole.samples.size(), pass);
    EXPECT_LE(std::fabs(whole.samples.back() - whole.samples.front()),
              LargestStep(whole.samples, 0, pass));
  }
}

// A bar as the ear gets it: every note that starts in it, on which part, with what pitch,
// length, level and noise.
using BarKey = std::vector<std::tuple<long, int, long, long, long, unsigned>>;

std::vector<BarKey> Bars(const art::Score& s) {
  std::vector<BarKey> bars(std::size_t(std::llround(s.seconds / s.bar)));
  for (const art::Note& n : s.notes) {
    const auto bar = std::min(bars.size() - 1, std::size_t(n.start / s.bar));
    bars[bar].emplace_back(std::lround((n.start - double(bar) * s.bar) * 1e4), int(n.part),
                           std::lround(n.voice.freq * 10), std::lround(n.voice.hold * 1e4),
                           std::lround(n.voice.gain * 1e5), n.voice.seed);
  }
  for (BarKey& b : bars) std::sort(b.begin(), b.end());
  return bars;
}

bool InScale(int tonic, bool minor, int midi) {
  static const std::set<int> kMinor = {0, 2, 3, 5, 7, 8, 10}, kMajor = {0, 2, 4, 5, 7, 9, 11};
  return (minor ? kMinor : kMajor).contains(((midi - tonic) % 12 + 12) % 12);
}

TEST(ArtMusic, EveryTuneHasAMelodyAMovingBassAndPlaysTwoMinutesBeforeRepeating) {
  for (const art::TuneRecipe& recipe : art::BuiltinTunes()) {
    SCOPED_TRACE(recipe.name);
    const art::TuneSpec spec = recipe.spec();
    const art::Score& s = *art::FindTuneScore(recipe.name);
    // No bar sounds exactly like an earlier one until the score comes round.
    EXPECT_GE(s.seconds, 120);
    const std::vector<BarKey> bars = Bars(s);
    for (std::size_t i = 0; i < bars.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_NE(bars[i], bars[j]) << "bar " << i << " repeats bar " << j;
    // A lead line over most of the tune, in the tune's key.
    std::size_t sung = 0;
    for (const auto& bar : s.melody) {
      sung += !bar.empty();
      for (int midi : bar) EXPECT_TRUE(InScale(spec.tonic, spec.minor, midi)) << midi;
    }
    EXPECT_GE(double(sung), 0.6 * double(s.melody.size()));
    // The motif comes back: the first sung bar's notes open several later bars.
    std::size_t first = 0;
    while (first < s.melody.size() && s.melody[first].empty()) ++first;
    ASSERT_LT(first, s.melody.size());
    const std::vector<int>& motif = s.melody[first];
    int returns = 0;
    for (std::size_t b = first + 1; b < s.melody.size(); ++b)
      returns += s.melody[b].size() >= motif.size() &&
                 std::equal(motif.begin(), motif.end(), s.melody[b].begin());
    EXPECT_GE(returns, 2);
    // Many different melody bars (stated, answered, varied): not one figure over and over.
    std::set<std::vector<int>> figures(s.melody.begin(), s.melody.end());
    EXPECT_GE(figures.size(), 12u);
    // The bass moves: several pitches under each chord of the main theme.
    std::map<std::size_t, std::set<long>> bassPerChord;
    for (const art::Note& n : s.notes)
      if (n.part == Part::Bass)
        bassPerChord[std::size_t(n.start / (2 * s.bar))].insert(std::lround(n.voice.freq));
    std::size_t moving = 0;
    for (const auto& [chord, pitches] : bassPerChord) moving += pitches.size() >= 4;  // 2 layers
    EXPECT_GE(double(moving), 0.6 * double(bassPerChord.size()));
  }
}

// Fourth-order Butterworth high-pass: what lies above `hz`.
std::vector<float> Above(const std::vector<float>& s, int rate, double hz) {
  return test_support::Butterworth4(s, rate, hz, true);
}

using test_support::Energy;

// Presence for a phone's speaker: a fair share of each tune's energy lies above 2 kHz.
TEST(ArtMusic, EveryTuneCarriesAboveTwoKilohertz) {
  constexpr int kRate = 32000;
  for (const art::TuneRecipe& recipe : art::BuiltinTunes()) {
    SCOPED_TRACE(recipe.name);
    art::TuneStream stream(art::FindTuneScore(recipe.name), kRate);
    std::vector<float> minute(std::size_t(60 * kRate));
    stream.Render(minute.data(), minute.size());
    EXPECT_GE(Energy(Above(minute, kRate, 2000)), 0.08 * Energy(minute));
  }
}

}  // namespace
