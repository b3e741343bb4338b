#pragma once
// Sound synthesis for short effects and looping tunes: band-limited oscillators, ADSR
// envelopes, pitch sweeps, filters and mixing into plain mono sample buffers. Everything is a
// pure function of its parameters (noise included), so a sound is the same on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "art/noise.h"

namespace art::synth {

inline constexpr int kDefaultRate = 44100;
// The rate sounds are made at. The game sets it to the audio device's rate before any sound is
// made, so that nothing needs resampling on its way to the speaker.
int Rate();
void SetRate(int rate);

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay to the sustain level, sustain level, release; times in seconds. A note held
// for `hold` seconds starts its release then, from whatever level it had reached.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float Level(float t, float hold) const;
  float Length(float hold) const { return hold + release; }
};

// One note: a waveform at a (possibly sweeping) pitch through an envelope.
struct Voice {
  Wave wave = Wave::Sine;
  float freq = 440;     // Hz at the start
  float freqEnd = 0;    // Hz at the end of the sweep; 0 keeps `freq`
  float sweepTime = 0;  // seconds for the (exponential) sweep; 0 = the whole note
  float hold = 0.1f;    // seconds before the release starts
  Adsr env;
  float gain = 1;
  float duty = 0.5f;       // square: fraction of the period that is high
  float vibratoHz = 0;     // vibrato rate
  float vibratoDepth = 0;  // vibrato depth in semitones
  float phase = 0;         // starting phase in turns
  std::uint32_t seed = 1;  // noise
  float Length() const { return env.Length(hold); }
};

// Adds `v` into `out` from `start` seconds. `out` grows as needed, unless `wrap` is set: then
// samples past the end continue at the beginning, which is how a loop carries its tails over
// the seam.
void Render(std::vector<float>& out, const Voice& v, double start, int rate = Rate(),
            bool wrap = false);

// A note played block after block, the same samples as Render of the whole note at once: a tune
// streamed from its score holds only the notes sounding now.
class VoicePlayer {
 public:
  VoicePlayer(const Voice& v, int rate);
  // Adds the next `n` samples of the note into out[0..n); false once it has ended.
  bool Add(float* out, std::size_t n);

 private:
  Voice v_;
  std::int64_t count_, done_ = 0;
  float f0_, f1_, sweep_, ratio_, inv_, phase_;
  Rng rng_;
  float dt_ = 0, e_ = 0, envStep_ = 0, envA_;
  std::int64_t blockEnd_ = 0;
};

// One-pole smoothing filter (6 dB/octave).
class OnePole {
 public:
  OnePole(float cutoffHz = 1000, int rate = Rate()) { SetCutoff(cutoffHz, rate); }
  void SetCutoff(float cutoffHz, int rate = Rate());
  float Low(float x) { return z_ += a_ * (x - z_); }
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1, z_ = 0;
};

// State-variable filter (topology-preserving transform): stable even when the cutoff moves
// every sample, which pitch-swept noise needs. 12 dB/octave, resonance by q (0.707 = flat).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf(float cutoffHz = 1000, float q = 0.707f, int rate = Rate()) { Set(cutoffHz, q, rate); }
  void Set(float cutoffHz, float q = 0.707f, int rate = Rate());
  Out Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1.414f;
  float ic1_ = 0, ic2_ = 0;
};

// Whole-buffer helpers.
void LowPass(std::vector<float>& s, float cutoffHz, int rate = Rate(), int poles = 2);
void HighPass(std::vector<float>& s, float cutoffHz, int rate = Rate(), int poles = 2);
// dst[offset + i] += src[i] * gain, growing dst as needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, float gain = 1,
             std::size_t offset = 0);
float Peak(const std::vector<float>& s);
// Scales so the largest magnitude is `peak` (nothing happens to silence).
void Normalize(std::vector<float>& s, float peak = 0.9f);
// Short fades at both ends so a clip starts and stops without a click.
void FadeEdges(std::vector<float>& s, int rate = Rate(), float inSeconds = 0.002f,
               float outSeconds = 0.01f);
// Gentle saturation that keeps small signals linear (tanh-like), for warmth and safety.
void SoftClip(std::vector<float>& s, float drive = 1);

// Runs a stateful per-sample process over a looping buffer as if it had been playing forever:
// the last `warmup` samples (the whole loop when 0 or more) are run first to settle the
// state, then the whole loop is processed in place. Filters, echoes and reverbs whose memory
// is shorter than the warm-up therefore leave no click at the seam.
template <class F>
void ProcessLoop(std::vector<float>& s, F&& process, std::size_t warmup = 0) {
  if (s.empty()) return;
  const std::size_t n = s.size();
  const std::size_t w = warmup == 0 || warmup > n ? n : warmup;
  for (std::size_t i = n - w; i < n; ++i) (void)process(s[i]);
  for (float& x : s) x = process(x);
}

// A feedback echo: each repeat `delaySeconds` later, `feedback` (0..1) as loud and a little
// darker (`damping`); the repeats are added at `wet`.
class Echo {
 public:
  Echo(float delaySeconds, float feedback, float wet, int rate = Rate(), float damping = 0.3f);
  float operator()(float x);
  // Samples until the repeats have faded by 60 dB: enough warm-up for ProcessLoop.
  std::size_t TailSamples() const;

 private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
  float lp_ = 0, feedback_, wet_, damping_;
};

// A small, soft space reverb (Schroeder/Freeverb style: parallel damped combs, then
// all-passes). `size` scales the room, `decay` (0..0.97) its tail, `wet` the level.
class Reverb {
 public:
  Reverb(float size, float decay, float wet, int rate = Rate());
  float operator()(float x);
  std::size_t TailSamples() const;

 private:
  struct Line {
    std::vector<float> buf;
    std::size_t pos = 0;
    float store = 0;
  };
  std::vector<Line> combs_, passes_;
  float feedback_, damp_, wet_;
};

// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(float midi);

}  // namespace art::synth
