#include "art/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace art::loudness {
namespace {

constexpr double kPi = 3.141592653589793;

// The reference meter (libebur128). A mono clip is one channel counted twice, as it is heard
// from both speakers.
struct Meter {
  static void Destroy(ebur128_state* s) { ebur128_destroy(&s); }
  Meter(int rate, int mode, int channels)
      : st(ebur128_init(1, unsigned(std::max(1, rate)), mode), &Destroy) {
    if (st && channels == 2) ebur128_set_channel(st.get(), 0, EBUR128_DUAL_MONO);
  }
  void Add(const float* x, std::size_t n) {
    if (st && n) ebur128_add_frames_float(st.get(), x, n);
  }
  double Momentary() {
    double v = kSilent;
    if (st) ebur128_loudness_momentary(st.get(), &v);
    return std::isfinite(v) ? std::max(kSilent, v) : kSilent;
  }
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st;
};

std::vector<float> Scaled(const std::vector<float>& s, float gain) {
  std::vector<float> out(s);
  if (gain != 1)
    for (float& x : out) x *= gain;
  return out;
}

// A loop as it is heard going round: the whole, then its start again, so that the windows
// that run over the seam are measured too.
std::vector<float> AroundTheSeam(const std::vector<float>& s, int rate, double windowSeconds) {
  std::vector<float> out(s);
  const auto extra = std::min(s.size(), std::size_t(windowSeconds * rate));
  out.insert(out.end(), s.begin(), s.begin() + std::ptrdiff_t(extra));
  return out;
}

// Saturating an uneven wave shifts its mean: a gentle high-pass (well under anything heard)
// takes the offset out again.
void RemoveOffset(std::vector<float>& s, int rate) {
  const double a = 1 - std::exp(-2 * kPi * 15 / rate);
  double low = 0;
  for (float& x : s) {
    low += a * (x - low);
    x = float(x - low);
  }
}

}  // namespace

double MomentaryMax(const std::vector<float>& s, int rate, float gain, int channels) {
  if (s.empty() || rate <= 0) return kSilent;
  Meter meter(rate, EBUR128_MODE_M, channels);
  // Silence after the clip, so that its last 400 ms windows are measured as it fades.
  std::vector<float> clip = Scaled(s, gain);
  clip.resize(clip.size() + std::size_t(0.4 * rate), 0.f);
  const auto hop = std::max<std::size_t>(1, std::size_t(rate / 100));
  double best = kSilent;
  for (std::size_t at = 0; at < clip.size(); at += hop) {
    meter.Add(clip.data() + at, std::min(hop, clip.size() - at));
    best = std::max(best, meter.Momentary());
  }
  return best;
}

double Integrated(const std::vector<float>& s, int rate, float gain, bool loop, int channels) {
  if (s.empty() || rate <= 0) return kSilent;
  Meter meter(rate, EBUR128_MODE_I, channels);
  const std::vector<float> heard =
      loop ? AroundTheSeam(Scaled(s, gain), rate, 0.3) : Scaled(s, gain);
  meter.Add(heard.data(), heard.size());
  double v = kSilent;
  if (meter.st) ebur128_loudness_global(meter.st.get(), &v);
  return std::isfinite(v) ? std::max(kSilent, v) : kSilent;
}

double Range(const std::vector<float>& s, int rate, bool loop) {
  if (s.empty() || rate <= 0) return 0;
  Meter meter(rate, EBUR128_MODE_LRA, 2);
  const std::vector<float> heard = loop ? AroundTheSeam(s, rate, 2.9) : s;
  meter.Add(heard.data(), heard.size());
  double v = 0;
  if (meter.st) ebur128_loudness_range(meter.st.get(), &v);
  return std::isfinite(v) ? v : 0;
}

double TruePeak(const std::vector<float>& s) {
  if (s.empty()) return 0;
  // The meter oversamples at its own rate; any rate under 96 kHz is four times.
  Meter meter(48000, EBUR128_MODE_TRUE_PEAK, 1);
  meter.Add(s.data(), s.size());
  double v = 0;
  if (meter.st) ebur128_true_peak(meter.st.get(), 0, &v);
  double samplePeak = 0;
  for (float x : s) samplePeak = std::max(samplePeak, double(std::fabs(x)));
  return std::max(v, samplePeak);
}

double TruePeakDb(const std::vector<float>& s, float gain) {
  const double p = TruePeak(s) * gain;
  return p > 0 ? 20 * std::log10(p) : -200;
}

double FitLoudness(std::vector<float>& s, int rate, float playVolume, double targetLufs, bool loop,
                   double ceilingDb) {
  auto measure = [&] {
    return loop ? Integrated(s, rate, playVolume, true) : MomentaryMax(s, rate, playVolume);
  };
  if (s.empty() || !(playVolume > 0)) return kSilent;
  const double ceiling = std::pow(10.0, ceilingDb / 20);
  double reached = measure();
  for (int round = 0; round < 6 && reached > kSilent; ++round) {
    const double gain = std::pow(10.0, (targetLufs - reached) / 20);
    double peak = 0;
    for (float& x : s) peak = std::max(peak, double(std::fabs(x *= float(gain))));
    // Over the ceiling, a soft limiter: linear when quiet, never past `limit`.
    const double limit = ceiling * 0.95;  // room for the peaks between samples
    if (peak > limit) {
      for (float& x : s) x = float(limit * std::tanh(double(x) / limit));
      if (!loop) RemoveOffset(s, rate);
    }
    reached = measure();
    if (std::fabs(reached - targetLufs) < 0.1) break;
  }
  // The limiter's last word: a plain scale if the peaks between samples still poke out. They
  // rise a few dB over the samples at most, so a clip 6 dB under the ceiling needs no look.
  double samplePeak = 0;
  for (float x : s) samplePeak = std::max(samplePeak, double(std::fabs(x)));
  if (samplePeak * 2 <= ceiling) return reached;
  const double truePeak = TruePeak(s);
  if (truePeak > ceiling) {
    for (float& x : s) x *= float(ceiling / truePeak);
    reached = measure();
  }
  return reached;
}

}  // namespace art::loudness
