// The ranked run's sounds: creature hits, rewards, rank changes, and three driving loops.
#include <algorithm>
#include <cmath>

#include "art/builtin.h"
#include "art/music.h"
#include "art/noise.h"
#include "art/synth.h"

namespace art {

using namespace synth;

namespace {

Sound Finish(std::vector<float> s, float peak = 0.9f, float fadeOut = 0.02f) {
  Normalize(s, peak);
  // Drop the inaudible tail (below -60 dB), keeping room for the fade.
  size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) < 0.001f) --end;
  s.resize(std::min(s.size(), end + size_t(fadeOut * float(Rate()))));
  FadeEdges(s, Rate(), 0.0015f, fadeOut);
  Sound out;
  out.sampleRate = Rate();
  out.samples = std::move(s);
  return out;
}

std::vector<float> Silence(float seconds) {
  return std::vector<float>(size_t(seconds * float(Rate())), 0.f);
}

// A bell-like tone: a sine with a few inharmonic partials, each ringing for less time.
void Chime(std::vector<float>& s, float hz, double start, float ring, float gain) {
  const float partials[][2] = {{1.f, 1.f}, {2.01f, 0.35f}, {3.02f, 0.16f}, {4.2f, 0.08f}};
  for (const auto& p : partials) {
    Voice v;
    v.freq = hz * p[0];
    v.hold = 0.01f;
    v.env = {0.002f, 0.0f, 1.0f, ring / p[0]};
    v.gain = gain * p[1];
    Render(s, v, start, Rate());
  }
}

// A brassy note: detuned saws through the caller's filter.
void Brass(std::vector<float>& s, float hz, double start, float hold, float gain) {
  for (int d = -1; d <= 1; ++d) {
    Voice v;
    v.wave = d == 0 ? Wave::Square : Wave::Saw;
    v.duty = 0.4f;
    v.freq = hz * std::exp2(float(d) * 0.006f);
    v.hold = hold;
    v.env = {0.012f, 0.08f, 0.75f, 0.18f};
    v.gain = gain * (d == 0 ? 0.25f : 0.35f);
    v.vibratoHz = 5.5f;
    v.vibratoDepth = 0.08f;
    Render(s, v, start, Rate());
  }
}

// Filtered noise with an envelope and a sweeping band: whooshes, hisses, crackles.
void NoiseSweep(std::vector<float>& s, double start, float len, float fromHz, float toHz, float q,
                float gain, std::uint64_t seed, float attack = 0.2f) {
  Rng rng(seed);
  Svf band(fromHz, q);
  const size_t i0 = size_t(start * Rate()), n = size_t(len * Rate());
  if (s.size() < i0 + n) s.resize(i0 + n, 0.f);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / float(n);
    if (i % 16 == 0) band.Set(fromHz * std::pow(toHz / fromHz, t), q);
    const float env = t < attack ? t / attack : std::pow(1 - (t - attack) / (1 - attack), 2.f);
    s[i0 + i] += band.Process(rng.Uniform() * 2 - 1).band * env * gain;
  }
}

Sound MakeZuborRosu() {
  // The red one bursts with a growl: a falling buzzy square, a crunch of noise and a thud,
  // the growl foremost so that it carries at the Zubors' low volume and on small speakers.
  auto s = Silence(0.55f);
  Voice growl;
  growl.wave = Wave::Square;
  growl.duty = 0.35f;
  growl.freq = 420;
  growl.freqEnd = 70;
  growl.sweepTime = 0.35f;
  growl.hold = 0.2f;
  growl.env = {0.002f, 0.05f, 0.7f, 0.25f};
  growl.gain = 0.45f;
  growl.vibratoHz = 38;
  growl.vibratoDepth = 1.2f;
  Render(s, growl, 0);
  Voice snarl = growl;  // the growl's upper octave, which a phone's speaker still plays
  snarl.freq = 840;
  snarl.freqEnd = 220;
  snarl.gain = 0.55f;
  Render(s, snarl, 0);
  NoiseSweep(s, 0, 0.34f, 3500, 700, 0.9f, 2.0f, 0x2B0u, 0.03f);
  Voice thud;
  thud.freq = 120;
  thud.freqEnd = 45;
  thud.hold = 0.02f;
  thud.env = {0.002f, 0.0f, 1.0f, 0.22f};
  thud.gain = 0.22f;
  Render(s, thud, 0);
  SoftClip(s, 2.2f);
  HighPass(s, 20, Rate(), 1);  // saturating the uneven pulse shifts its mean
  LowPass(s, 6000, Rate(), 1);
  return Finish(std::move(s), 0.9f, 0.04f);
}

