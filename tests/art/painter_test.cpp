// Shapes, the painter's anti-aliasing and blending, noise and the ship generator.
#include "art/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "art/library.h"
#include "art/noise.h"
#include "art/shape.h"
#include "art/ship.h"

namespace {

using art::Canvas;
using art::Color;
using art::Shape;
using art::Vec2;

// Positions count from pixel corners, so pixel (x, y) is sampled around (x + 0.5, y + 0.5) and the
// circle's middle (32, 32) is where four pixels meet.
TEST(ArtPainter, CircleIsSolidInsideEmptyOutsideAndAntiAliased) {
  Canvas c(64, 64);
  const float r = 20;
  c.Fill(art::Circle({32, 32}, r), art::kWhite);
  EXPECT_FLOAT_EQ(c.At(32, 32).a, 1);
  EXPECT_FLOAT_EQ(c.At(32, 20).a, 1);
  EXPECT_FLOAT_EQ(c.At(1, 1).a, 0);
  EXPECT_FLOAT_EQ(c.At(32, 55).a, 0);
  int partial = 0;
  double area = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float a = c.At(x, y).a;
      // The comparison adds 0 or 1. The margins of 0.02 keep nearly empty and nearly full pixels
      // out of the count of soft ones.
      partial += a > 0.02f && a < 0.98f;
      area += a;
    }
  // A ring of soft pixels around the edge, and the coverage adds up to the true area.
  EXPECT_GT(partial, int(2 * art::kPi * r * 0.5f));
  // The edge is 2 * pi * 20, about 125.7 pixels long, so the count must lie between 62 and 201.
  // Fewer would mean a hard edge, more a blurred one.
  EXPECT_LT(partial, int(2 * art::kPi * r * 1.6f));
  // The true area is about 1256.6, which leaves about 12.6 pixels of error either way.
  EXPECT_NEAR(area, art::kPi * r * r, art::kPi * r * r * 0.01);
  // The colour of a partial pixel is still white (straight alpha).
  const Color edge = c.At(51, 36);  // its centre is 20.01 from the middle: about half covered
  EXPECT_GT(edge.a, 0.05f);
  EXPECT_LT(edge.a, 0.95f);
  // Premultiplied storage showing through would give a red near the alpha, about a half, instead
  // of 1.
  EXPECT_NEAR(edge.r, 1, 1e-4);
}

TEST(ArtPainter, ShapesAreInsideWhereExpected) {
  // `in` must get a negative distance and `out` a positive one. The points are chosen to tell
  // similar shapes apart: (11.5, 0) is in the capsule, whose round end reaches x = 12, but outside
  // the line, which stops flat at x = 10. For the concave polygon (5, 8) sits in the notch above
  // the vertex (5, 3), where a convex hull would wrongly include it.
  struct Case {
    const char* name;
    Shape shape;
    Vec2 in, out;
  };
  const Case cases[] = {
      {"circle", art::Circle({10, 10}, 5), {10, 10}, {16, 10}},
      {"ellipse", art::Ellipse({10, 10}, 8, 3), {16, 10}, {10, 14}},
      {"ring", art::Ring({10, 10}, 6, 2), {16, 10}, {10, 10}},
      {"round rect", art::RoundRect({0, 0, 20, 10}, 4), {10, 5}, {0.3f, 0.3f}},
      {"polygon", art::Polygon({{0, 0}, {10, 0}, {0, 10}}), {2, 2}, {8, 8}},
      {"concave", art::Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}), {8, 6}, {5, 8}},
      {"capsule", art::Capsule({0, 0}, {10, 0}, 4), {11.5f, 0}, {5, 3}},
      {"line", art::Line({0, 0}, {10, 0}, 4), {5, 1.5f}, {11.5f, 0}},
      {"star",
       art::Star({10, 10}, 5, 8, 3),
       {10, 3},
       {10 + 6 * std::sin(art::kPi / 5), 10 - 6 * std::cos(art::kPi / 5)}},
      {"taper", art::Taper({0, 0}, {0, 20}, 4, 1), {3, 2}, {3, 19}},
      {"union", art::Circle({0, 0}, 2) | art::Circle({10, 0}, 2), {10, 1}, {5, 0}},
      {"minus", art::Circle({0, 0}, 5) - art::Circle({0, 0}, 2), {3.5f, 0}, {0, 0}},
      {"mirrored", art::Circle({2, 0}, 1).MirroredX(5), {8, 0}, {2, 0}},
      {"baked", art::Polygon({{0, 0}, {10, 0}, {0, 10}}).Baked(), {2, 2}, {8, 8}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_LT(k.shape.DistanceAt(k.in), 0);
    EXPECT_GT(k.shape.DistanceAt(k.out), 0);
    EXPECT_TRUE(k.shape.Bounds().Expanded(0.01f).x0 <= k.in.x);
  }
  // True distances where they are easy to know.
  EXPECT_NEAR(art::Circle({0, 0}, 5).DistanceAt({8, 0}), 3, 1e-5);
  // The nearest sides, y = 0 and y = 10, are both 5 away, and inside the sign is negative.
  EXPECT_NEAR(art::RoundRect({0, 0, 20, 10}, 0).DistanceAt({10, 5}), -5, 1e-5);
  EXPECT_NEAR(art::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).DistanceAt({5, 13}), 3, 1e-5);
  // The point is 2 beyond the short half axis of 3. The wider tolerance leaves room for an
  // approximate ellipse distance.
  EXPECT_NEAR(art::Ellipse({0, 0}, 8, 3).DistanceAt({0, 5}), 2, 0.05);
}

