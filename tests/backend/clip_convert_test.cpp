// Every tune loops without a click, whatever rate the device runs at: played from its score at
// the device's rate, and a looping clip stays whole even when it must be resampled.
#include "backend/sdl/clip_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "art/library.h"
#include "art/music.h"

namespace {

const char* const kLoops[] = {"title_theme", "soundtrack_1", "soundtrack_2", "soundtrack_3"};

// The left channel of 16-bit stereo, in -1..1.
std::vector<float> Left(const std::vector<std::uint8_t>& pcm) {
  std::vector<float> out(pcm.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::int16_t v;
    std::memcpy(&v, &pcm[i * 4], 2);
    out[i] = float(v) / 32768.f;
  }
  return out;
}

// The step from the last frame back to the first is no larger than the loop's own steps.
void ExpectSeamless(const std::vector<float>& v) {
  ASSERT_GT(v.size(), 2u);
  float step = 0;
  for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
  const float seam = std::fabs(v.back() - v.front());
  EXPECT_LE(seam, step);
  EXPECT_LT(seam, 0.05f);
}

class TunesAtTheDeviceRate : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { art::SetSoundRate(44100); }
};

// The device plays a tune from its score at its own rate: round the end of the score into its
// start, no step larger than the music's own.
TEST_P(TunesAtTheDeviceRate, GoRoundWithoutASeam) {
  const int rate = GetParam();
  for (const char* name : kLoops) {
    SCOPED_TRACE(name);
    const auto score = art::FindTuneScore(name);
    ASSERT_NE(score, nullptr);
    art::TuneStream stream(score, rate, score->seconds - 1);
    std::vector<float> v(std::size_t(2 * rate));
    stream.Render(v.data(), v.size());
    const auto seam = std::size_t(rate);
    float step = 0, around = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
      float& largest = i + 100 > seam && i < seam + 100 ? around : step;
      largest = std::max(largest, std::fabs(v[i] - v[i - 1]));
    }
    EXPECT_LE(around, step);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, TunesAtTheDeviceRate, ::testing::Values(44100, 48000),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(ClipConvert, AResampledLoopStaysWholeAndSeamless) {
  // A clip made at another rate than the device's (one a later part registers, say).
  art::SetSoundRate(44100);
  for (const char* name : {"title_theme"}) {
    SCOPED_TRACE(name);
    const art::Sound* s = art::FindSound(name);
    ASSERT_NE(s, nullptr);
    const auto v = Left(backend::sdl::ConvertClip(s->samples, 44100, AUDIO_S16SYS, 2, 48000));
    const auto expected = std::llround(double(s->samples.size()) * 48000 / 44100);
    EXPECT_EQ(std::int64_t(v.size()), expected);
    ExpectSeamless(v);
  }
}

}  // namespace
