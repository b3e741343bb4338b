#pragma once

#include <SDL.h>

#include <cstdint>

namespace backend::sdl {

// A picture of straight (not premultiplied) ARGB8888 pixels blended over a 32-bit surface with
// the arithmetic of SDL's own software blit for an untinted, alpha-blended copy, a few times
// faster than it: `at` is where the picture's top-left lands, `clip` what may be written.
void BlendOver(SDL_Surface* dst, const SDL_Rect& clip, int atX, int atY, const std::uint32_t* src,
               int srcW, int srcH);

// Whether BlendOver gives exactly the pixels SDL's software renderer gives on a surface of this
// format, tried once on every alpha over a spread of colours: a build of SDL that blends another
// way keeps its own blit.
bool BlendsLikeSdl(Uint32 surfaceFormat);

}  // namespace backend::sdl