TEST(ArtPainter, GradientsReachTheirStopsAndBlendsComposite) {
  Canvas c(100, 1);
  c.FillAll(art::Paint::Linear({0, 0}, {100, 0}, art::kBlack, art::kWhite));
  // A gradient is evaluated at the pixel's centre, so the ends are not pure black and white: pixel
  // 0 is at 0.5 / 100 = 0.005 and pixel 99 at 0.995.
  EXPECT_NEAR(c.At(0, 0).r, 0.005f, 0.01f);
  EXPECT_NEAR(c.At(50, 0).r, 0.505f, 0.01f);
  EXPECT_NEAR(c.At(99, 0).r, 0.995f, 0.01f);

  Canvas o(1, 1, Color{0, 0, 1, 1});
  o.Fill(art::Box({0, 0, 1, 1}), Color{1, 0, 0, 0.5f});  // source-over
  // Half-covering red over opaque blue keeps 1 - 0.5 of the blue, and alpha is 0.5 + 1 * 0.5 = 1.
  EXPECT_NEAR(o.At(0, 0).r, 0.5f, 1e-5);
  EXPECT_NEAR(o.At(0, 0).b, 0.5f, 1e-5);
  EXPECT_NEAR(o.At(0, 0).a, 1, 1e-5);

  Canvas g(64, 64);
  g.Glow(art::Circle({32, 32}, 4), art::kWhite, 16);
  EXPECT_FLOAT_EQ(g.At(32, 32).a, 1);
  // The glow of 16 starts at the circle's edge, 4 from the middle, and so ends at 20. These pixel
  // centres are about 7.5 and 15.5 out, and the one at 32 + 21 is about 21.5 out, past the end.
  const float near = g.At(32 + 7, 32).a, far = g.At(32 + 15, 32).a;
  EXPECT_GT(near, far);  // soft falloff
  EXPECT_GT(far, 0);
  EXPECT_FLOAT_EQ(g.At(32 + 21, 32).a, 0);
}

TEST(ArtPainter, ImagesRoundTrip) {
  Canvas c(8, 4);
  c.Fill(art::Box({0, 0, 4, 4}), Color{1, 0.5f, 0, 1});
  const art::Image im = c.ToImage();
  ASSERT_EQ(im.rgba.size(), 8u * 4u * 4u);
  EXPECT_EQ(im.rgba[0], 255);
  // 0.5 * 255 is 127.5, which rounds up to 128. Read back that is about 0.502, hence the tolerance
  // of 0.01 at the end.
  EXPECT_EQ(im.rgba[1], 128);
  EXPECT_EQ(im.rgba[3], 255);
  EXPECT_EQ(im.rgba[5 * 4 + 3], 0);  // pixel (5, 0): outside the box
  const Canvas back = Canvas::FromImage(im);
  EXPECT_NEAR(back.At(1, 1).g, 0.5f, 0.01f);
}

