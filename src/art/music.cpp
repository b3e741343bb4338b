/*
 * Writes a tune as a sorted list of timed voices, then plays that list as an endless loop of
 * samples. Compose walks the letters of the spec's form, lets a Writer append pad, bass, arpeggio,
 * melody, bell and drum notes chord by chord, and finally wraps and sorts them by start time.
 * TuneStream walks the sorted notes with one index, sums the sounding voices into a bus per part,
 * and runs the buses through filters whose state lasts from block to block. RenderWhole runs such
 * a stream once round, after a warm-up, to make a clip that loops.
 */
#include "art/music.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "art/noise.h"

namespace art {

using namespace synth;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kBarsPerChord = 2;
constexpr int kBeats = 4;

// ---- the melody ----

// A motif: two bars of notes on an eighth-note grid, each a step of the scale from the
// phrase's base degree.
struct MotifNote {
  int onset;  // eighths from the start of the two bars (0..15)
  int length;
  int degree;
};
using Motif = std::vector<MotifNote>;

// Rhythms a player can clap back; the melody's shape is chosen over them.
const std::vector<std::vector<std::pair<int, int>>>& Rhythms() {
  // Pairs of onset and length in eighths, none running past the 16 of two bars. None crosses
  // eighth 8 either, so Shape can cut a motif at the bar line without trimming a note.
  static const std::vector<std::vector<std::pair<int, int>>> r = {
      {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 3}, {11, 1}, {12, 4}},
      {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
      {{0, 3}, {3, 1}, {4, 2}, {6, 1}, {7, 1}, {8, 2}, {10, 1}, {11, 1}, {12, 2}, {14, 2}},
      {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
      {{0, 2}, {2, 2}, {4, 4}, {8, 1}, {9, 1}, {10, 2}, {12, 4}},
      {{1, 1}, {2, 2}, {4, 2}, {6, 2}, {9, 1}, {10, 2}, {12, 2}, {14, 2}},
  };
  return r;
}

// The pitches are a random walk from degree 0, held within -2 to 6. The step table is weighted by
// repetition: three of its twelve entries are -1 and three are 1, so most motion is by small
// steps. Int's upper bound has to be exclusive here, since 12 would lie past the table.
Motif MakeMotif(Rng& rng, int rhythm) {
  const auto& r = Rhythms()[size_t(rhythm) % Rhythms().size()];
  static const int kSteps[] = {-2, -1, -1, -1, 1, 1, 1, 2, 2, 3, -3, 0};
  Motif m;
  int d = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (i > 0) d = std::clamp(d + kSteps[rng.Int(0, int(std::size(kSteps)))], -2, 6);
    m.push_back({r[i].first, r[i].second, d});
  }
  return m;
}

// The four ways a phrase uses its motif.
enum class Role { State, Answer, Vary, Return };

Motif Shape(const Motif& m, Role role, bool ornament) {
  Motif out;
  const size_t n = m.size();
  switch (role) {
    case Role::State:
      out = m;
      break;
    case Role::Answer:  // up a third, and back the way it came in its second half
      // The second half reads the degrees of the first half backwards, without the added third.
      // With eight notes, note 4 takes the degree of note 3 and note 7 that of note 0, so the
      // phrase closes on the motif's opening degree. Onsets and lengths stay in their own order.
      for (size_t i = 0; i < n; ++i)
        out.push_back({m[i].onset, m[i].length, i < n / 2 ? m[i].degree + 2 : m[n - 1 - i].degree});
      break;
    case Role::Vary:  // a step higher, long notes turned into a note and its upper neighbour
      for (size_t i = 0; i < n; ++i) {
        const MotifNote& x = m[i];
        // Without ornament only odd-numbered notes split; with it any long enough note does. Notes
        // from eighth 12 on stay whole, so the phrase ends at rest. A length of 3 splits into 1
        // and 2, keeping the total.
        if ((ornament || i % 2 == 1) && x.length >= 2 && x.onset < 12) {
          out.push_back({x.onset, x.length / 2, x.degree + 1});
          out.push_back({x.onset + x.length / 2, x.length - x.length / 2, x.degree + 2});
        } else {
          out.push_back({x.onset, x.length, x.degree + 1});
        }
      }
      break;
    case Role::Return:  // the motif's first bar, then down to the key's home
      // Closes with fixed notes at degrees 2, 1 and 0 above the phrase's base, which fill the
      // second bar exactly: 2 + 2 + 4 eighths.
      for (const MotifNote& x : m)
        if (x.onset < 8) out.push_back(x);
      out.push_back({8, 2, 2});
      out.push_back({10, 2, 1});
      out.push_back({12, 4, 0});
      break;
  }
  return out;
}

int ScaleNote(int tonic, bool minor, int degree) {
  static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10}, kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  // Division rounded down, so that step stays within 0 to 6 for negative degrees too. Degree -1
  // gives octave -1 and step 6, which in minor on tonic 60 is 60 - 12 + 10 = 58. Plain integer
  // division would give octave 0 and a negative index.
  const int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  const int step = degree - oct * 7;
  return tonic + 12 * oct + (minor ? kMinor[step] : kMajor[step]);
}

