#include "backend/sdl/clip_convert.h"

#include <algorithm>

namespace backend::sdl {

std::vector<std::uint8_t> ConvertClip(const std::vector<float>& samples, int fromRate,
                                      SDL_AudioFormat format, int channels, int toRate) {
  std::vector<std::uint8_t> pcm;
  if (samples.empty() || fromRate <= 0 || toRate <= 0 || channels <= 0) return pcm;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, 1, fromRate, format, static_cast<Uint8>(channels), toRate);
  if (!stream) return pcm;
  const int inBytes = static_cast<int>(samples.size() * sizeof(float));
  if (SDL_AudioStreamPut(stream, samples.data(), inBytes) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size()));
    pcm.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  return pcm;
}

}  // namespace backend::sdl