// Paintings that use every local operation of the canvas, with shapes across band edges and
// beyond the picture, for the band test below.
void PaintSampler(Canvas& c) {
  // A band reports the whole picture's size, so these coordinates come out the same for each band.
  // Sizing anything by the band's own rows would break the comparison.
  const float w = float(c.Width()), h = float(c.Height());
  // The colour depends on x and y alone, so it does not matter which rows are computed, or in what
  // order.
  art::GenerateParallel(c, [&](int x, int y) {
    return Color{float(x) / w, float(y) / h, 0.5f + 0.5f * std::sin(float(x * y) * 0.01f), 0.9f};
  });
  c.Fill(art::Circle({w * 0.4f, h * 0.3f}, 17.3f), Color{1, 0.2f, 0.1f, 0.8f});
  c.Fill(art::Polygon({{3, 5}, {w - 4, h * 0.45f}, {w * 0.2f, h - 2}}),
         art::Paint::Linear({0, 0}, {w, h}, art::kWhite, Color{0, 0, 1, 0.4f}), art::Blend::Screen);
  c.Glow(art::Circle({w * 0.7f, h * 0.6f}, 4), Color{0.3f, 1, 0.6f, 0.7f}, 19);
  c.Glow(art::Ring({w * 0.5f, h * 0.5f}, 22, 3), Color{1, 1, 0.5f, 0.5f}, 9, art::Blend::Over,
         false);
  const Shape blob = art::Circle({w * 0.3f, h * 0.7f}, 14)
                         .SmoothUnion(art::Capsule({w * 0.3f, h * 0.5f}, {w * 0.8f, h}, 9), 6);
  c.Fill(blob.Grown(3), Color{0.1f, 0.1f, 0.1f, 1});  // an inexact shape: corrected per pixel
  c.Fill(blob, art::Paint::Radial({w * 0.3f, h * 0.7f}, 30, art::kWhite, Color{0.2f, 0.4f, 1, 1}));
  c.Bevel(blob, 5, {0, -1}, Color{1, 1, 1, 0.6f}, Color{0, 0, 0, 0.4f});
  c.InnerShade(blob, 7, Color{0, 0, 0.3f, 0.5f});
  // Starts left of the picture and runs past its bottom, so parts of the outline have no pixels to
  // land on.
  c.Stroke(art::RoundRect({-10, h * 0.2f, w * 0.6f, h + 12}, 9), 3, Color{1, 0.8f, 0, 1},
           art::Blend::Add, 0.7f);
  c.Fill(art::Star({w * 0.6f, h * 0.25f}, 5, 15, 6, 0.3f), art::kBlack, art::Blend::Erase, 0.6f);
  c.Fill(art::Box({0, h * 0.8f, w, h}), Color{0.5f, 0.5f, 0.9f, 1}, art::Blend::Multiply);
  c.FillAll(art::Paint::Radial({w, 0}, w, Color{1, 0, 1, 0.2f}, Color{0, 0, 0, 0}),
            art::Blend::Atop);
  // The sprite is a whole canvas of its own, made afresh on each call and independent of c, so
  // each band pastes the same pixels.
  Canvas sprite(23, 31, Color{0.9f, 0.4f, 0.2f, 0.6f});
  sprite.Fill(art::Circle({11, 15}, 8), art::kWhite);
  c.Draw(sprite, {w * 0.5f, h * 0.4f}, art::Blend::Add);
  c.DrawTransformed(sprite,
                    art::Affine::Translate({w * 0.5f, h * 0.55f}) * art::Affine::Rotate(0.6f) *
                        art::Affine::Scale(1.7f, 2.3f),
                    art::Blend::Over, 0.8f);
  c.Plot(5, int(h) / 2, Color{0, 1, 0, 1}, art::Blend::Add);
  // The last pixel of the last row belongs to one band; in the others this write must be dropped.
  c.Set(int(w) - 1, int(h) - 1, Color{1, 0, 0, 0.5f});
  // Comes last because it swaps red and blue in what the earlier steps left in the six leftmost
  // columns.
  c.Apply([](Vec2 p, Color k) { return p.x < 6 ? Color{k.b, k.g, k.r, k.a} : k; });
}

