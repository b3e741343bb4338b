#include "backend/sdl/pixel_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace backend_test {
namespace {

using backend::sdl::BlendOver;
using backend::sdl::BlendsLikeSdl;

// On x86-64 SDL blends an untinted copy four bytes at a time with shifts, as BlendOver does: the
// same pixels for every alpha over every colour, on the window's formats.
TEST(PixelBlend, GivesSdlsOwnPixelsOnTheWindowsFormats) {
#if defined(__x86_64__)
  EXPECT_TRUE(BlendsLikeSdl(SDL_PIXELFORMAT_RGB888));
  EXPECT_TRUE(BlendsLikeSdl(SDL_PIXELFORMAT_ARGB8888));
#endif
  EXPECT_FALSE(BlendsLikeSdl(SDL_PIXELFORMAT_ABGR8888)) << "other channel orders keep SDL's blit";
}

// The picture lands at its place, cut by the clip and the surface, and leaves all else alone.
TEST(PixelBlend, WritesOnlyWhereThePictureMeetsTheClip) {
  struct Case {
    int atX, atY;
    SDL_Rect clip;
    SDL_Rect written;
  };
  const Case cases[] = {
      {2, 3, {0, 0, 16, 16}, {2, 3, 5, 4}},      // wholly inside
      {-3, -2, {0, 0, 16, 16}, {0, 0, 2, 2}},    // past the top-left corner
      {13, 14, {0, 0, 16, 16}, {13, 14, 3, 2}},  // past the surface's bottom-right
      {2, 3, {4, 0, 2, 16}, {4, 3, 2, 4}},       // a clip narrower than the picture
      {2, 3, {10, 10, 4, 4}, {0, 0, 0, 0}},      // a clip it does not meet
  };
  const std::uint32_t under = 0xFF204060u, opaque = 0xFFA0B0C0u;
  const std::vector<std::uint32_t> picture(5 * 4, opaque);
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(s);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < 16 * 16; ++i) px[i] = under;
    BlendOver(s, c.clip, c.atX, c.atY, picture.data(), 5, 4);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool in = x >= c.written.x && x < c.written.x + c.written.w && y >= c.written.y &&
                        y < c.written.y + c.written.h;
        wrong += px[y * 16 + x] != (in ? opaque : under);
      }
    EXPECT_EQ(wrong, 0) << "at " << c.atX << "," << c.atY;
    SDL_FreeSurface(s);
  }
}

// Half alpha over a surface: white over white is what SDL's shifts give (253, not 255), a
// transparent pixel leaves the surface alone, an opaque one replaces it; the same one at a time
// (the last pixels of a row) as four at once.
TEST(PixelBlend, AlphaZeroKeepsFullAlphaReplacesAndHalfBlends) {
  const std::vector<std::uint32_t> row = {0x80FFFFFFu, 0x00123456u, 0xFF654321u, 0x80000000u,
                                          0x80FFFFFFu, 0x00123456u, 0xFF654321u};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  for (int i = 0; i < 7; ++i) px[i] = 0xFFFFFFFFu;
  BlendOver(s, SDL_Rect{0, 0, 7, 1}, 0, 0, row.data(), 7, 1);
  const std::uint32_t want[] = {0xFDFDFDFDu, 0xFFFFFFFFu, 0xFF654321u, 0xFD7E7E7Eu,
                                0xFDFDFDFDu, 0xFFFFFFFFu, 0xFF654321u};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(px[i], want[i]) << "pixel " << i;
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace backend_test