// Compares pitch classes, so a note counts in any octave, and the root counts even if the chord's
// note list leaves it out.
bool InChord(const Chord& c, int midi) {
  if ((midi - c.root) % 12 == 0) return true;
  for (int n : c.notes)
    if (((midi - n) % 12 + 12) % 12 == 0) return true;
  return false;
}

// Strong beats land on the chord: the nearest degree whose note is in it.
int Fit(int tonic, bool minor, int degree, const Chord& c) {
  // The order of the offsets settles ties: the lower neighbour wins over the upper one at the same
  // distance. If nothing within two steps is in the chord, the degree comes back unchanged.
  for (int d : {0, -1, 1, -2, 2})
    if (InChord(c, ScaleNote(tonic, minor, degree + d))) return degree + d;
  return degree;
}

// ---- the parts ----

struct Writer {
  // Both references are borrowed, so the spec and the score must outlive the writer.
  const TuneSpec& spec;
  Score& score;
  double beat;
  // One generator serves all the parts, so the order of calls is part of the tune: an extra draw
  // in one part changes the choices made after it in the others.
  Rng rng;

  void Add(double start, Part part, const Voice& v) { score.notes.push_back({start, part, v}); }

  void Pad(double t0, const Chord& c, float lift) {
    const double len = score.bar * kBarsPerChord;
    for (size_t n = 0; n < c.notes.size(); ++n) {
      // Three layers per chord note: a triangle in tune and two quieter saws 0.09 of a semitone
      // below and above, whose slow beating widens the sound.
      for (int d = -1; d <= 1; ++d) {
        Voice v;
        v.wave = d == 0 ? Wave::Triangle : Wave::Saw;
        v.freq = NoteHz(float(c.notes[n]) + float(d) * 0.09f);
        v.hold = float(len);
        v.env = {1.4f, 0.8f, 0.8f, 2.2f};
        // Dividing by the square root of the note count keeps fuller chords from getting much
        // louder; four notes are each scaled by a half.
        v.gain = lift * (d == 0 ? 0.1f : 0.05f) / std::sqrt(float(c.notes.size()));
        v.vibratoHz = 0.2f + 0.07f * float(n);
        v.vibratoDepth = 0.04f;
        v.phase = float(n) * 0.37f + float(d) * 0.21f;
        // For the first chord at time 0 this start is negative. Compose wraps it round to the end
        // of the tune, so the swell begins before the loop point.
        Add(t0 - 0.25, Part::Pad, v);  // early, so the swell lands on the downbeat
      }
    }
  }

  void BassNote(double t, int midi, float beats, float gain) {
    for (int layer = 0; layer < 2; ++layer) {
      Voice v;
      v.wave = layer == 0 ? Wave::Sine : Wave::Saw;
      v.freq = NoteHz(float(midi + 12 * layer));
      v.hold = float(beat) * beats;
      v.env = {0.01f, 0.3f, 0.6f, 0.12f};
      v.gain = gain * (layer == 0 ? 0.15f : 0.085f);
      Add(t, Part::Bass, v);
    }
  }

