#include "backend/sdl/clip_convert.h"

#include <algorithm>
#include <cmath>

namespace backend::sdl {

std::vector<std::uint8_t> ConvertClip(const std::vector<float>& samples, int fromRate,
                                      SDL_AudioFormat format, int channels, int toRate) {
  std::vector<std::uint8_t> pcm;
  if (samples.empty() || fromRate <= 0 || toRate <= 0 || channels <= 0) return pcm;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, 1, fromRate, format, static_cast<Uint8>(channels), toRate);
  if (!stream) return pcm;
  // SDL's resampler keeps back the last few hundred frames even when flushed. Feeding the
  // clip's own beginning after its end lets those frames out, and a loop's seam then sees
  // what really follows it; the extra is cut off again below.
  std::vector<float> in = samples;
  if (fromRate != toRate) {
    constexpr std::size_t kLead = 4096;
    for (std::size_t i = 0; i < kLead; ++i) in.push_back(samples[i % samples.size()]);
  }
  const int inBytes = static_cast<int>(in.size() * sizeof(float));
  if (SDL_AudioStreamPut(stream, in.data(), inBytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size()));
    pcm.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  const std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(format) / 8) * std::size_t(channels);
  const auto frames = static_cast<std::size_t>(
      std::llround(double(samples.size()) * double(toRate) / double(fromRate)));
  if (pcm.size() >= frames * frameBytes) pcm.resize(frames * frameBytes);
  return pcm;
}

}  // namespace backend::sdl