Sound MakeZuborVerde() {
  // The green one pops like a bubble: three rising, wobbling bloops and a wet splat. Dense and
  // bright enough to be heard over the music at the Zubors' low volume.
  auto s = Silence(0.45f);
  for (int k = 0; k < 3; ++k) {
    for (int layer = 0; layer < 2; ++layer) {
      Voice v;
      v.wave = layer == 0 ? Wave::Sine : Wave::Triangle;
      v.freq = (260.f + 130.f * float(k)) * (layer == 0 ? 1.f : 2.f);
      v.freqEnd = v.freq * 3.1f;
      v.sweepTime = 0.1f;
      v.hold = 0.07f;
      v.env = {0.003f, 0.04f, 0.7f, 0.1f};
      v.gain = (layer == 0 ? 0.7f : 0.3f) * (k == 2 ? 0.8f : 1.f);
      v.vibratoHz = 24;
      v.vibratoDepth = 0.6f;
      Render(s, v, 0.07 * k);
    }
  }
  NoiseSweep(s, 0.02, 0.26f, 900, 2800, 2.5f, 0.8f, 0x6EE1u, 0.1f);
  SoftClip(s, 1.8f);
  LowPass(s, 6000, Rate(), 2);
  return Finish(std::move(s), 0.85f, 0.03f);
}

Sound MakeAwardBox() {
  // A box opens: a soft thump, a rising sweep and a sparkle of chimes (E major).
  auto s = Silence(1.6f);
  Voice thump;
  thump.freq = 150;
  thump.freqEnd = 60;
  thump.hold = 0.02f;
  thump.env = {0.002f, 0.0f, 1.0f, 0.18f};
  thump.gain = 0.7f;
  Render(s, thump, 0);
  NoiseSweep(s, 0.02, 0.45f, 600, 7000, 1.6f, 0.35f, 0xB0Cu, 0.7f);
  const int notes[] = {76, 80, 83, 88, 92, 95};
  for (int i = 0; i < 6; ++i) Chime(s, NoteHz(float(notes[i])), 0.32 + 0.06 * i, 0.9f, 0.3f);
  Echo echo(0.11f, 0.35f, 0.4f, Rate(), 0.4f);
  for (float& x : s) x = echo(x);
  return Finish(std::move(s), 0.9f, 0.15f);
}

Sound MakeDeath() {
  // The ship breaks up: a long falling wail over a deep blast and a rumble that dies away.
  auto s = Silence(1.9f);
  Voice wail;
  wail.wave = Wave::Saw;
  wail.freq = 880;
  wail.freqEnd = 55;
  wail.sweepTime = 1.1f;
  wail.hold = 0.8f;
  wail.env = {0.005f, 0.2f, 0.6f, 0.5f};
  wail.gain = 0.4f;
  wail.vibratoHz = 7;
  wail.vibratoDepth = 0.5f;
  Render(s, wail, 0);
  NoiseSweep(s, 0, 1.7f, 5000, 120, 0.7f, 1.2f, 0xDEADu, 0.01f);
  // Debris: a brighter crunch over the first half, heard on small speakers too.
  NoiseSweep(s, 0, 0.9f, 4500, 900, 1.2f, 0.9f, 0xDEB0u, 0.02f);
  Voice boom;
  boom.freq = 80;
  boom.freqEnd = 28;
  boom.sweepTime = 0.8f;
  boom.hold = 0.1f;
  boom.env = {0.003f, 0.0f, 1.0f, 1.2f};
  boom.gain = 0.55f;
  Render(s, boom, 0);
  LowPass(s, 5000, Rate(), 2);
  SoftClip(s, 1.5f);
  return Finish(std::move(s), 0.9f, 0.2f);
}