  // A line that walks: the root, its fifth and octave, and a step into the next chord's root.
  void Bass(double t0, const Chord& c, const Chord& next, int barOfChord, bool held) {
    const int r = c.root, to = next.root;
    // The approach note lies a semitone from the next root, on the side the line comes from: 44
    // when going from 40 up to 45, 41 when going from 45 down to 40. If the root stays, the fifth
    // stands in. It is used only in a chord's last bar.
    const int approach = to == r ? r + 7 : (to > r ? to - 1 : to + 1);
    const bool last = barOfChord == kBarsPerChord - 1;
    if (held) {
      BassNote(t0, r, kBeats - 0.3f, 0.8f);
      return;
    }
    if (spec.drive) {
      const int line[8] = {r, r, r + 12, r, r + 7, r, r + 12, last ? approach : r + 10};
      for (int e = 0; e < 8; ++e)
        BassNote(t0 + e * beat / 2, line[e], 0.42f, e % 2 == 0 ? 1.f : 0.65f);
    } else {
      BassNote(t0, r, 1.4f, 1.f);
      BassNote(t0 + 1.5 * beat, r + 7, 0.45f, 0.6f);
      BassNote(t0 + 2 * beat, r + 12, 0.9f, 0.75f);
      BassNote(t0 + 3 * beat, last ? approach : r + 7, 0.9f, 0.7f);
    }
  }

  void Arp(double t0, const Chord& c, bool lifted, float level) {
    static const int kPatterns[][8] = {{0, 1, 2, 3, 4, 3, 2, 1},
                                       {0, 2, 1, 3, 2, 4, 3, 1},
                                       {0, 1, 2, 4, 3, 2, 1, 2},
                                       {4, 3, 2, 1, 0, 1, 2, 3}};
    const int steps = std::max(1, spec.arpStepsPerBeat);
    const int* pattern = kPatterns[rng.Int(0, 4)];
    for (int s = 0; s < steps * kBeats; ++s) {
      if (s != 0 && rng.Chance(0.16f)) continue;  // it breathes; never on the downbeat
      // The patterns index up to five notes, and the remainder folds them onto smaller chords:
      // with three notes, 0 1 2 3 4 3 2 1 becomes 0 1 2 0 1 0 2 1. The chord must have at least
      // one note.
      const int idx = pattern[s % 8] % int(c.notes.size());
      const int note = c.notes[size_t(idx)] + 12 + (lifted ? 12 : 0);
      const float accent = (s % steps == 0 ? 1.f : 0.72f) * level;
      for (int layer = 0; layer < 2; ++layer) {
        Voice v;
        v.wave = layer == 0 ? Wave::Triangle : Wave::Square;
        v.duty = 0.25f;
        v.freq = NoteHz(float(note));
        v.hold = 0.05f;
        v.env = {0.004f, 0.2f, 0.0f, 0.25f};
        v.gain = accent * (layer == 0 ? 0.1f : 0.06f);
        Add(t0 + s * beat / steps, Part::Arp, v);
      }
    }
  }

  void Bell(double t0, const Chord& c) {
    // Offsets in beats across the chord's eight. The first strike always sounds; the later ones
    // each drop out about a third of the time.
    for (double b : {0.0, 1.5, 3.0, 6.0}) {
      if (b != 0 && rng.Chance(0.35f)) continue;
      // Picks one of the chord's top two notes, an octave up, so the chord needs at least two
      // notes.
      const int note = c.notes[c.notes.size() - 1 - size_t(rng.Int(0, 2))] + 12;
      const float partials[][2] = {{1.f, 0.1f}, {2.f, 0.035f}, {3.01f, 0.02f}};
      for (const auto& p : partials) {
        Voice v;
        v.freq = NoteHz(float(note)) * p[0];
        v.hold = 0.02f;
        // The last envelope value shrinks as the partial rises: 1.6, 0.8 and about 0.53, so the
        // high partials fade first. The third partial's ratio of 3.01 is slightly off the
        // harmonic, which gives a metallic edge.
        v.env = {0.006f, 0.0f, 1.0f, 1.6f / p[0]};
        v.gain = p[1];
        Add(t0 + b * beat, Part::Bell, v);
      }
    }
  }

