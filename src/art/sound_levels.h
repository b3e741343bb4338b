#pragma once
// How loud each built-in clip is heard: the volume the game plays it at and the loudness it
// should reach there, so that effects sit a few LU over the music whatever their play volume.
#include <string>
#include <vector>

namespace art {

struct SoundLevel {
  const char* name;
  float playVolume;   // as the screens play it (the effect player's volumes, the music sources)
  double targetLufs;  // played: momentary maximum of an effect, integrated loudness of a tune
  bool loop;
  // A clip heard as a train of repeats this many times a second (a tally): the target is the
  // train's, so one copy alone is quieter.
  double repeatHz = 0;
};

const std::vector<SoundLevel>& SoundLevels();
// nullptr for a clip with no level of its own.
const SoundLevel* FindSoundLevel(const std::string& name);
// The clip as a listener hears it: looped tunes once, a tally's copies one after another for a
// second, anything else once.
std::vector<float> AsHeard(const SoundLevel& level, const std::vector<float>& clip, int rate);

}  // namespace art
