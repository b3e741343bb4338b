// A picture going up to its texture in pieces: the worker's readying of its pixels, and the
// texture filled a band at a time, against one filled whole.
#include "backend/sdl/part_upload.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using backend::sdl::MadePicture;
using backend::sdl::PartUpload;

// Varied colours, see-through and fully transparent pixels.
art::Image Pattern(int w, int h, bool opaque) {
  art::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>((x * y) & 255);
      p[3] = opaque             ? 255
             : (x + y) % 5 == 0 ? 0
                                : static_cast<std::uint8_t>(128 + ((x * 3 + y) & 127));
    }
  return img;
}

// A software renderer into memory, and what a texture holds read back through it (copied one
// for one without blending) as ARGB8888 words.
class Target {
 public:
  Target(int w, int h)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
  ~Target() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  std::vector<std::uint32_t> Read(SDL_Texture* t) const {
    SDL_SetRenderDrawColor(renderer_, 1, 2, 3, 4);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, t, nullptr, nullptr);
    std::vector<std::uint32_t> out(std::size_t(surface_->w) * surface_->h);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), surface_->w * 4);
    return out;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

std::uint32_t Argb(const std::uint8_t* rgba) {
  return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 |
         rgba[2];
}

TEST(PreparePicture, BleedsTheEdgesAndPutsOpaquePicturesInTheSoftwareRenderersOrder) {
  struct Case {
    const char* what;
    bool opaque, asArgb;
    bool wantArgb;
  };
  for (const Case c : {Case{"see-through, software", false, true, false},
                       Case{"opaque, software", true, true, true},
                       Case{"opaque, accelerated", true, false, false}}) {
    art::Image in = Pattern(9, 6, c.opaque);
    art::Image bled = in;
    backend::sdl::BleedEdges(bled);
    const MadePicture out = backend::sdl::PreparePicture(in, c.asArgb);
    EXPECT_EQ(out.opaque, c.opaque) << c.what;
    EXPECT_EQ(out.argb, c.wantArgb) << c.what;
    ASSERT_EQ(out.image.rgba.size(), bled.rgba.size()) << c.what;
    for (std::size_t i = 0; i < bled.rgba.size(); i += 4) {
      const std::uint8_t* b = &bled.rgba[i];
      const std::uint8_t want[4] = {c.wantArgb ? b[2] : b[0], b[1], c.wantArgb ? b[0] : b[2], b[3]};
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(out.image.rgba[i + k], want[k]) << c.what << " byte " << i + k;
    }
  }
  // A transparent pixel takes its visible neighbours' mean colour, and keeps its alpha.
  art::Image edge;
  edge.width = 3;
  edge.height = 1;
  edge.rgba = {200, 100, 50, 255, 0, 0, 0, 0, 100, 50, 0, 255};
  backend::sdl::BleedEdges(edge);
  EXPECT_EQ((std::vector<std::uint8_t>(edge.rgba.begin() + 4, edge.rgba.begin() + 8)),
            (std::vector<std::uint8_t>{150, 75, 25, 0}));
}

// Filled band by band, the texture holds the rows filled so far, and once done it is the texture
// made whole, to the bit, in either byte order.
TEST(PartUpload, BandByBandTheTextureEndsAsTheOneFilledWhole) {
  constexpr int kW = 37, kH = 50, kBandRows = 7;
  Target target(kW, kH);
  ASSERT_TRUE(target.renderer()) << SDL_GetError();
  for (const bool opaque : {false, true}) {
    const MadePicture made = backend::sdl::PreparePicture(Pattern(kW, kH, opaque), true);
    ASSERT_EQ(made.argb, opaque);
    // The same pixels, made whole.
    SDL_Texture* whole = SDL_CreateTexture(
        target.renderer(), made.argb ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
        SDL_TEXTUREACCESS_STATIC, kW, kH);
    ASSERT_TRUE(whole);
    SDL_UpdateTexture(whole, nullptr, made.image.rgba.data(), kW * 4);
    const std::vector<std::uint32_t> want = target.Read(whole);
    SDL_DestroyTexture(whole);

    PartUpload up("p", made, std::size_t(kW) * 4 * kBandRows);
    EXPECT_EQ(up.NextPieceBytes(), std::size_t(kW) * kH * 4) << "first the texture, all of it";
    ASSERT_TRUE(up.DoPiece(target.renderer()));
    EXPECT_EQ(up.RowsFilled(), 0);
    int pieces = 0;
    while (!up.Done()) {
      const int before = up.RowsFilled();
      const std::size_t bytes = up.NextPieceBytes();
      ASSERT_TRUE(up.DoPiece(target.renderer()));
      ++pieces;
      EXPECT_EQ(bytes, std::size_t(up.RowsFilled() - before) * kW * 4);
      EXPECT_LE(up.RowsFilled() - before, kBandRows);
      const std::vector<std::uint32_t> got = target.Read(up.texture());
      for (int y = 0; y < up.RowsFilled(); ++y)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(got[std::size_t(y) * kW + x], want[std::size_t(y) * kW + x])
              << "row " << y << " of " << up.RowsFilled() << " filled, opaque " << opaque;
      if (!up.Done()) {
        EXPECT_NE((std::vector<std::uint32_t>(got.begin() + up.RowsFilled() * kW, got.end())),
                  (std::vector<std::uint32_t>(want.begin() + up.RowsFilled() * kW, want.end())))
            << "the rows not filled yet are not the picture's";
      }
    }
    EXPECT_EQ(pieces, (kH + kBandRows - 1) / kBandRows);
    EXPECT_EQ(up.NextPieceBytes(), 0u);
    SDL_Texture* t = up.Take();
    ASSERT_TRUE(t);
    EXPECT_EQ(target.Read(t), want) << "opaque " << opaque;
    // The RGBA32 picture read as ARGB words is the picture's own colours.
    if (!opaque) {
      EXPECT_EQ(want[1], Argb(&made.image.rgba[4]));
    }
    SDL_DestroyTexture(t);
  }
}

// The renderer lost its textures (a device reset): the picture goes up again from the start.
TEST(PartUpload, ALostTextureStartsAgain) {
  Target target(8, 8);
  ASSERT_TRUE(target.renderer());
  PartUpload up("p", backend::sdl::PreparePicture(Pattern(8, 8, true), true), 8 * 4 * 3);
  ASSERT_TRUE(up.DoPiece(target.renderer()));
  ASSERT_TRUE(up.DoPiece(target.renderer()));
  EXPECT_EQ(up.RowsFilled(), 3);
  up.Lost();
  EXPECT_FALSE(up.texture());
  EXPECT_EQ(up.NextPieceBytes(), 8u * 8 * 4);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(up.DoPiece(target.renderer()));
  EXPECT_TRUE(up.Done());
  // No pixels, no texture.
  art::Image none;
  PartUpload empty("e", backend::sdl::PreparePicture(none, true));
  EXPECT_FALSE(empty.DoPiece(target.renderer()));
  EXPECT_FALSE(empty.Done());
}

}  // namespace