  // One melody note: the lead's own voice, a brighter pulse an hair sharp for presence, and in
  // later statements an octave above.
  void LeadNote(double t, int midi, int eighths, bool octave) {
    // Sounds for 88 percent of the written length, leaving a small gap before the next note. Two
    // eighths at half a second per beat hold for 0.44 seconds.
    const float hold = float(beat / 2 * eighths) * 0.88f;
    const bool sing = eighths >= 2;
    for (int layer = 0; layer < (octave ? 3 : 2); ++layer) {
      Voice v;
      v.wave = layer == 0 ? spec.leadWave : layer == 1 ? Wave::Square : Wave::Triangle;
      v.duty = 0.3f;
      v.freq = NoteHz(float(midi + (layer == 2 ? 12 : 0)) + (layer == 1 ? 0.07f : 0.f));
      v.hold = hold;
      v.env = {0.012f, 0.15f, 0.72f, 0.14f};
      v.gain = layer == 0 ? 0.12f : layer == 1 ? 0.07f : 0.05f;
      if (sing) {
        v.vibratoHz = 5.2f;
        v.vibratoDepth = 0.12f;
      }
      Add(t, Part::Lead, v);
    }
  }

  void Phrase(double t0, const Motif& m, Role role, int base, const Chord& first,
              const Chord& second, bool octave, bool ornament, std::vector<int>& bar0,
              std::vector<int>& bar1) {
    for (const MotifNote& x : Shape(m, role, ornament)) {
      const Chord& c = x.onset < 8 ? first : second;
      int degree = base + x.degree;
      // Only notes on the first and third beats of a bar, or at least three eighths long, are
      // pulled onto the chord. Shorter ones between them stay plain scale steps and act as passing
      // notes.
      if (x.onset % 4 == 0 || x.length >= 3) degree = Fit(spec.tonic, spec.minor, degree, c);
      const int midi = ScaleNote(spec.tonic, spec.minor, degree);
      LeadNote(t0 + x.onset * beat / 2, midi, x.length, octave);
      (x.onset < 8 ? bar0 : bar1).push_back(midi);
    }
  }

  // The bridge: long notes on the chord's upper voices, quieter, leaving room for the arpeggio.
  void Held(double t0, const Chord& c, std::vector<int>& bar) {
    const int top = c.notes.back() + 12, mid = c.notes[c.notes.size() / 2] + 12;
    const int notes[2] = {rng.Chance(0.5f) ? top : mid, mid};
    for (int h = 0; h < 2; ++h) {
      Voice v;
      v.wave = Wave::Triangle;
      v.freq = NoteHz(float(notes[h]));
      v.hold = float(beat * 3.6);
      v.env = {0.25f, 0.3f, 0.8f, 0.6f};
      v.gain = 0.09f;
      v.vibratoHz = 4.5f;
      v.vibratoDepth = 0.1f;
      Add(t0 + h * 4 * beat, Part::Lead, v);
      bar.push_back(notes[h]);
    }
  }

