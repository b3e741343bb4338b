#pragma once
// Tunes composed from a few chord progressions into a score: a lead melody built on a motif
// (stated, answered, varied, brought back), a moving bass, a pad, an arpeggio, a bell
// counter-line and drums, in sections that vary on every return. The score is played as it
// sounds: a stream renders the notes sounding now, block after block, and loops over the score
// for ever, so a tune of minutes holds no minutes of samples. The same description always gives
// the same score and the same samples.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/library.h"
#include "art/synth.h"

namespace art {

struct Chord {
  int root = 45;           // MIDI note of the bass
  std::vector<int> notes;  // MIDI notes of the pad voicing, low to high; the arpeggio uses them
};

// What a tune is made of. Every chord lasts two bars of four beats.
struct TuneSpec {
  float bpm = 84;
  int tonic = 57;      // MIDI note of the key's tonic; the melody's scale starts there
  bool minor = true;   // natural minor, else major
  bool drive = false;  // driving rhythm (kick on every beat, sixteenth hats, pumping bass)
  std::uint32_t seed = 1;
  // The sections' progressions: the main theme, the second theme and the bridge.
  std::vector<Chord> a, b, c;
  // The order of the sections: I (an intro over the first half of A), A, B, C.
  std::string form = "IABACA";
  synth::Wave leadWave = synth::Wave::Saw;
  int arpStepsPerBeat = 2;
  // Levels of each part, 0 mutes it.
  float pad = 1, bass = 1, arp = 1, lead = 1, bell = 1, drums = 1;
  float padCutoffHz = 1400;  // the pad's filter opens and closes slowly around this
  float reverb = 0.5f;
  float gain = 1;  // the level of the whole, set so that the tune meets its loudness
};

enum class Part : std::uint8_t { Pad, Bass, Arp, Lead, Bell, Kick, Snare, Hats };
inline constexpr int kParts = 8;

struct Note {
  double start;  // seconds from the start of the score
  Part part;
  synth::Voice voice;
};

struct Score {
  double seconds = 0;       // one pass; the tune loops over it
  double bar = 0;           // seconds
  std::vector<Note> notes;  // by start, every start in [0, seconds)
  std::array<float, kParts> levels{};
  float padCutoffHz = 1400, reverb = 0.5f, gain = 1;
  // The melody as written, for those who check it: per bar, the lead's MIDI notes in order.
  std::vector<std::vector<int>> melody;
};

Score Compose(const TuneSpec& spec);

// Plays a score from its start (or from `fromSeconds`), looping: what comes after the last
// bar is the first again, the notes still sounding at the end ringing over the seam.
class TuneStream {
 public:
  TuneStream(std::shared_ptr<const Score> score, int rate, double fromSeconds = 0);
  ~TuneStream();
  TuneStream(const TuneStream&) = delete;
  TuneStream& operator=(const TuneStream&) = delete;
  // The next `n` mono samples.
  void Render(float* out, std::size_t n);
  int rate() const { return rate_; }

 private:
  struct Chain;
  struct Sounding {
    synth::VoicePlayer player;
    Part part;
    std::size_t offset;  // into the block it starts in
  };
  void Block(float* out, std::size_t n);

  std::shared_ptr<const Score> score_;
  int rate_;
  std::int64_t length_, pos_ = 0;
  std::size_t next_ = 0;
  std::vector<Sounding> sounding_;
  std::array<std::vector<float>, kParts> buses_;
  std::unique_ptr<Chain> chain_;
};

// One pass of the score as a clip that loops without a seam (what a stream plays once it is
// going round), for exporting and measuring.
Sound RenderWhole(const Score& score, int rate = synth::Rate());

}  // namespace art
