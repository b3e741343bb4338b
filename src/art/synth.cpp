/*
 * Notes are rendered by stepping a phase through one waveform period and scaling each sample by an
 * envelope, then filters and effects rework the resulting float samples. Render adds a whole note
 * to a buffer in one call, while VoicePlayer keeps the same loop's state in members so a note can
 * be made in pieces. Both go through PitchAt, WaveSample and Adsr::Level with the same block size
 * and seed, so a change to one loop must be made in the other too. The echo and reverb keep delay
 * lines between calls and must see samples in order. The sample rate is the only mutable state
 * shared by the whole module.
 */
#include "art/synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "art/noise.h"

namespace art::synth {
namespace {

// Relaxed ordering is enough because the number stands alone: no other data is published along
// with it.
std::atomic<int> rate_{kDefaultRate};

constexpr double kTwoPi = 6.283185307179586;

// Polynomial band-limited step: removes most of the aliasing of a naive saw or square.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

int Rate() { return rate_.load(std::memory_order_relaxed); }
void SetRate(int rate) {
  // A rate of zero or less is ignored and the former one stays, since callers divide by it.
  if (rate > 0) rate_.store(rate, std::memory_order_relaxed);
}

float Adsr::Level(float t, float hold) const {
  auto held = [&](float u) {
    if (u < 0) return 0.f;
    if (u < attack) return attack > 0 ? u / attack : 1.f;
    u -= attack;
    if (u < decay) return 1 - (1 - sustain) * (decay > 0 ? u / decay : 1.f);
    return sustain;
  };
  if (t < hold) return held(t);
  // Release starts from the level actually reached: with attack 0.1 and hold 0.05 it starts at
  // 0.5, not at the sustain level.
  const float atRelease = held(hold);
  const float r = t - hold;
  // This also catches a release of 0 before the division below. Halfway through the release x is
  // 0.5, so a quarter of the level is left.
  if (r >= release) return 0;
  // Exponential-looking release that still reaches exactly zero.
  const float x = 1 - r / release;
  return atRelease * x * x;
}

namespace {

// One period of a sine, for a table oscillator with linear interpolation (error ~3e-7).
constexpr int kSineSize = 4096;
const float* SineTable() {
  static const std::vector<float> table = [] {
    // The extra entry repeats the start of the period, so that t[i + 1] is still inside the table
    // when i is 4095.
    std::vector<float> t(kSineSize + 1);
    for (int i = 0; i <= kSineSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table.data();
}

inline float TableSine(float phase) {  // phase in [0, 1)
  const float x = phase * kSineSize;
  const int i = int(x);
  const float f = x - float(i);
  const float* t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

// One sample of the voice's wave at phase p (in [0, 1)), band-limited for a phase step of dt.
inline float WaveSample(const Voice& v, float p, float dt, Rng& rng) {
  switch (v.wave) {
    case Wave::Sine:
      return TableSine(p);
    case Wave::Saw:
      return 2 * p - 1 - PolyBlep(p, dt);
    case Wave::Square: {
      // q is the phase counted from the falling edge: it wraps to 0 where p reaches duty, so the
      // second PolyBlep smooths that edge as the first does the rising one.
      float q = p + (1 - v.duty);
      q -= std::floor(q);
      // Less its mean (2 duty - 1), so that a narrow pulse does not push the speaker.
      return (p < v.duty ? 1.f : -1.f) + PolyBlep(p, dt) - PolyBlep(q, dt) + 1 - 2 * v.duty;
    }
    case Wave::Triangle: {
      float q = p + 0.25f;  // starts at zero, rising, like the sine
      if (q >= 1) q -= 1;
      return 1 - 4 * std::fabs(q - 0.5f);
    }
    case Wave::Noise:
      return rng.Uniform() * 2 - 1;
  }
  return 0;
}

// The voice's pitch t seconds in: the sweep from f0 to f1 over `sweep` seconds (ratio is
// log(f1 / f0)), then the vibrato.
inline float PitchAt(const Voice& v, float f0, float f1, float ratio, float sweep, float t) {
  float f = f0;
  // Interpolating the logarithm makes equal times equal musical intervals: 440 to 880 Hz passes
  // about 622 Hz halfway. Past the sweep time the pitch stays at f1.
  if (f1 != f0) f = f0 * std::exp(ratio * std::min(1.f, t / sweep));
  if (v.vibratoDepth != 0)
    f *= std::exp2(v.vibratoDepth / 12 * std::sin(float(kTwoPi) * v.vibratoHz * t));
  return f;
}

}  // namespace

void Render(std::vector<float>& out, const Voice& v, double start, int rate, bool wrap) {
  if (rate <= 0 || v.gain == 0) return;
  const float length = v.Length();
  const auto first = std::int64_t(std::llround(start * rate));
  const auto count = std::int64_t(std::ceil(double(length) * rate));
  if (count <= 0) return;
  // A loop's length is fixed by its buffer, and an empty one would make the modulo below divide by
  // zero.
  if (wrap && out.empty()) return;
  if (!wrap && first + count > std::int64_t(out.size()))
    out.resize(size_t(std::max<std::int64_t>(0, first + count)), 0.f);

  const float f0 = std::max(1.f, v.freq);
  const float f1 = v.freqEnd > 0 ? v.freqEnd : f0;
  const float sweep = v.sweepTime > 0 ? v.sweepTime : length;
  const float ratio = std::log(f1 / f0);
  Rng rng(0x51ED0000ull + v.seed);
  float phase = v.phase - std::floor(v.phase);
  const float inv = 1.f / float(rate);
  const auto n = std::int64_t(out.size());
  // Pitch and envelope move at a control rate (every 32 samples, under a millisecond); the
  // envelope is interpolated in between so it never steps.
  constexpr int kBlock = 32;
  std::int64_t at = first;
  if (wrap) {
    // The remainder keeps the sign of a negative start, hence the correction after it.
    at %= n;
    if (at < 0) at += n;
  }
  float envA = v.env.Level(0, v.hold);
  for (std::int64_t b = 0; b < count; b += kBlock) {
    const int len = int(std::min<std::int64_t>(kBlock, count - b));
    const float t0 = float(b) * inv;
    // The cap at half a turn per sample keeps the two ranges in PolyBlep apart and lets a single
    // subtraction bring the phase back below 1.
    const float dt = std::min(0.5f, PitchAt(v, f0, f1, ratio, sweep, t0) * inv);
    const float envB = v.env.Level(float(b + len) * inv, v.hold);
    const float envStep = (envB - envA) / float(len);
    float e = envA;
    for (int k = 0; k < len; ++k, e += envStep) {
      const float s = WaveSample(v, phase, dt, rng);
      phase += dt;
      if (phase >= 1) phase -= 1;
      if (wrap) {
        out[size_t(at)] += s * e * v.gain;
        if (++at == n) at = 0;
      } else {
        // Samples before the buffer's start are dropped, but phase and envelope still advance, so
        // a note with a negative start is heard from its middle.
        if (at >= 0 && at < n) out[size_t(at)] += s * e * v.gain;
        ++at;
      }
    }
    envA = envB;
  }
}

VoicePlayer::VoicePlayer(const Voice& v, int rate)
    : v_(v),
      count_(rate > 0 && v.gain != 0 ? std::int64_t(std::ceil(double(v.Length()) * rate)) : 0),
      f0_(std::max(1.f, v.freq)),
      f1_(v.freqEnd > 0 ? v.freqEnd : f0_),
      sweep_(v.sweepTime > 0 ? v.sweepTime : v.Length()),
      ratio_(std::log(f1_ / f0_)),
      inv_(rate > 0 ? 1.f / float(rate) : 0.f),
      phase_(v.phase - std::floor(v.phase)),
      rng_(0x51ED0000ull + v.seed),
      envA_(v.env.Level(0, v.hold)) {}

bool VoicePlayer::Add(float* out, std::size_t n) {
  // The same control blocks of 32 samples as Render, whatever the caller's block.
  constexpr int kBlock = 32;
  for (std::size_t i = 0; i < n && done_ < count_; ++i) {
    // Blocks are counted from the note's start, not from the call, so a call may end mid-block and
    // the next resumes with the saved dt_, e_ and envStep_. Both counters begin at 0, which sets
    // up the first block.
    if (done_ == blockEnd_) {
      const int len = int(std::min<std::int64_t>(kBlock, count_ - done_));
      const float t0 = float(done_) * inv_;
      dt_ = std::min(0.5f, PitchAt(v_, f0_, f1_, ratio_, sweep_, t0) * inv_);
      if (done_ > 0) envA_ = v_.env.Level(float(done_) * inv_, v_.hold);
      const float envB = v_.env.Level(float(done_ + len) * inv_, v_.hold);
      envStep_ = (envB - envA_) / float(len);
      e_ = envA_;
      blockEnd_ = done_ + len;
    }
    const float s = WaveSample(v_, phase_, dt_, rng_);
    phase_ += dt_;
    if (phase_ >= 1) phase_ -= 1;
    out[i] += s * e_ * v_.gain;
    e_ += envStep_;
    ++done_;
  }
  // The call that writes the last samples already returns false, so its output must still be used.
  return done_ < count_;
}

void OnePole::SetCutoff(float cutoffHz, int rate) {
  const float fc = std::clamp(cutoffHz, 1.f, 0.49f * float(rate));
  // The coefficient is the share of the gap to the input closed per sample, about 0.13 for 1000 Hz
  // at 44100. The filter's memory is left alone, so the cutoff can change mid-signal.
  a_ = 1 - std::exp(-float(kTwoPi) * fc / float(rate));
}

void Svf::Set(float cutoffHz, float q, int rate) {
  // The tangent below grows without bound towards half the rate, so the cutoff stops short of it.
  const float fc = std::clamp(cutoffHz, 5.f, 0.45f * float(rate));
  const float g = std::tan(float(kTwoPi / 2) * fc / float(rate));
  k_ = 1 / std::max(0.05f, q);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void LowPass(std::vector<float>& s, float cutoffHz, int rate, int poles) {
  for (int p = 0; p < poles; ++p) {
    // Each pole is a full pass with a fresh filter starting from silence; zero poles leave the
    // buffer unchanged.
    OnePole f(cutoffHz, rate);
    for (float& x : s) x = f.Low(x);
  }
}

void HighPass(std::vector<float>& s, float cutoffHz, int rate, int poles) {
  for (int p = 0; p < poles; ++p) {
    OnePole f(cutoffHz, rate);
    for (float& x : s) x = f.High(x);
  }
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, float gain,
             std::size_t offset) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

void Normalize(std::vector<float>& s, float peak) {
  const float p = Peak(s);
  // Near-silence is left as it is, since the gain would be enormous or a division by zero.
  if (p <= 1e-9f) return;
  const float k = peak / p;
  for (float& x : s) x *= k;
}

void FadeEdges(std::vector<float>& s, int rate, float inSeconds, float outSeconds) {
  const size_t n = s.size();
  // At least one sample is faded, so a non-empty clip begins and ends at exactly 0. In a clip
  // shorter than the fades they overlap and multiply.
  const size_t in = std::min(n, size_t(std::max(1.f, inSeconds * float(rate))));
  const size_t out = std::min(n, size_t(std::max(1.f, outSeconds * float(rate))));
  for (size_t i = 0; i < in; ++i) {
    const float t = float(i) / float(in);
    s[i] *= t * t * (3 - 2 * t);
  }
  for (size_t i = 0; i < out; ++i) {
    const float t = float(i) / float(out);
    s[n - 1 - i] *= t * t * (3 - 2 * t);
  }
}

void SoftClip(std::vector<float>& s, float drive) {
  if (drive <= 0) return;
  // tanh by a Pade approximant, exact enough (and monotonic) over the clamped range.
  auto tanhish = [](float x) {
    x = std::clamp(x, -3.f, 3.f);
    const float x2 = x * x;
    return x * (27 + x2) / (27 + 9 * x2);
  };
  // Scaling by the curve's value at drive maps an input of 1 to 1. At drive 1 that value is 28/36,
  // so quiet samples are raised by about 1.29.
  const float norm = 1 / tanhish(drive);
  for (float& x : s) x = tanhish(x * drive) * norm;
}

Echo::Echo(float delaySeconds, float feedback, float wet, int rate, float damping)
    : line_(std::max<size_t>(1, size_t(delaySeconds * float(rate))), 0.f),
      feedback_(std::clamp(feedback, 0.f, 0.98f)),
      wet_(wet),
      damping_(std::clamp(damping, 0.f, 1.f)) {}

float Echo::operator()(float x) {
  // The slot holds what was written one full delay ago; it must be read before it is overwritten.
  float& slot = line_[pos_];
  const float delayed = slot;
  lp_ += (1 - damping_) * (delayed - lp_);  // each repeat a little darker
  slot = x + lp_ * feedback_;
  if (++pos_ == line_.size()) pos_ = 0;
  return x + delayed * wet_;
}

size_t Echo::TailSamples() const {
  if (feedback_ <= 0) return line_.size();
  const double repeats = std::log(0.001) / std::log(double(feedback_));
  // With feedback 0.5 it takes about 9.97 repeats to fall to a thousandth; adding one and rounding
  // up gives 11 line lengths.
  return size_t(std::ceil(repeats + 1)) * line_.size();
}

Reverb::Reverb(float size, float decay, float wet, int rate)
    : feedback_(std::clamp(decay, 0.f, 0.97f)), damp_(0.35f), wet_(wet) {
  // The lengths below are in samples at 44100 and are rescaled to keep their durations. At 48000
  // and size 1, 1557 becomes 1695. The added sample keeps every line non-empty, and size affects
  // only the combs.
  const float scale = float(rate) / 44100.f * std::max(0.2f, size);
  for (int len : {1557, 1617, 1491, 1422, 1277, 1356})
    combs_.push_back({std::vector<float>(size_t(float(len) * scale) + 1, 0.f)});
  for (int len : {556, 441, 341})
    passes_.push_back({std::vector<float>(size_t(float(len) * float(rate) / 44100.f) + 1, 0.f)});
}

float Reverb::operator()(float x) {
  float sum = 0;
  const float in = x * 0.15f;
  for (Line& c : combs_) {
    const float y = c.buf[c.pos];
    // The low-pass sits inside the loop, so high frequencies lose more on each trip. Its own gain
    // never exceeds 1, which leaves feedback_ as the limit on the loop.
    c.store = y * (1 - damp_) + c.store * damp_;
    c.buf[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.buf.size()) c.pos = 0;
    sum += y;
  }
  for (Line& a : passes_) {
    const float b = a.buf[a.pos];
    a.buf[a.pos] = sum + b * 0.5f;
    if (++a.pos == a.buf.size()) a.pos = 0;
    sum = b - sum;
  }
  return x + sum * wet_;
}

size_t Reverb::TailSamples() const {
  size_t longest = 0;
  // The slowest comb decides the tail, as each trip round it takes longest for the same loss.
  for (const Line& c : combs_) longest = std::max(longest, c.buf.size());
  if (feedback_ <= 0) return longest;
  const double trips = std::log(0.001) / std::log(double(feedback_));
  return size_t(std::ceil(trips + 2)) * longest;
}

// Twelve notes double the frequency, so 57 gives 220 Hz and 81 gives 880; fractions give pitches
// in between.
float NoteHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

}  // namespace art::synth