  // Drop silences the kick and backbeat and softens the hats, while fill replaces the backbeat at
  // the end of the bar with a snare roll. Noise seeds are built from the bar, beat and hit numbers
  // rather than drawn from rng, so they don't disturb the random choices of other parts.
  void Drums(double t0, int barIndex, bool drop, bool fill, bool busy) {
    for (int b = 0; b < kBeats; ++b) {
      const double t = t0 + b * beat;
      // The roll covers the last beat when driving and the last two otherwise; this must match the
      // beats count in the fill below, or backbeat and roll would overlap.
      const bool filled = fill && b >= kBeats - (spec.drive ? 1 : 2);
      if (!drop && (spec.drive || b % 2 == 0)) {
        Voice k;
        k.freq = spec.drive ? 160 : 110;
        k.freqEnd = spec.drive ? 62 : 50;
        k.sweepTime = spec.drive ? 0.05f : 0.08f;
        k.hold = 0.015f;
        k.env = {0.002f, 0.0f, 1.0f, spec.drive ? 0.15f : 0.26f};
        k.gain = b == 0 ? 0.4f : 0.32f;
        Add(t, Part::Kick, k);
      }
      if (!drop && busy && spec.drive && b == 3 && rng.Chance(0.4f)) {  // a push into the bar
        Voice k;
        k.freq = 150;
        k.freqEnd = 60;
        k.sweepTime = 0.05f;
        k.hold = 0.01f;
        k.env = {0.002f, 0.0f, 1.0f, 0.12f};
        k.gain = 0.24f;
        Add(t + beat / 2, Part::Kick, k);
      }
      if (!drop && b % 2 == 1 && !filled) {  // backbeat
        Voice s;
        s.wave = Wave::Noise;
        s.seed = std::uint32_t(barIndex * 16 + b);
        s.hold = spec.drive ? 0.02f : 0.01f;
        s.env = {0.002f, 0.0f, 1.0f, spec.drive ? 0.2f : 0.16f};
        s.gain = spec.drive ? 0.3f : 0.14f;
        Add(t, Part::Snare, s);
        if (spec.drive) {
          Voice body;
          body.freq = 230;
          body.freqEnd = 160;
          body.hold = 0.01f;
          body.env = {0.001f, 0.0f, 1.0f, 0.09f};
          body.gain = 0.14f;
          // Goes to the kick's bus because the snare's bus is filtered to a band around 2600 Hz,
          // which would strip most of this low tone. It therefore also stays out of the reverb.
          Add(t, Part::Kick, body);
        }
      }
      // Four hats are sixteenths and two are eighths. With neither drive nor busy, just the
      // offbeat eighth is played.
      const int hats = spec.drive || busy ? 4 : 2;
      for (int q = 0; q < hats; ++q) {
        const bool off = q == hats / 2;
        if (!spec.drive && !off && !busy) continue;
        const bool open = off && rng.Chance(busy ? 0.3f : 0.12f);
        Voice h;
        h.wave = Wave::Noise;
        h.seed = std::uint32_t(1000 + barIndex * 64 + b * 4 + q);
        h.hold = 0.003f;
        h.env = {0.001f, 0.0f, 1.0f, open ? 0.18f : off ? 0.07f : 0.035f};
        h.gain = (off ? 0.4f : 0.25f) * (drop ? 0.7f : 1.f);
        Add(t + beat * q / hats, Part::Hats, h);
      }
    }
    if (fill) {  // sixteenth snares rising in level lead into the next section
      const int beats = spec.drive ? 1 : 2, hits = beats * 4;
      const double from = t0 + (kBeats - beats) * beat;
      for (int q = 0; q < hits; ++q) {
        Voice s;
        s.wave = Wave::Noise;
        s.seed = std::uint32_t(5000 + barIndex * 32 + q);
        s.hold = 0.01f;
        s.env = {0.002f, 0.0f, 1.0f, 0.1f};
        // The level climbs in even steps to its full value: over four hits the factors are 0.625,
        // 0.75, 0.875 and 1.
        s.gain = (spec.drive ? 0.13f : 0.07f) * (0.5f + 0.5f * float(q + 1) / float(hits));
        Add(from + beat * q / 4, Part::Snare, s);
      }
    }
  }
};

Role RoleOf(size_t unit, size_t units) {
  // The ending takes precedence over the cycle: four units run State, Answer, Vary, Return, and a
  // single unit is just a Return.
  if (unit + 1 == units) return Role::Return;
  switch (unit % 4) {
    case 0:
      return Role::State;
    case 1:
    case 3:
      return Role::Answer;
    default:
      return Role::Vary;
  }
}

}  // namespace

