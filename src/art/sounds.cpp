// The built-in sounds: interface clicks, weapon and pickup effects, and the title tune.
#include <algorithm>
#include <cmath>

#include "art/builtin.h"
#include "art/music.h"
#include "art/noise.h"
#include "art/synth.h"

namespace art {

using namespace synth;

namespace {

Sound Finish(std::vector<float> s, float peak = 0.9f, float fadeOut = 0.012f) {
  Normalize(s, peak);
  FadeEdges(s, Rate(), 0.0015f, fadeOut);
  Sound out;
  out.sampleRate = Rate();
  out.samples = std::move(s);
  return out;
}

std::vector<float> Silence(float seconds) {
  return std::vector<float>(size_t(seconds * float(Rate())), 0.f);
}

}  // namespace

Sound MakeButtonSound() {
  // A soft pop: a quick downward sine blip with a tiny felted click on top.
  auto s = Silence(0.11f);
  Voice body;
  body.freq = 980;
  body.freqEnd = 520;
  body.sweepTime = 0.045f;
  body.hold = 0.008f;
  body.env = {0.0015f, 0.0f, 1.0f, 0.075f};
  body.gain = 0.8f;
  Render(s, body, 0);
  Voice tick = body;
  tick.wave = Wave::Triangle;
  tick.freq = 2400;
  tick.freqEnd = 1500;
  tick.env = {0.0008f, 0.0f, 1.0f, 0.018f};
  tick.gain = 0.18f;
  Render(s, tick, 0);
  LowPass(s, 6000, Rate(), 1);
  return Finish(std::move(s), 0.8f, 0.01f);
}

Sound MakePanelSwipe() {
  // A whoosh: noise through a band-pass that rises and falls, swelling and fading.
  const float len = 0.42f;
  auto s = Silence(len);
  Rng rng(0x5111ull);
  Svf band(500, 1.1f);
  Svf low(300, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(Rate()) / len;
    if (i % 16 == 0) {
      const float f = 380 * std::exp2(3.4f * std::sin(3.14159f * std::pow(t, 0.8f)));
      band.Set(f, 1.3f);
      low.Set(f * 0.5f, 0.7f);
    }
    const float n = rng.Uniform() * 2 - 1;
    const float env = std::pow(std::sin(3.14159f * std::pow(t, 0.6f)), 2.f);
    s[i] = (band.Process(n).band * 0.9f + low.Process(n).low * 0.35f) * env;
  }
  return Finish(std::move(s), 0.7f, 0.03f);
}

Sound MakeLaser() {
  // Pew: a bright square falling fast in pitch, with a detuned saw for bite.
  auto s = Silence(0.2f);
  Voice a;
  a.wave = Wave::Square;
  a.duty = 0.3f;
  a.freq = 1650;
  a.freqEnd = 230;
  a.sweepTime = 0.17f;
  a.hold = 0.07f;
  a.env = {0.002f, 0.04f, 0.65f, 0.11f};
  a.gain = 0.5f;
  Render(s, a, 0);
  Voice b = a;
  b.wave = Wave::Saw;
  b.freq = 1680;
  b.freqEnd = 240;
  b.gain = 0.28f;
  Render(s, b, 0);
  Voice sub = a;
  sub.wave = Wave::Sine;
  sub.freq = 820;
  sub.freqEnd = 140;
  sub.gain = 0.45f;
  Render(s, sub, 0);
  LowPass(s, 7000, Rate(), 2);
  HighPass(s, 120, Rate(), 1);
  return Finish(std::move(s), 0.9f, 0.02f);
}

Sound MakeExplosion() {
  const float len = 1.35f;
  auto s = Silence(len);
  // Noise through a closing low-pass, plus crackles early on.
  Rng rng(0xB0014ull);
  Svf lp(4000, 0.8f);
  float crackle = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(Rate());
    if (i % 16 == 0) lp.Set(150 + 4200 * std::exp(-t * 4.2f), 0.9f);
    const float n = rng.Uniform() * 2 - 1;
    const float env = (t < 0.006f ? t / 0.006f : 1.f) * std::exp(-t * 3.4f);
    if (t < 0.45f && rng.Chance(0.0009f)) crackle = rng.Range(0.5f, 1.f);
    crackle *= 0.9965f;
    s[i] = lp.Process(n).low * env * 1.1f + n * crackle * 0.8f * std::exp(-t * 5);
  }
  // The boom: a sine dropping to a rumble.
  Voice boom;
  boom.freq = 92;
  boom.freqEnd = 34;
  boom.sweepTime = 0.55f;
  boom.hold = 0.05f;
  boom.env = {0.004f, 0.0f, 1.0f, 1.0f};
  boom.gain = 0.55f;
  Render(s, boom, 0);
  Voice thump = boom;
  thump.wave = Wave::Triangle;
  thump.freq = 160;
  thump.freqEnd = 50;
  thump.sweepTime = 0.12f;
  thump.env = {0.002f, 0.0f, 1.0f, 0.25f};
  thump.gain = 0.5f;
  Render(s, thump, 0);
  SoftClip(s, 1.6f);
  return Finish(std::move(s), 0.9f, 0.08f);
}

