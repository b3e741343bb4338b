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

// A mask of one alpha byte a pixel, as a text's, in the colour r g b a blended over an RGB888
// surface as SDL blends a white picture of that alpha with that colour and alpha modulation.
void BlendMaskOver(SDL_Surface* dst, const SDL_Rect& clip, int atX, int atY,
                   const std::uint8_t* mask, int maskW, int maskH, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a);

// Whether BlendMaskOver gives exactly SDL's pixels on a surface of this format (as BlendsLikeSdl).
bool MaskBlendsLikeSdl(Uint32 surfaceFormat);

}  // namespace backend::sdl