Sound MakeLevelUp() {
  // A short fanfare: G - C - E, then a held G with a chime on top.
  auto s = Silence(1.5f);
  const float steps[][3] = {
      {67, 0.0f, 0.09f}, {72, 0.11f, 0.09f}, {76, 0.22f, 0.09f}, {79, 0.33f, 0.55f}};
  for (const auto& n : steps) Brass(s, NoteHz(n[0]), n[1], n[2], 0.5f);
  Brass(s, NoteHz(72), 0.33, 0.55f, 0.3f);
  LowPass(s, 4200, Rate(), 2);
  Chime(s, NoteHz(91), 0.33, 0.8f, 0.25f);
  Reverb verb(0.6f, 0.7f, 0.25f);
  for (float& x : s) x = verb(x);
  return Finish(std::move(s), 0.9f, 0.15f);
}

Sound MakePowerupReceived() {
  // Power flows in: a fast rising sweep into a bright two-note chime.
  auto s = Silence(0.9f);
  Voice rise;
  rise.wave = Wave::Square;
  rise.duty = 0.25f;
  rise.freq = 220;
  rise.freqEnd = 1760;
  rise.sweepTime = 0.22f;
  rise.hold = 0.2f;
  rise.env = {0.01f, 0.0f, 1.0f, 0.05f};
  rise.gain = 0.25f;
  Render(s, rise, 0);
  LowPass(s, 3000, Rate(), 1);
  Chime(s, NoteHz(84), 0.22, 0.6f, 0.5f);
  Chime(s, NoteHz(91), 0.3, 0.7f, 0.45f);
  return Finish(std::move(s), 0.9f, 0.08f);
}

Sound MakeNearMiss() {
  // Something rushes past: a quick doppler whoosh and a thin high ping.
  auto s = Silence(0.6f);
  NoiseSweep(s, 0, 0.34f, 900, 3800, 1.4f, 1.0f, 0x4E4Du, 0.55f);
  Voice pass;
  pass.wave = Wave::Triangle;
  pass.freq = 1300;
  pass.freqEnd = 650;
  pass.sweepTime = 0.3f;
  pass.hold = 0.15f;
  pass.env = {0.06f, 0.0f, 1.0f, 0.15f};
  pass.gain = 0.18f;
  Render(s, pass, 0.02);
  Chime(s, NoteHz(100), 0.2, 0.35f, 0.3f);
  return Finish(std::move(s), 0.85f, 0.05f);
}

Sound MakeRankUp() {
  // Climbing a rank: an ascending major run landing on a bright chord.
  auto s = Silence(1.8f);
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    Brass(s, NoteHz(float(run[i])), 0.1 * i, i == 3 ? 0.6f : 0.08f, 0.45f);
  Brass(s, NoteHz(76), 0.3, 0.6f, 0.28f);
  Brass(s, NoteHz(79), 0.3, 0.6f, 0.25f);
  LowPass(s, 5000, Rate(), 2);
  for (int i = 0; i < 3; ++i)
    Chime(s, NoteHz(float(96 + 4 * i - (i == 2 ? 1 : 0))), 0.3 + 0.07 * i, 0.9f, 0.18f);
  Reverb verb(0.7f, 0.75f, 0.3f);
  for (float& x : s) x = verb(x);
  return Finish(std::move(s), 0.9f, 0.2f);
}

Sound MakeRankDown() {
  // Slipping a rank: a descending minor line, sagging in pitch at the end.
  auto s = Silence(1.6f);
  const int line[] = {76, 72, 69, 64};
  for (int i = 0; i < 4; ++i) {
    Voice v;
    v.wave = Wave::Triangle;
    v.freq = NoteHz(float(line[i]));
    if (i == 3) {
      v.freqEnd = v.freq * 0.94f;
      v.sweepTime = 0.6f;
    }
    v.hold = i == 3 ? 0.5f : 0.14f;
    v.env = {0.01f, 0.1f, 0.7f, 0.25f};
    v.gain = 0.6f;
    v.vibratoHz = 5;
    v.vibratoDepth = 0.1f;
    Render(s, v, 0.17 * i);
    Voice sub = v;
    sub.wave = Wave::Square;
    sub.duty = 0.5f;
    sub.freq *= 0.5f;
    sub.freqEnd *= 0.5f;
    sub.gain = 0.12f;
    Render(s, sub, 0.17 * i);
  }
  LowPass(s, 2500, Rate(), 2);
  Reverb verb(0.7f, 0.7f, 0.25f);
  for (float& x : s) x = verb(x);
  return Finish(std::move(s), 0.85f, 0.2f);
}

