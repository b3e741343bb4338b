#include "art/music.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <system_error>
#include <utility>

#include "art/noise.h"
#include "art/synth.h"

namespace art {

using namespace synth;

double LoopTune::Seconds() const {
  const double beat = 60.0 / std::max(1.f, bpm);
  return beat * std::max(1, beatsPerBar) * std::max(1, barsPerChord) *
         double(std::max<size_t>(1, chords.size())) * std::max(1, passes);
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Timeline {
  double beat;  // seconds
  int beatsPerBar;
  int barsPerChord;
  double Bar(int b) const { return beat * beatsPerBar * b; }
  double ChordStart(int c) const { return Bar(c * barsPerChord); }
  double ChordLength() const { return Bar(barsPerChord); }
};

// One chord as played in one pass round the progression.
struct Slot {
  const Chord* chord;
  int pass;
  bool drop;     // the opening of a later pass: no kick or snare, the bass held
  bool closing;  // the last chord of a pass: its last bar ends on a fill
};

std::vector<Slot> Slots(const LoopTune& tune) {
  std::vector<Slot> out;
  const int passes = std::max(1, tune.passes);
  for (int p = 0; p < passes; ++p)
    for (size_t c = 0; c < tune.chords.size(); ++c)
      out.push_back({&tune.chords[c], p, p > 0 && c == 0, c + 1 == tune.chords.size()});
  return out;
}

// The pad and the bass are dark (filtered well below 3 kHz), so they are rendered at a quarter
// of the rate and interpolated up; the filters that follow at the full rate remove the images.
constexpr int kSlow = 4;

void UpsampleLoop(const std::vector<float>& slow, std::vector<float>& bus) {
  const size_t m = slow.size();
  for (size_t j = 0; j < m && j * kSlow < bus.size(); ++j) {
    const float a = slow[j], b = slow[j + 1 < m ? j + 1 : 0];
    float* out = &bus[j * kSlow];
    for (int k = 0; k < kSlow; ++k) out[k] += a + (b - a) * (float(k) / kSlow);
  }
}

void RenderPad(std::vector<float>& bus, const LoopTune& tune, const Timeline& tl, int rate) {
  std::vector<float> slow(bus.size() / kSlow, 0.f);
  const int slowRate = rate / kSlow;
  const std::vector<Slot> slots = Slots(tune);
  for (size_t c = 0; c < slots.size(); ++c) {
    const Chord& chord = *slots[c].chord;
    for (size_t n = 0; n < chord.notes.size(); ++n) {
      // Three slightly detuned saws per note make the slow chorus of a string pad.
      for (int d = -1; d <= 1; ++d) {
        Voice v;
        v.wave = d == 0 ? Wave::Triangle : Wave::Saw;
        v.freq = NoteHz(float(chord.notes[n]) + float(d) * 0.09f);
        v.hold = float(tl.ChordLength());
        v.env = {1.4f, 0.8f, 0.8f, 2.2f};
        v.gain = (d == 0 ? 0.16f : 0.085f) / std::sqrt(float(chord.notes.size()));
        if (slots[c].drop) v.gain *= 1.3f;  // the drop leans on the harmony
        v.vibratoHz = 0.2f + 0.07f * float(n);
        v.vibratoDepth = 0.04f;
        v.phase = float(n) * 0.37f + float(d) * 0.21f;
        // Start a touch early so the swell lands on the downbeat.
        Render(slow, v, tl.ChordStart(int(c)) - 0.25, slowRate, true);
      }
    }
  }
  UpsampleLoop(slow, bus);
  // A slow breathing filter whose cycle divides the loop, so it repeats seamlessly.
  const size_t n = bus.size();
  const size_t warm = std::min(n, size_t(rate));
  Svf svf(tune.padCutoffHz, 0.8f, rate);
  size_t i = n - warm;  // ProcessLoop starts with the last `warm` samples
  const float cycles = float(std::max<size_t>(1, Slots(tune).size()));
  ProcessLoop(
      bus,
      [&](float x) {
        if (i == n) i = 0;
        if (i % 32 == 0) {
          const float ph = float(kTwoPi) * cycles * float(i) / float(n);
          svf.Set(tune.padCutoffHz * (1 + 0.45f * std::sin(ph)), 0.8f, rate);
        }
        ++i;
        return svf.Process(x).low;
      },
      warm);
}

void RenderBass(std::vector<float>& bus, const LoopTune& tune, const Timeline& tl, int rate) {
  std::vector<float> slow(bus.size() / kSlow, 0.f);
  const int slowRate = rate / kSlow;
  const std::vector<Slot> slots = Slots(tune);
  struct Hit {
    double beat;
    int offset;
    float len;
    float gain;
  };
  for (size_t c = 0; c < slots.size(); ++c) {
    const int root = slots[c].chord->root;
    for (int bar = 0; bar < tl.barsPerChord; ++bar) {
      const double t0 = tl.ChordStart(int(c)) + tl.Bar(bar);
      // Root on the downbeat, a pickup on the "and" of 3, the fifth or the octave on beat 4.
      const bool last = bar == tl.barsPerChord - 1;
      const Hit calm[] = {
          {0, 0, 2.2f, 1.0f}, {2.5, 0, 0.4f, 0.55f}, {3, last ? 7 : 12, 0.8f, 0.6f}};
      // Driving: pumping eighths on the root, an octave jump and the fifth to lead on.
      const Hit driven[] = {{0, 0, 0.45f, 1.0f},  {0.5, 0, 0.35f, 0.6f},
                            {1, 12, 0.35f, 0.7f}, {1.5, 0, 0.35f, 0.6f},
                            {2, 0, 0.45f, 0.9f},  {2.5, 0, 0.35f, 0.6f},
                            {3, 12, 0.35f, 0.7f}, {3.5, last ? 7 : 0, 0.35f, 0.65f}};
      const Hit held[] = {{0, 0, float(tl.beatsPerBar) - 0.3f, 0.8f}};
      std::vector<Hit> hits = slots[c].drop ? std::vector<Hit>(std::begin(held), std::end(held))
                              : tune.drive  ? std::vector<Hit>(std::begin(driven), std::end(driven))
                                            : std::vector<Hit>(std::begin(calm), std::end(calm));
      for (const Hit& h : hits) {
        if (h.beat >= tl.beatsPerBar) continue;
        // A light fundamental under a saw an octave up: the line is heard in the low mids,
        // where small speakers still play, rather than as sub-bass alone.
        for (int layer = 0; layer < 3; ++layer) {
          Voice v;
          v.wave = layer == 0 ? Wave::Sine : layer == 1 ? Wave::Triangle : Wave::Saw;
          v.freq = NoteHz(float(root + h.offset + (layer == 0 ? 0 : 12)));
          v.hold = float(tl.beat) * h.len;
          v.env = {0.012f, 0.35f, 0.55f, 0.25f};
          v.gain = h.gain * (layer == 0 ? 0.18f : layer == 1 ? 0.1f : 0.08f);
          Render(slow, v, t0 + h.beat * tl.beat, slowRate, true);
        }
      }
    }
  }
  UpsampleLoop(slow, bus);
  OnePole lp(1100, rate);
  ProcessLoop(
      bus, [&](float x) { return lp.Low(x); }, size_t(rate / 5));
}

void RenderArp(std::vector<float>& bus, const LoopTune& tune, const Timeline& tl, int rate) {
  Rng rng(0xA4B0ull + tune.seed);
  const int steps = std::max(1, tune.arpStepsPerBeat);
  const double step = tl.beat / steps;
  // Up-down shapes over the chord's notes, chosen once per chord.
  static const int kPatterns[][8] = {{0, 1, 2, 3, 4, 3, 2, 1},
                                     {0, 2, 1, 3, 2, 4, 3, 1},
                                     {0, 1, 2, 4, 3, 2, 1, 2},
                                     {4, 3, 2, 1, 0, 1, 2, 3}};
  const std::vector<Slot> slots = Slots(tune);
  const size_t perPass = tune.chords.size();
  for (size_t c = 0; c < slots.size(); ++c) {
    const Chord& chord = *slots[c].chord;
    if (chord.notes.empty()) continue;
    const int* pattern = kPatterns[rng.Int(0, 4)];
    // Later passes lift the figure an octave over the first half of the progression.
    const int passLift = slots[c].pass > 0 && c % perPass < (perPass + 1) / 2 ? 12 : 0;
    const int total = steps * tl.beatsPerBar * tl.barsPerChord;
    for (int s = 0; s < total; ++s) {
      // Leave gaps now and then so the figure breathes; never on the downbeat.
      if (s % (steps * tl.beatsPerBar) != 0 && rng.Chance(0.16f)) continue;
      const int idx = pattern[s % 8] % int(chord.notes.size());
      const int lift = (s / 8) % 4 == 3 && idx == 0 ? 12 : 0;
      const float accent = s % steps == 0 ? 1.f : 0.72f;
      for (int layer = 0; layer < 2; ++layer) {
        Voice v;
        v.wave = layer == 0 ? Wave::Triangle : Wave::Sine;
        v.freq =
            NoteHz(float(chord.notes[size_t(idx)] + tune.arpOctave + lift + passLift + layer * 12));
        v.hold = 0.05f;
        v.env = {0.004f, 0.22f, 0.0f, 0.3f};
        v.gain = accent * (layer == 0 ? 0.11f : 0.035f) * (passLift ? 0.8f : 1.f);
        Render(bus, v, tl.ChordStart(int(c)) + s * step, rate, true);
      }
    }
  }
  OnePole lp(3800, rate);
  Echo echo(float(tl.beat * 0.75), 0.42f, 0.55f, rate, 0.45f);
  ProcessLoop(
      bus, [&](float x) { return echo(lp.Low(x)); }, echo.TailSamples() + size_t(rate / 10));
}

// A sparse bell-like melody from the chords' upper notes.
void RenderBell(std::vector<float>& bus, const LoopTune& tune, const Timeline& tl, int rate) {
  Rng rng(0xBE11ull + tune.seed);
  const std::vector<Slot> slots = Slots(tune);
  const size_t perPass = tune.chords.size();
  for (size_t c = 0; c < slots.size(); ++c) {
    // The first pass keeps the bell for its second half; later ones let it sing throughout.
    if (slots[c].pass == 0 && c < perPass / 2) continue;
    const Chord& chord = *slots[c].chord;
    if (chord.notes.size() < 2) continue;
    const double beats[] = {0, 1.5, 3, 6};
    for (double b : beats) {
      if (b >= tl.beatsPerBar * tl.barsPerChord) continue;
      if (b != 0 && rng.Chance(0.35f)) continue;
      const int note = chord.notes[chord.notes.size() - 1 - size_t(rng.Int(0, 2))] + 12;
      // Two partials a fifth-and-octave apart ring like a soft glass bell.
      const float partials[][2] = {{1.f, 0.12f}, {2.f, 0.035f}, {3.01f, 0.015f}};
      for (const auto& p : partials) {
        Voice v;
        v.freq = NoteHz(float(note)) * p[0];
        v.hold = 0.02f;
        v.env = {0.006f, 0.0f, 1.0f, 1.8f / p[0]};
        v.gain = p[1];
        Render(bus, v, tl.ChordStart(int(c)) + b * tl.beat, rate, true);
      }
    }
  }
}

// A fill over the last beat (driving) or two (calm) of a pass: sixteenth snares rising in
// level, which lead the ear into the next pass.
void RenderFill(std::vector<float>& snare, const LoopTune& tune, const Timeline& tl,
                double barStart, int bar, int rate) {
  const int beats = tune.drive ? 1 : 2;
  const int hits = beats * 4;
  const double from = barStart + (tl.beatsPerBar - beats) * tl.beat;
  for (int q = 0; q < hits; ++q) {
    Voice s;
    s.wave = Wave::Noise;
    s.seed = std::uint32_t(5000 + bar * 32 + q);
    s.hold = 0.01f;
    s.env = {0.002f, 0.0f, 1.0f, 0.1f};
    s.gain = (tune.drive ? 0.12f : 0.06f) * (0.5f + 0.5f * float(q + 1) / float(hits));
    Render(snare, s, from + tl.beat * q / 4, rate, true);
  }
}

void RenderDrums(std::vector<float>& bus, const LoopTune& tune, const Timeline& tl, int rate) {
  const std::vector<Slot> slots = Slots(tune);
  const int bars = tl.barsPerChord * int(slots.size());
  std::vector<float> hats(bus.size(), 0.f), snare(bus.size(), 0.f);
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = tl.Bar(bar);
    const Slot& slot = slots[size_t(bar / tl.barsPerChord)];
    const bool fill = slot.closing && bar % tl.barsPerChord == tl.barsPerChord - 1;
    if (fill) RenderFill(snare, tune, tl, t0, bar, rate);
    for (int beat = 0; beat < tl.beatsPerBar; ++beat) {
      const double t = t0 + beat * tl.beat;
      const bool filled = fill && beat >= tl.beatsPerBar - (tune.drive ? 1 : 2);
      if (tune.drive && beat % 2 == 1 && !slot.drop && !filled) {  // backbeat snare
        Voice s;
        s.wave = Wave::Noise;
        s.seed = std::uint32_t(bar * 16 + beat);
        s.hold = 0.02f;
        s.env = {0.002f, 0.0f, 1.0f, 0.2f};
        s.gain = 0.22f;
        Render(snare, s, t, rate, true);
        Voice body;
        body.freq = 230;
        body.freqEnd = 160;
        body.hold = 0.01f;
        body.env = {0.001f, 0.0f, 1.0f, 0.09f};
        body.gain = 0.16f;
        Render(bus, body, t, rate, true);
      }
      if (tune.drive) {
        if (!slot.drop) {  // a punchier kick on every beat
          Voice k;
          k.freq = 160;
          k.freqEnd = 62;
          k.sweepTime = 0.05f;
          k.hold = 0.015f;
          k.env = {0.002f, 0.0f, 1.0f, 0.15f};
          k.gain = beat == 0 ? 0.42f : 0.34f;
          Render(bus, k, t, rate, true);
        }
        for (int q = 0; q < 4; ++q) {  // sixteenth hats, accented on the off-beat
          Voice h;
          h.wave = Wave::Noise;
          h.seed = std::uint32_t(1000 + bar * 64 + beat * 4 + q);
          h.hold = 0.003f;
          h.env = {0.001f, 0.0f, 1.0f, q == 2 ? 0.07f : 0.035f};
          h.gain = (q == 2 ? 0.17f : 0.1f) * (slot.drop ? 0.7f : 1.f);
          Render(hats, h, t + tl.beat * q / 4, rate, true);
        }
        continue;
      }
      if (slot.drop) {
        // The calm drop keeps only its hats.
      } else if (beat % 2 == 0) {  // soft kick
        Voice k;
        k.freq = 110;
        k.freqEnd = 50;
        k.sweepTime = 0.08f;
        k.hold = 0.02f;
        k.env = {0.003f, 0.0f, 1.0f, 0.28f};
        k.gain = beat == 0 ? 0.45f : 0.32f;
        Render(bus, k, t, rate, true);
      } else if (!filled) {  // brushed snare: a breath of mid noise
        Voice s;
        s.wave = Wave::Noise;
        s.seed = std::uint32_t(bar * 16 + beat);
        s.hold = 0.01f;
        s.env = {0.004f, 0.0f, 1.0f, 0.16f};
        s.gain = 0.09f;
        Render(snare, s, t, rate, true);
      }
      // Hats on the off-beats, quieter on the first bar of each chord.
      Voice h;
      h.wave = Wave::Noise;
      h.seed = std::uint32_t(1000 + bar * 16 + beat);
      h.hold = 0.004f;
      h.env = {0.002f, 0.0f, 1.0f, 0.05f};
      h.gain = (bar % tl.barsPerChord == 0 ? 0.1f : 0.14f);
      Render(hats, h, t + tl.beat / 2, rate, true);
    }
  }
  // The snare keeps the middle band of its noise, the hats the top without the harsh edge.
  Svf band(1800, 0.9f, rate);
  ProcessLoop(
      snare, [&](float x) { return band.Process(x).band; }, size_t(rate / 10));
  Svf hp(5500, 0.7f, rate);
  OnePole soft(9000, rate);
  ProcessLoop(
      hats, [&](float x) { return soft.Low(hp.Process(x).high); }, size_t(rate / 10));
  for (size_t i = 0; i < bus.size(); ++i) bus[i] += hats[i] + snare[i];
}

}  // namespace