// A big picture may be painted a band of rows at a time, holding one band of floats: whatever
// the band, each byte is the one the whole canvas gives.
TEST(ArtPainter, PaintingInBandsGivesTheWholeCanvasPicture) {
  const int w = 71, h = 97;
  // A dither pattern that restarted with each band could change bytes, so both settings are
  // compared.
  for (bool dither : {false, true}) {
    Canvas whole(w, h);
    PaintSampler(whole);
    const art::Image want = whole.ToImage(dither);
    // Heights that do not divide 97 leave a short last band: 8 gives twelve full bands and one
    // row, 96 also leaves one row. 97 is exactly one band, and 500 is more than the picture has.
    for (int rows : {1, 5, 8, 13, 64, 96, 97, 500}) {
      SCOPED_TRACE(testing::Message() << "bands of " << rows << (dither ? ", dithered" : ""));
      const art::Image got = art::PaintInBands(w, h, PaintSampler, dither, rows);
      ASSERT_EQ(got.width, w);
      ASSERT_EQ(got.height, h);
      ASSERT_EQ(got.rgba.size(), want.rgba.size());
      // `first` is set at the first mismatch alone, when `differ` is still 0. Its byte index turns
      // into a position: byte 1000 is pixel 250, at column 37 of row 3.
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < want.rgba.size(); ++i)
        if (got.rgba[i] != want.rgba[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % w << "," << first / 4 / w;
    }
  }
  // A band reads and writes its own rows only, in the picture's coordinates.
  Canvas band = Canvas::Band(10, 40, 16, 24, Color{0, 0, 1, 1});
  // The band holds rows 16 to 23 of a picture 40 high. Height() is the picture's, while ToImage()
  // returns just the 8 rows held.
  EXPECT_EQ(band.Height(), 40);
  EXPECT_EQ(band.At(3, 16).b, 1);
  EXPECT_EQ(band.At(3, 15).a, 0) << "above the band";
  EXPECT_EQ(band.At(3, 24).a, 0) << "below the band";
  band.Set(3, 30, art::kWhite);
  EXPECT_EQ(band.At(3, 30).a, 0);
  EXPECT_EQ(band.ToImage().height, 8);
}

// Painting in bands holds a band of floats at a time; a whole canvas holds four floats a byte.
// The big pictures are painted so, and those a new screen asks for while the last one's are
// still held: a shop page's ships, the menu's play plate.
TEST(ArtPainter, BigPicturesArePaintedWithoutAWholeCanvasOfFloats) {
  struct Case {
    const char* name;
    double atMost;  // canvas bytes at the peak, per byte of the picture made
  };
  const Case cases[] = {{"starfield", 0.5},          {"help_page_move", 1.0},
                        {"help_page_shoot", 1.0},    {"help_page_powerups", 1.0},
                        {"Third Eye BB", 1.0},       {"Cometer PB underside", 1.0},
                        {"ranked_button_open", 1.6}, {"ranked_button_locked", 1.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What a page pastes from the library is made first, with canvases of its own.
    for (const char* part :
         {"ship_default", "asteroid", "zubor", "enemy", "explosion", "spark", "bar", "projectile",
          "powerup_rocket", "powerup_shield", "powerup_shockwave", "trail", "rocket", "shield"})
      art::FindPicture(part);
    const size_t before = art::CanvasBytes();
    art::ResetCanvasPeak();
    const std::optional<art::Image> im = art::MakePicture(c.name);
    ASSERT_TRUE(im);
    const double peak = double(art::CanvasPeakBytes() - before);
    EXPECT_LE(peak, c.atMost * double(im->rgba.size()))
        << peak / double(1 << 20) << " MiB of floats for a picture of "
        << double(im->rgba.size()) / double(1 << 20) << " MiB";
    EXPECT_EQ(art::CanvasBytes(), before) << "every canvas is released";
  }
}

TEST(ArtNoise, IsDeterministicBoundedAndTiles) {
  for (int i = 0; i < 50; ++i) {
    // The steps fall mostly between whole coordinates and run to x = 18.13, y = 44.59, across
    // several periods.
    const float x = float(i) * 0.37f, y = float(i) * 0.91f;
    const float v = art::Fbm(x, y, 5, 4, 0.5f, 4);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
    EXPECT_EQ(v, art::Fbm(x, y, 5, 4, 0.5f, 4));
    EXPECT_NEAR(v, art::Fbm(x + 4, y - 8, 5, 4, 0.5f, 4), 1e-4);  // period 4
    // Different periods, 3 across and 5 down, would expose swapped axes. The tolerance covers
    // rounding in the shifted coordinates.
    EXPECT_NEAR(art::ValueNoise(x, y, 9, 3, 5), art::ValueNoise(x + 3, y + 5, 9, 3, 5), 1e-4);
  }
  art::Rng a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}

// Every design the generator can pick fits inside its sprite, points up and is symmetric.
TEST(ArtShip, DesignsFitPointUpAndAreSymmetric) {
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(seed);
    // Seed 0 stands for the default ship, so it is held to the same rules as the random ones.
    const art::ShipDesign d = seed == 0 ? art::DefaultShip() : art::RandomShip(seed);
    const int n = 96;
    const art::Image im = art::MakeShip(d, n);
    auto alpha = [&](int x, int y) { return im.rgba[(size_t(y) * n + size_t(x)) * 4 + 3]; };
    // Rows are visited downwards: `top` keeps the first solid row, `bottomOfBody` is overwritten
    // until the last. Alpha above 200 counts as solid, which leaves out faint pixels.
    int top = -1, bottomOfBody = -1;
    long asym = 0, total = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        if (x == 0 || y == 0 || x == n - 1 || y == n - 1) {
          ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
        }
        if (alpha(x, y) > 200 && top < 0) top = y;
        if (alpha(x, y) > 200) bottomOfBody = y;
        // Column x is paired with 95 - x, so each difference is counted twice: a pair that differs
        // by 10 adds 20.
        asym += std::abs(int(alpha(x, y)) - int(alpha(n - 1 - x, y)));
        total += alpha(x, y);
      }
    // Without this, a ship with no solid pixel would leave `top` at -1 and pass the check below.
    ASSERT_GE(top, 0);
    EXPECT_LT(top, n / 4) << "the nose reaches the top quarter";
    EXPECT_GT(bottomOfBody, n / 2);
    EXPECT_LT(double(asym), 0.03 * double(total));
  }
}

}  // namespace
