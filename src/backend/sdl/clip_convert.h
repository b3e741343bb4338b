#pragma once
// A mono float clip in the audio device's format. Internal to the SDL backend.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace backend::sdl {

// Interleaved samples of `format` on `channels` at `toRate` (every channel the same); empty
// when SDL cannot convert.
std::vector<std::uint8_t> ConvertClip(const std::vector<float>& samples, int fromRate,
                                      SDL_AudioFormat format, int channels, int toRate);

}  // namespace backend::sdl