Sound MakeFirework() {
  // A whistle climbing up, a bang, and a long crackling fall of sparks.
  auto s = Silence(2.4f);
  Voice whistle;
  whistle.freq = 900;
  whistle.freqEnd = 2600;
  whistle.sweepTime = 0.55f;
  whistle.hold = 0.55f;
  whistle.env = {0.05f, 0.0f, 1.0f, 0.04f};
  whistle.gain = 0.18f;
  whistle.vibratoHz = 16;
  whistle.vibratoDepth = 0.15f;
  Render(s, whistle, 0);
  NoiseSweep(s, 0.6, 0.9f, 2500, 200, 0.8f, 1.3f, 0xF1Eu, 0.01f);
  Voice boom;
  boom.freq = 110;
  boom.freqEnd = 40;
  boom.hold = 0.05f;
  boom.env = {0.002f, 0.0f, 1.0f, 0.6f};
  boom.gain = 0.9f;
  Render(s, boom, 0.6);
  // Crackles: short clicks of band-passed noise scattered over the fall, thinning out.
  Rng rng(0xC4A7ull);
  std::vector<float> crackle(s.size(), 0.f);
  for (int i = 0; i < 70; ++i) {
    const double t = 0.75 + 1.45 * std::pow(rng.Uniform(), 1.6f);
    const size_t at = size_t(t * Rate());
    const float g = rng.Range(0.4f, 1.f) * float(1 - (t - 0.75) / 1.6);
    for (size_t k = 0; k < 400 && at + k < crackle.size(); ++k)
      crackle[at + k] += (rng.Uniform() * 2 - 1) * g * std::exp(-float(k) / 90.f);
  }
  HighPass(crackle, 2500, Rate(), 2);
  MixInto(s, crackle, 1.8f);
  SoftClip(s, 1.3f);
  return Finish(std::move(s), 0.9f, 0.15f);
}

Sound MakeStar() {
  // A star collected: a twinkling high chime with a shimmer of quick neighbours.
  auto s = Silence(1.0f);
  Chime(s, NoteHz(93), 0, 0.8f, 0.6f);
  for (int i = 0; i < 5; ++i)
    Chime(s, NoteHz(float(100 + (i % 2 ? 3 : 0))), 0.05 + 0.04 * i, 0.25f, 0.12f);
  Echo echo(0.07f, 0.3f, 0.3f, Rate(), 0.5f);
  for (float& x : s) x = echo(x);
  return Finish(std::move(s), 0.85f, 0.1f);
}

Sound MakeSoundtrack1() { return RenderWhole(*FindTuneScore("soundtrack_1")); }
Sound MakeSoundtrack2() { return RenderWhole(*FindTuneScore("soundtrack_2")); }
Sound MakeSoundtrack3() { return RenderWhole(*FindTuneScore("soundtrack_3")); }

}  // namespace

void AddRunSounds(std::vector<SoundRecipe>& list) {
  const std::vector<SoundRecipe> run = {
      {"zubor_rosu", MakeZuborRosu},
      {"zubor_verde", MakeZuborVerde},
      {"award_box", MakeAwardBox},
      {"death", MakeDeath},
      {"level_up", MakeLevelUp},
      {"powerup_received", MakePowerupReceived},
      {"near_miss", MakeNearMiss},
      {"rank_up", MakeRankUp},
      {"rank_down", MakeRankDown},
      {"firework", MakeFirework},
      {"star", MakeStar},
      {"soundtrack_1", MakeSoundtrack1},
      {"soundtrack_2", MakeSoundtrack2},
      {"soundtrack_3", MakeSoundtrack3},
  };
  list.insert(list.end(), run.begin(), run.end());
}

