#pragma once
// Loudness as a listener hears it (ITU-R BS.1770 / EBU R128, measured by libebur128, the
// reference meter): K-weighted mean square over 400 ms blocks, in LUFS, and the true peak
// between samples. Mono clips are measured as they are played, on both speakers (a full-scale
// 1 kHz sine reads 0 LUFS, 3 dB over one channel). Used to set every clip's level by what it
// sounds like rather than by its peak.
#include <vector>

namespace art::loudness {

// Silence and anything quieter than the absolute gate.
inline constexpr double kSilent = -70;

// Loudest 400 ms window, sliding in 10 ms steps, the clip followed and preceded by silence
// (as a one-shot is heard). `gain` scales the clip first (its play volume).
double MomentaryMax(const std::vector<float>& s, int rate, float gain = 1, int channels = 2);
// Gated loudness of the whole (R128 integrated). With `loop` the windows wrap around the end,
// as a looping tune is heard.
double Integrated(const std::vector<float>& s, int rate, float gain = 1, bool loop = false,
                  int channels = 2);
// Spread of the 3 s short-term loudness (R128 loudness range, 10th to 95th percentile), in LU.
double Range(const std::vector<float>& s, int rate, bool loop = false);
// Largest magnitude between samples too (the meter's 4x oversampling), in dBTP.
double TruePeakDb(const std::vector<float>& s, float gain = 1);
double TruePeak(const std::vector<float>& s);

// Scales `s` so that, played at `playVolume`, its momentary maximum (or, for a loop, its
// integrated loudness) is `targetLufs`, keeping the true peak at the clip's own full volume
// under `ceilingDb`: louder than the ceiling allows is reached by a soft limiter, and what
// even that cannot reach stays as loud as it can. Returns the played loudness reached.
double FitLoudness(std::vector<float>& s, int rate, float playVolume, double targetLufs,
                   bool loop = false, double ceilingDb = -1);

}  // namespace art::loudness