Score Compose(const TuneSpec& spec) {
  Score score;
  const double beat = 60.0 / std::max(1.f, spec.bpm);
  score.bar = beat * kBeats;
  // Listed in the order of the bus numbers that TuneStream::Block reads, 0 to 7; the last three
  // are kick, snare and hats, sharing one level.
  score.levels = {spec.pad,  spec.bass,  spec.arp,   spec.lead,
                  spec.bell, spec.drums, spec.drums, spec.drums};
  score.padCutoffHz = spec.padCutoffHz;
  score.reverb = spec.reverb;
  score.gain = spec.gain;
  if (spec.a.empty()) return score;
  Writer w{spec, score, beat, Rng(0x70E5ull + spec.seed)};
  // The motifs have their own generator, so changing how the parts draw leaves the themes of a
  // given seed alone.
  Rng motifs(0x3071Full + spec.seed);
  // The main theme picks from the first four rhythms and the second from the last two, so the two
  // never share one.
  const Motif mainMotif = MakeMotif(motifs, motifs.Int(0, 4));
  const Motif secondMotif = MakeMotif(motifs, 4 + motifs.Int(0, 2));
  // The main theme starts on the key's third, the second theme on its fifth.
  const int mainBase = 2, secondBase = 4;

  double t = 0;
  int bar = 0;
  int seen[256] = {};
  for (size_t s = 0; s < spec.form.size(); ++s) {
    const char kind = spec.form[s];
    // The cast keeps a negative char from indexing before the array. Counting starts at 0 for each
    // letter: the octave layer joins the melody from 1 and the ornaments from 2.
    const int k = seen[static_cast<unsigned char>(kind)]++;  // the how-manieth statement
    std::vector<Chord> chords = kind == 'B' ? spec.b : kind == 'C' ? spec.c : spec.a;
    if (chords.empty()) chords = spec.a;
    // An intro uses the first half of the chords, rounded up, so three become two and one stays
    // one.
    if (kind == 'I') chords.resize((chords.size() + 1) / 2);
    // The chords that follow this section, wanted for the bass's approach into its first root. The
    // last section leads back to the main chords because the tune loops.
    const std::vector<Chord>& after = s + 1 < spec.form.size()
                                          ? (spec.form[s + 1] == 'B' && !spec.b.empty()   ? spec.b
                                             : spec.form[s + 1] == 'C' && !spec.c.empty() ? spec.c
                                                                                          : spec.a)
                                          : spec.a;
    const bool intro = kind == 'I', bridge = kind == 'C';
    for (size_t ci = 0; ci < chords.size(); ++ci) {
      const Chord& c = chords[ci];
      const Chord& next = ci + 1 < chords.size() ? chords[ci + 1] : after.front();
      const bool lastChord = ci + 1 == chords.size();
      w.Pad(t, c, bridge ? 1.25f : 1.f);
      std::vector<int> bar0, bar1;
      if (!intro && !bridge) {
        // Melody: one phrase unit over every chord's two bars.
        const Motif& m = kind == 'B' ? secondMotif : mainMotif;
        const Role role = RoleOf(ci, chords.size());
        w.Phrase(t, m, role, kind == 'B' ? secondBase : mainBase, c, c, k >= 1, k >= 2, bar0, bar1);
      } else if (bridge && ci >= chords.size() / 2) {
        w.Held(t, c, bar0);
        w.Held(t + score.bar, c, bar1);
      }
      for (int b = 0; b < kBarsPerChord; ++b) {
        const double tb = t + b * score.bar;
        // The first half of a bridge is sparse, with held bass and no kick or snare; the second
        // half brings the drums back and adds long lead notes and bells.
        const bool held = bridge && ci < chords.size() / 2;
        w.Bass(tb, c, next, b, intro || held);
        const bool lifted = bridge || (k % 2 == 1 && kind != 'I');
        w.Arp(tb, c, lifted, intro || bridge ? 1.2f : 0.85f);
        const bool fill = lastChord && b == kBarsPerChord - 1;
        const bool drop = intro || (bridge && ci < chords.size() / 2);
        w.Drums(tb, bar, drop, fill && !intro, k >= 1 || kind == 'B');
        // One entry per bar, in step with the bar counter; bars without a melody get an empty
        // list.
        score.melody.push_back(b == 0 ? bar0 : bar1);
        ++bar;
      }
      if ((kind == 'B' || k >= 1 || (bridge && ci >= chords.size() / 2)) && !intro) w.Bell(t, c);
      t += score.bar * kBarsPerChord;
    }
  }
  score.seconds = t;
  // Brings each start into the loop, so a note at -0.25 in a 64-second tune moves to 63.75. This
  // must come before the sort, since it changes the order.
  for (Note& n : score.notes) {
    n.start = std::fmod(n.start, t);
    if (n.start < 0) n.start += t;
  }
  // TuneStream relies on this order to find the next note with a single index. A stable sort keeps
  // notes with equal starts in the order they were written, so their sums come out the same each
  // time.
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const Note& a, const Note& b) { return a.start < b.start; });
  return score;
}