Sound MakeLoop(const LoopTune& tune, int rate) {
  Sound out;
  out.sampleRate = rate;
  if (tune.chords.empty() || rate <= 0) return out;
  const Timeline tl{60.0 / std::max(1.f, tune.bpm), std::max(1, tune.beatsPerBar),
                    std::max(1, tune.barsPerChord)};
  // A whole number of slow-rate samples, so the slow parts loop exactly too.
  const size_t n = size_t(std::llround(tune.Seconds() * rate / kSlow)) * kSlow;
  using RenderFn = void (*)(std::vector<float>&, const LoopTune&, const Timeline&, int);
  const std::pair<float, RenderFn> parts[] = {{tune.pad, RenderPad},
                                              {tune.bass, RenderBass},
                                              {tune.arp, RenderArp},
                                              {tune.bell, RenderBell},
                                              {tune.drums, RenderDrums}};
  // The parts are independent, so they are rendered side by side; they are summed in a fixed
  // order afterwards, so the result does not depend on the threads.
  std::vector<std::vector<float>> buses(std::size(parts));
  std::vector<std::future<void>> jobs;
  for (size_t k = 0; k < std::size(parts); ++k) {
    if (parts[k].first <= 0) continue;
    buses[k].assign(n, 0.f);
    auto job = [&, k] { parts[k].second(buses[k], tune, tl, rate); };
    if (k == 0) {
      jobs.push_back(std::async(std::launch::deferred, job));  // run on this thread, last
    } else {
      try {
        jobs.push_back(std::async(std::launch::async, job));
      } catch (const std::system_error&) {  // no threads available: render here
        jobs.push_back(std::async(std::launch::deferred, job));
      }
    }
  }
  for (auto& j : jobs) j.get();
  std::vector<float> mix(n, 0.f);
  for (size_t k = 0; k < std::size(parts); ++k) {
    if (buses[k].empty()) continue;
    for (size_t i = 0; i < n; ++i) mix[i] += buses[k][i] * parts[k].first;
  }

  if (tune.reverb > 0) {
    Reverb verb(1.0f, 0.86f, tune.reverb, rate);
    ProcessLoop(mix, verb, verb.TailSamples());
  }
  // Remove any DC and the deepest rumble (which boomed on headphones and a phone cannot
  // play), circularly like everything else.
  OnePole dc(25, rate), rumble(55, rate);
  ProcessLoop(
      mix, [&](float x) { return rumble.High(dc.High(x)); }, size_t(rate));
  Normalize(mix, 0.9f);
  SoftClip(mix, 0.6f);
  Normalize(mix, 0.9f);
  // The loop is seamless wherever it starts, but a player starting it cold jumps from silence
  // to the first sample: start it instead at the quietest zero crossing of its first 20 ms
  // (a shift far too small to hear as a change of timing).
  // Of those, the one where the wave moves slowest, as the step there becomes the seam's.
  size_t start = 0;
  float best = std::fabs(mix[0]) + std::fabs(mix[0] - mix[n - 1]);
  for (size_t i = 1; i < std::min(n, size_t(rate / 50)); ++i) {
    const bool crossing = (mix[i - 1] <= 0) != (mix[i] <= 0);
    const float cost = std::fabs(mix[i]) + std::fabs(mix[i] - mix[i - 1]);
    if (crossing && cost < best) {
      best = cost;
      start = i;
    }
  }
  std::rotate(mix.begin(), mix.begin() + std::ptrdiff_t(start), mix.end());
  out.samples = std::move(mix);
  return out;
}

}  // namespace art
