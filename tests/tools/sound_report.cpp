// Every built-in clip as the mixer would play it, measured: played loudness (EBU R128, on a
// full-range system and through a phone-sized speaker), true peak, DC, and for the tunes their
// low-band share, loudness range and the step across the loop's seam after conversion to the
// device's rate. Usage: sound_report [DEVICE_RATE]
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art/library.h"
#include "art/loudness.h"
#include "art/sound_levels.h"
#include "backend/sdl/clip_convert.h"
#include "support/filters.h"

namespace {

using test_support::Butterworth4;
using test_support::Energy;

// The left channel of what the device gets, back in -1..1.
std::vector<float> AsPlayed(const art::Sound& s, int deviceRate, std::size_t* frames) {
  const auto pcm = backend::sdl::ConvertClip(s.samples, s.sampleRate, AUDIO_S16SYS, 2, deviceRate);
  std::vector<float> out(pcm.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::int16_t v;
    std::memcpy(&v, &pcm[i * 4], 2);
    out[i] = float(v) / 32768.f;
  }
  *frames = out.size();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int deviceRate = argc > 1 ? std::atoi(argv[1]) : 48000;
  std::printf("device rate %d Hz; loudness played at the clip's volume (LUFS, stereo)\n",
              deviceRate);
  std::printf("%-17s %5s %7s %7s %7s %8s | %6s %5s %7s %7s %9s\n", "clip", "vol", "LUFS", "phone",
              "dBTP", "DC", "<120Hz", "LRA", "seam", "maxstep", "frames");
  for (const art::SoundLevel& level : art::SoundLevels()) {
    const art::Sound* sound = art::FindSound(level.name);
    if (!sound) continue;
    std::size_t frames = 0;
    const std::vector<float> v = AsPlayed(*sound, deviceRate, &frames);
    const float g = level.playVolume;
    const std::vector<float> phone = Butterworth4(v, deviceRate, 500, true);
    const double lufs = level.loop ? art::loudness::Integrated(v, deviceRate, g, true)
                                   : art::loudness::MomentaryMax(v, deviceRate, g);
    const double phoneLufs = level.loop ? art::loudness::Integrated(phone, deviceRate, g, true)
                                        : art::loudness::MomentaryMax(phone, deviceRate, g);
    double dc = 0;
    for (float x : sound->samples) dc += x;
    dc /= double(sound->samples.size());
    std::printf("%-17s %5.2f %7.1f %7.1f %7.1f %8.4f", level.name, double(g), lufs, phoneLufs,
                art::loudness::TruePeakDb(v, g), dc);
    if (level.loop) {
      const double low = Energy(Butterworth4(v, deviceRate, 120, false)) / Energy(v);
      float step = 0;
      for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
      const auto expected =
          std::llround(double(sound->samples.size()) * deviceRate / sound->sampleRate);
      std::printf(" | %5.0f%% %5.1f %7.3f %7.3f %5zu/%lld", 100 * low,
                  art::loudness::Range(v, deviceRate, true), std::fabs(v.back() - v.front()),
                  double(step), frames, expected);
    }
    std::printf("\n");
  }
  return 0;
}