// ---- playing a score ----

// Each part's own filters, then the mix's space and clean-up, with their state carried from one
// block to the next.
struct TuneStream::Chain {
  Chain(const Score& s, int rate)
      : padLow(s.padCutoffHz, 0.8f, rate),
        bassLow(1400, rate),
        arpLow(7000, rate),
        arpEcho(float(s.bar / kBeats * 0.75), 0.38f, 0.45f, rate, 0.45f),
        leadLow(9000, rate),
        leadEcho(float(s.bar / kBeats * 0.75), 0.22f, 0.2f, rate, 0.5f),
        snareBand(2600, 0.9f, rate),
        hatsHigh(5500, 0.7f, rate),
        hatsLow(11000, rate),
        verb(1.0f, 0.86f, s.reverb, rate),
        dc(25, rate),
        rumble(55, rate) {}
  Svf padLow;
  OnePole bassLow, arpLow;
  Echo arpEcho;
  OnePole leadLow;
  Echo leadEcho;
  Svf snareBand, hatsHigh;
  OnePole hatsLow;
  Reverb verb;
  OnePole dc, rumble;
};

// The initialisers of length_ and chain_ read score_ and rate_, and members are initialised in
// declaration order, so those two must be declared first. The length is at least one sample, which
// keeps the clamp below valid.
TuneStream::TuneStream(std::shared_ptr<const Score> score, int rate, double fromSeconds)
    : score_(std::move(score)),
      rate_(std::max(1, rate)),
      length_(std::max<std::int64_t>(1, std::llround(score_->seconds * rate_))),
      chain_(std::make_unique<Chain>(*score_, rate_)) {
  pos_ = std::clamp<std::int64_t>(std::llround(fromSeconds * rate_), 0, length_ - 1);
  // Notes that began before the starting point are skipped, not joined midway. Their tails are
  // missing until the stream comes round, which is why RenderWhole warms up first.
  while (next_ < score_->notes.size() && std::llround(score_->notes[next_].start * rate_) < pos_)
    ++next_;
}

TuneStream::~TuneStream() = default;

void TuneStream::Render(float* out, std::size_t n) {
  constexpr std::size_t kBlock = 256;
  while (n > 0) {
    // A block stops at the loop's end at the latest, so Block needs no wrapping inside. As pos_
    // stays below length_, at least one sample is made each time and the loop finishes.
    const std::size_t m = std::min<std::size_t>({n, kBlock, std::size_t(length_ - pos_)});
    Block(out, m);
    out += m;
    n -= m;
  }
}

