// The program's icon at every size the desktop is given: the right size, a tile with clear
// corners, and down to the smallest a light ship before a dark sky with the planet behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "art/builtin.h"

namespace {

struct Px {
  float r, g, b, a;
  float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

Px At(const art::Image& img, int x, int y) {
  const std::uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// The brightest opaque pixel and the mean of them in a box given in fractions of the side.
struct Range {
  float brightest = 0, mean = 0;
};
Range LumaIn(const art::Image& img, float x0, float y0, float x1, float y1) {
  Range r;
  int n = 0;
  for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
    for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x) {
      const Px p = At(img, x, y);
      if (p.a < 0.9f) continue;
      r.brightest = std::max(r.brightest, p.Luma());
      r.mean += p.Luma();
      ++n;
    }
  if (n) r.mean /= float(n);
  return r;
}

TEST(AppIcon, EverySizeIsASquareTileOfThatSize) {
  ASSERT_FALSE(art::AppIconSizes().empty());
  EXPECT_EQ(art::AppIconSizes().front(), 16);
  EXPECT_EQ(art::AppIconSizes().back(), 512);
  for (const int size : art::AppIconSizes()) {
    SCOPED_TRACE(size);
    const art::Image icon = art::MakeAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), size_t(size) * size_t(size) * 4);
    // Rounded corners show the panel behind; the middle is covered.
    EXPECT_LT(At(icon, 0, 0).a, 0.5f);
    EXPECT_LT(At(icon, size - 1, size - 1).a, 0.5f);
    EXPECT_EQ(At(icon, size / 2, size / 2).a, 1.f);
  }
}

TEST(AppIcon, TheShipAndThePlanetShowDownToSixteenPixels) {
  for (const int size : {16, 22, 24, 32, 48, 512}) {
    SCOPED_TRACE(size);
    const art::Image icon = art::MakeAppIcon(size);
    // The ship's pale hull runs down the middle; the sky beside it, lower left, is dark.
    const Range hull = LumaIn(icon, 0.5f, 0.35f, 0.65f, 0.7f);
    const Range sky = LumaIn(icon, 0.12f, 0.75f, 0.3f, 0.9f);
    EXPECT_GT(hull.brightest, 0.7f);
    EXPECT_LT(sky.mean, 0.2f);
    EXPECT_GT(hull.brightest - sky.mean, 0.5f) << "the ship must not melt into the sky";
    // The planet, upper left, is a blue that is lighter than the sky.
    int planet = 0;
    for (int y = int(0.15f * size); y < int(0.45f * size); ++y)
      for (int x = int(0.15f * size); x < int(0.45f * size); ++x) {
        const Px p = At(icon, x, y);
        planet += p.b > p.r + 0.15f && p.Luma() > sky.mean + 0.1f;
      }
    EXPECT_GT(planet, size * size / 40) << "a tenth of the box";
  }
}

}  // namespace