// The ranked run's tunes: faster than the title, with the driving rhythm, each in its own key.
TuneSpec Soundtrack1() {
  // E minor at 124 bpm: Em - C - G - D - Em - B7, a second theme on Am - Em - C - D and a
  // bridge C - D - B7 - Em; a bright saw lead.
  TuneSpec t;
  t.bpm = 124;
  t.tonic = 64;
  t.minor = true;
  t.drive = true;
  t.seed = 11;
  t.arpStepsPerBeat = 4;
  t.a = {{40, {52, 55, 59, 62, 67}}, {36, {52, 55, 60, 64, 67}}, {43, {55, 59, 62, 66, 67}},
         {38, {54, 57, 62, 64, 69}}, {40, {52, 55, 59, 62, 67}}, {47, {54, 57, 59, 63, 66}}};
  t.b = {{45, {52, 57, 60, 64, 67}},
         {40, {52, 55, 59, 62, 67}},
         {36, {52, 55, 60, 64, 67}},
         {38, {54, 57, 62, 64, 69}}};
  t.c = {{36, {52, 55, 60, 64, 67}},
         {38, {54, 57, 62, 64, 69}},
         {47, {54, 57, 59, 63, 66}},
         {40, {52, 55, 59, 62, 67}}};
  t.form = "IABACABA";
  t.leadWave = Wave::Saw;
  t.pad = 0.7f;
  t.bass = 1.1f;
  t.arp = 0.9f;
  t.lead = 1.0f;
  t.bell = 0.5f;
  t.drums = 1.1f;
  t.padCutoffHz = 1800;
  t.reverb = 0.3f;
  t.gain = 0.258f;
  return t;
}

TuneSpec Soundtrack2() {
  // D minor at 138 bpm: Dm - Bb - F - C - Gm - A, a second theme on Bb - C - Dm - A and a
  // bridge Gm - Dm - Bb - A; the lead a hollow square, urgent.
  TuneSpec t;
  t.bpm = 138;
  t.tonic = 62;
  t.minor = true;
  t.drive = true;
  t.seed = 23;
  t.arpStepsPerBeat = 4;
  t.a = {{38, {50, 53, 57, 60, 62}}, {34, {50, 53, 58, 62, 65}}, {41, {53, 57, 60, 64, 65}},
         {36, {52, 55, 60, 62, 67}}, {43, {50, 55, 58, 62, 65}}, {45, {49, 52, 57, 61, 64}}};
  t.b = {{34, {50, 53, 58, 62, 65}},
         {36, {52, 55, 60, 62, 67}},
         {38, {50, 53, 57, 60, 62}},
         {45, {49, 52, 57, 61, 64}}};
  t.c = {{43, {50, 55, 58, 62, 65}},
         {38, {50, 53, 57, 60, 62}},
         {34, {50, 53, 58, 62, 65}},
         {45, {49, 52, 57, 61, 64}}};
  t.form = "IABACABA";
  t.leadWave = Wave::Square;
  t.pad = 0.6f;
  t.bass = 1.2f;
  t.arp = 1.0f;
  t.lead = 1.0f;
  t.bell = 0.4f;
  t.drums = 1.2f;
  t.padCutoffHz = 2000;
  t.reverb = 0.28f;
  t.gain = 0.215f;
  return t;
}

TuneSpec Soundtrack3() {
  // A major at 112 bpm, brighter: A - F#m - D - Bm - E, a second theme on D - E - C#m - F#m
  // and a bridge Bm - D - E - A; a singing saw lead.
  TuneSpec t;
  t.bpm = 112;
  t.tonic = 69;
  t.minor = false;
  t.drive = true;
  t.seed = 37;
  t.arpStepsPerBeat = 4;
  t.a = {{45, {57, 61, 64, 68, 71}},
         {42, {54, 57, 61, 64, 69}},
         {38, {54, 57, 62, 64, 69}},
         {47, {54, 59, 62, 66, 69}},
         {40, {56, 59, 62, 64, 68}}};
  t.b = {{38, {54, 57, 62, 64, 69}},
         {40, {56, 59, 62, 64, 68}},
         {37, {56, 59, 61, 64, 68}},
         {42, {54, 57, 61, 64, 69}}};
  t.c = {{47, {54, 59, 62, 66, 69}},
         {38, {54, 57, 62, 64, 69}},
         {40, {56, 59, 62, 64, 68}},
         {45, {57, 61, 64, 68, 71}}};
  t.form = "IABACABA";
  t.leadWave = Wave::Saw;
  t.pad = 0.8f;
  t.bass = 1.0f;
  t.arp = 0.9f;
  t.lead = 1.0f;
  t.bell = 0.7f;
  t.drums = 1.0f;
  t.padCutoffHz = 1700;
  t.reverb = 0.35f;
  t.gain = 0.256f;
  return t;
}

}  // namespace art