Sound MakeCoin() {
  // The classic two-tone ding: a short B5, then a ringing E6.
  auto s = Silence(0.5f);
  const float notes[2] = {NoteHz(83), NoteHz(88)};
  for (int k = 0; k < 2; ++k) {
    const float start = k == 0 ? 0.f : 0.075f;
    for (int layer = 0; layer < 3; ++layer) {
      Voice v;
      v.wave = layer == 0 ? Wave::Sine : (layer == 1 ? Wave::Square : Wave::Sine);
      v.freq = notes[k] * (layer == 2 ? 2.f : 1.f);
      v.hold = k == 0 ? 0.06f : 0.02f;
      v.env = {0.002f, 0.0f, 1.0f, k == 0 ? 0.04f : 0.38f};
      v.gain = layer == 0 ? 0.6f : (layer == 1 ? 0.12f : 0.16f);
      Render(s, v, start);
    }
  }
  LowPass(s, 9000, Rate(), 1);
  return Finish(std::move(s), 0.85f, 0.02f);
}

Sound MakeCoinTally() {
  // One tick of a tally of coins landing: a short, bright glint of the coin's E6 with a
  // metallic edge, over in 80 ms so that ticks in a row stay apart.
  auto s = Silence(0.09f);
  const float partials[][2] = {{1.f, 0.55f}, {2.76f, 0.2f}, {5.4f, 0.08f}};
  for (const auto& p : partials) {
    Voice v;
    v.freq = NoteHz(88) * p[0];
    v.hold = 0.004f;
    v.env = {0.001f, 0.0f, 1.0f, 0.06f / p[0] + 0.012f};
    v.gain = p[1];
    Render(s, v, 0);
  }
  return Finish(std::move(s), 0.85f, 0.008f);
}

Sound MakePowerup() {
  // A rising major arpeggio (C E G C E G C), each note a little brighter, with a shimmer.
  auto s = Silence(0.8f);
  const int notes[] = {72, 76, 79, 84, 88, 91, 96};
  const float step = 0.055f;
  for (int i = 0; i < 7; ++i) {
    const bool last = i == 6;
    for (int layer = 0; layer < 2; ++layer) {
      Voice v;
      v.wave = layer == 0 ? Wave::Triangle : Wave::Square;
      v.duty = 0.25f;
      v.freq = NoteHz(float(notes[i]));
      v.freqEnd = v.freq * 1.015f;
      v.hold = last ? 0.18f : 0.045f;
      v.env = {0.003f, 0.05f, 0.7f, last ? 0.3f : 0.07f};
      v.gain = (layer == 0 ? 0.5f : 0.12f) * (0.7f + 0.05f * float(i));
      if (last) {
        v.vibratoHz = 9;
        v.vibratoDepth = 0.25f;
      }
      Render(s, v, step * float(i));
    }
  }
  LowPass(s, 8000, Rate(), 1);
  Echo echo(0.09f, 0.3f, 0.35f, Rate(), 0.4f);
  for (float& x : s) x = echo(x);
  return Finish(std::move(s), 0.9f, 0.05f);
}

TuneSpec TitleTheme() {
  // Calm and spacey, A minor at 84 bpm: Am9 - Fmaj9 - Cmaj7/G - G6add9, a second theme over
  // Dm9 - Em7 - Fmaj7 - E7sus and a bridge that floats; a reedy lead.
  TuneSpec t;
  t.bpm = 84;
  t.tonic = 69;
  t.minor = true;
  t.seed = 3;
  t.a = {{45, {57, 60, 64, 67, 71}},
         {41, {53, 57, 60, 64, 67}},
         {48, {55, 59, 60, 64, 67}},
         {43, {55, 59, 62, 64, 69}}};
  t.b = {{38, {50, 53, 57, 60, 64}},
         {40, {52, 55, 59, 62, 67}},
         {41, {53, 57, 60, 64, 69}},
         {40, {52, 57, 59, 62, 64}}};
  t.c = {{41, {53, 57, 60, 64, 69}},
         {43, {55, 59, 62, 64, 67}},
         {40, {52, 55, 59, 62, 67}},
         {45, {57, 60, 64, 67, 71}}};
  t.form = "IABACA";
  t.leadWave = Wave::Square;
  t.arpStepsPerBeat = 2;
  t.pad = 1.0f;
  t.bass = 0.9f;
  t.arp = 0.8f;
  t.lead = 1.0f;
  t.bell = 0.9f;
  t.drums = 0.9f;
  t.reverb = 0.55f;
  t.gain = 0.183f;
  return t;
}

namespace {

Sound MakeTitleTheme() { return RenderWhole(*FindTuneScore("title_theme")); }

}  // namespace

const std::vector<TuneRecipe>& BuiltinTunes() {
  static const std::vector<TuneRecipe> list = {{"title_theme", TitleTheme},
                                               {"soundtrack_1", Soundtrack1},
                                               {"soundtrack_2", Soundtrack2},
                                               {"soundtrack_3", Soundtrack3}};
  return list;
}

const std::vector<SoundRecipe>& BuiltinSounds() {
  static const std::vector<SoundRecipe> list = [] {
    std::vector<SoundRecipe> out = {
        {"button", MakeButtonSound}, {"panel_swipe", MakePanelSwipe},
        {"laser", MakeLaser},        {"explosion", MakeExplosion},
        {"coin", MakeCoin},          {"coin_tally", MakeCoinTally},
        {"powerup", MakePowerup},    {"title_theme", MakeTitleTheme},
    };
    AddRunSounds(out);
    return out;
  }();
  return list;
}

}  // namespace art
