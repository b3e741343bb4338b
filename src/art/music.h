#pragma once
// Looping tunes from a chord progression: a pad, a bass line, an arpeggio and drums,
// rendered so that the last sample flows into the first (every tail that runs past the end
// continues at the start, and every filter, echo and reverb runs as if the loop had always
// been playing). The same description always gives the same samples.
#include <cstdint>
#include <vector>

#include "art/library.h"
#include "art/synth.h"

namespace art {

struct Chord {
  int root = 45;           // MIDI note of the bass
  std::vector<int> notes;  // MIDI notes of the pad voicing, low to high; the arpeggio uses them
};

struct LoopTune {
  float bpm = 84;
  int beatsPerBar = 4;
  int barsPerChord = 2;
  std::vector<Chord> chords;  // played in order, once per loop
  std::uint32_t seed = 1;     // arpeggio pattern variations
  int arpStepsPerBeat = 2;    // 2 = eighth notes
  int arpOctave = 12;         // semitones above the pad
  // Levels of each part, 0 mutes it.
  float pad = 1, bass = 1, arp = 1, drums = 1, bell = 1;
  float padCutoffHz = 1400;  // the pad's filter opens and closes slowly around this
  float reverb = 0.5f;       // wet level of the space reverb
  // Driving rhythm for action: a kick on every beat, a backbeat snare, sixteenth hats and an
  // eighth-note bass instead of the calm pattern.
  bool drive = false;
  // Times round the chords before the loop repeats. Later passes vary the first: the second
  // opens with a drop (no kick or snare, the bass held), moves the arpeggio up an octave and
  // lets the bell sing over every chord; each pass ends on a drum fill.
  int passes = 1;

  // Length of one loop in seconds.
  double Seconds() const;
};

Sound MakeLoop(const LoopTune& tune, int sampleRate = synth::Rate());

}  // namespace art