void TuneStream::Block(float* out, std::size_t n) {
  for (auto& b : buses_) b.assign(n, 0.f);
  const auto& notes = score_->notes;
  while (next_ < notes.size()) {
    const std::int64_t at = std::llround(notes[next_].start * rate_);
    if (at >= pos_ + std::int64_t(n)) break;
    // The offset places the voice's first sample inside this block, so timing is exact to the
    // sample and not rounded to block starts.
    sounding_.push_back(
        {VoicePlayer(notes[next_].voice, rate_), notes[next_].part, std::size_t(at - pos_)});
    ++next_;
  }
  // In the order they started, whatever the blocks, so that the sums round alike.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sounding_.size(); ++i) {
    Sounding& s = sounding_[i];
    float* bus = buses_[size_t(s.part)].data();
    // A false result drops the voice. Survivors move down over the gaps in order, and the offset
    // is cleared before the copy because a continuing voice fills its next block from the start.
    const bool more = s.player.Add(bus + s.offset, n - s.offset);
    s.offset = 0;
    if (more && kept != i) sounding_[kept] = s;
    kept += more;
  }
  sounding_.erase(sounding_.begin() + std::ptrdiff_t(kept), sounding_.end());
  Chain& c = *chain_;
  const Score& sc = *score_;
  const auto& lv = sc.levels;
  // The pad's filter breathes once every two bars, in step with the chords.
  const double cycle = sc.bar * kBarsPerChord * rate_;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t p = pos_ + std::int64_t(i);
    // Tested against the position in the tune, not in the block, so the filter moves at the same
    // samples however the output is cut up. The cutoff swings by 45 percent: a base of 1000 Hz
    // ranges from 550 to 1450.
    if (p % 32 == 0) {
      const float ph = float(kTwoPi * std::fmod(double(p), cycle) / cycle);
      c.padLow.Set(sc.padCutoffHz * (1 + 0.45f * std::sin(ph)), 0.8f, rate_);
    }
    const float pad = c.padLow.Process(buses_[0][i]).low * lv[0];
    const float bass = c.bassLow.Low(buses_[1][i]) * lv[1];
    const float arp = c.arpEcho(c.arpLow.Low(buses_[2][i])) * lv[2];
    const float lead = c.leadEcho(c.leadLow.Low(buses_[3][i])) * lv[3];
    const float bell = buses_[4][i] * lv[4];
    const float kick = buses_[5][i] * lv[5];
    const float snare = c.snareBand.Process(buses_[6][i]).band * lv[6];
    const float hats = c.hatsLow.Low(c.hatsHigh.Process(buses_[7][i]).high) * lv[7];
    // The low end stays dry; the rest shares one space.
    float x = bass + kick + c.verb(pad + arp + lead + bell + snare + hats);
    x = c.rumble.High(c.dc.High(x)) * sc.gain;
    // A soft ceiling that leaves everything under half scale alone.
    constexpr float kKnee = 0.5f, kRoom = 0.89f - kKnee;
    const float a = std::fabs(x);
    // The curve meets the straight part with the same slope, so there is no corner at the knee. An
    // input of 1 gives about 0.83, and the output can't pass 0.89.
    if (a > kKnee) x = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), x);
    out[i] = x;
  }
  pos_ += std::int64_t(n);
  // Only the position and note index restart. Sounding voices, echoes and reverb carry on, so the
  // end of the tune rings into its beginning.
  if (pos_ >= length_) {
    pos_ = 0;
    next_ = 0;
  }
}

Sound RenderWhole(const Score& score, int rate) {
  Sound out;
  out.sampleRate = rate;
  if (score.notes.empty() || rate <= 0) return out;
  // Start far enough before the end that every note and echo of the end rings into the start,
  // as it does for a stream going round.
  constexpr double kWarm = 10;
  auto shared = std::make_shared<const Score>(score);
  TuneStream stream(shared, rate, std::max(0.0, score.seconds - kWarm));
  const auto n = std::size_t(std::llround(score.seconds * rate));
  // The warm-up runs from the chosen point to the tune's end, leaving the stream at position 0 for
  // the real pass. A tune shorter than ten seconds is played through once instead.
  std::vector<float> warm(std::size_t(std::llround(std::min(kWarm, score.seconds) * rate)));
  stream.Render(warm.data(), warm.size());
  std::vector<float> mix(n);
  stream.Render(mix.data(), n);
  // A player starting the clip cold jumps from silence to its first sample: start instead at
  // the quietest zero crossing of its first 20 ms, where the wave moves slowest.
  size_t start = 0;
  // Sample 0 is the choice to beat, measured against the clip's last sample because that one
  // precedes it in the loop. The cost adds the sample's size to the jump from its neighbour.
  float best = std::fabs(mix[0]) + std::fabs(mix[0] - mix[n - 1]);
  // Searches rate / 50 samples, which is 882 at 44100 Hz.
  for (size_t i = 1; i < std::min(n, size_t(rate / 50)); ++i) {
    const bool crossing = (mix[i - 1] <= 0) != (mix[i] <= 0);
    const float cost = std::fabs(mix[i]) + std::fabs(mix[i] - mix[i - 1]);
    if (crossing && cost < best) {
      best = cost;
      start = i;
    }
  }
  // Rotating instead of trimming moves the skipped samples to the end, so the length and the loop
  // are kept.
  std::rotate(mix.begin(), mix.begin() + std::ptrdiff_t(start), mix.end());
  out.samples = std::move(mix);
  return out;
}

}  // namespace art
