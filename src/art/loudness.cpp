#include "art/loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace art::loudness {
namespace {

constexpr double kPi = 3.141592653589793;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of BS.1770's K-weighting, from their analogue prototypes, so that any rate
// gets the same curve (the standard's tabled 48 kHz coefficients come out of these).
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double Lufs(double meanSquare, int channels) {
  if (meanSquare <= 0) return kSilent;
  return std::max(kSilent, -0.691 + 10 * std::log10(meanSquare * channels));
}

// Running sums of the squared K-weighted signal, so that any window's mean is two lookups.
// A loop is laid out twice so that windows may run over its end.
std::vector<double> SquareSums(const std::vector<float>& s, int rate, float gain, bool loop,
                               std::size_t pad) {
  std::vector<float> src;
  src.reserve(s.size() * (loop ? 2 : 1) + 2 * pad);
  if (loop) {
    src = s;
    src.insert(src.end(), s.begin(), s.end());
  } else {
    src.assign(pad, 0.f);
    src.insert(src.end(), s.begin(), s.end());
    src.insert(src.end(), pad, 0.f);
  }
  const std::vector<float> k = KWeighted(src, rate);
  std::vector<double> sums(k.size() + 1, 0);
  for (std::size_t i = 0; i < k.size(); ++i)
    sums[i + 1] = sums[i] + double(k[i]) * k[i] * double(gain) * gain;
  return sums;
}

// Mean squares of windows of `window` samples every `hop` samples.
// `padded`: silence before and after, so that windows also start and end outside the clip.
std::vector<double> Blocks(const std::vector<float>& s, int rate, float gain, bool loop,
                           double windowSeconds, double hopSeconds, bool padded = false) {
  const auto window = std::size_t(windowSeconds * rate), hop = std::size_t(hopSeconds * rate);
  std::vector<double> out;
  if (s.empty() || window == 0 || hop == 0) return out;
  // A clip shorter than one window is heard followed by silence.
  const std::size_t pad = loop ? 0 : padded ? window : window > s.size() ? window - s.size() : 0;
  const std::vector<double> sums = SquareSums(s, rate, gain, loop, pad);
  // A loop's second lap has the filters settled; its windows start in the second lap and wrap.
  const std::size_t first = loop ? s.size() / 2 : 0;
  const std::size_t last = loop ? first + s.size() : sums.size() - 1;
  for (std::size_t at = first; at + window <= sums.size() - 1 && at < last; at += hop)
    out.push_back((sums[at + window] - sums[at]) / double(window));
  if (loop && window > s.size() / 2) out.clear();  // too short a loop for this window
  return out;
}

double Gated(const std::vector<double>& blocks, int channels, double relativeLu) {
  double sum = 0;
  int n = 0;
  for (double b : blocks)
    if (Lufs(b, channels) > kSilent) sum += b, ++n;
  if (n == 0) return kSilent;
  const double gate = Lufs(sum / n, channels) + relativeLu;
  sum = 0, n = 0;
  for (double b : blocks)
    if (Lufs(b, channels) > kSilent && Lufs(b, channels) > gate) sum += b, ++n;
  return n ? Lufs(sum / n, channels) : kSilent;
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

std::vector<float> KWeighted(const std::vector<float>& s, int rate) {
  Biquad shelf = Shelf(rate), high = HighPass(rate);
  std::vector<float> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = float(high(shelf(s[i])));
  return out;
}

double MomentaryMax(const std::vector<float>& s, int rate, float gain, int channels) {
  double best = 0;
  for (double b : Blocks(s, rate, gain, false, 0.4, 0.01, true)) best = std::max(best, b);
  return Lufs(best, channels);
}

double Integrated(const std::vector<float>& s, int rate, float gain, bool loop, int channels) {
  return Gated(Blocks(s, rate, gain, loop, 0.4, 0.1), channels, -10);
}

double Range(const std::vector<float>& s, int rate, bool loop) {
  std::vector<double> shortTerm;
  for (double b : Blocks(s, rate, 1, loop, 3.0, 0.1)) shortTerm.push_back(b);
  double sum = 0;
  int n = 0;
  for (double b : shortTerm)
    if (Lufs(b, 2) > kSilent) sum += b, ++n;
  if (n == 0) return 0;
  const double whole = Lufs(sum / n, 2);
  std::vector<double> kept;
  for (double b : shortTerm)
    if (Lufs(b, 2) > kSilent && Lufs(b, 2) > whole - 20) kept.push_back(Lufs(b, 2));
  if (kept.size() < 2) return 0;
  std::sort(kept.begin(), kept.end());
  auto at = [&](double p) { return kept[std::size_t(std::lround(p * double(kept.size() - 1)))]; };
  return at(0.95) - at(0.10);
}

double TruePeak(const std::vector<float>& s) {
  // Windowed-sinc interpolation at three points between every pair of samples.
  constexpr int kTaps = 12;  // each side
  double peak = 0;
  for (float x : s) peak = std::max(peak, double(std::fabs(x)));
  const auto n = std::ptrdiff_t(s.size());
  for (int phase = 1; phase < 4; ++phase) {
    const double frac = phase / 4.0;
    double w[2 * kTaps];
    for (int t = 0; t < 2 * kTaps; ++t) {
      const double d = double(t - kTaps + 1) - frac;
      const double sinc = std::sin(kPi * d) / (kPi * d);
      const double hann = 0.5 + 0.5 * std::cos(kPi * d / (kTaps + 0.5));
      w[t] = sinc * hann;
    }
    for (std::ptrdiff_t i = 0; i + 1 < n; ++i) {
      double y = 0;
      for (int t = 0; t < 2 * kTaps; ++t) {
        const std::ptrdiff_t j = i + t - kTaps + 1;
        if (j >= 0 && j < n) y += w[t] * s[std::size_t(j)];
      }
      peak = std::max(peak, std::fabs(y));
    }
  }
  return peak;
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
