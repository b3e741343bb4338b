// Shapes, the painter's anti-aliasing and blending, noise and the ship generator.
#include "art/painter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "art/noise.h"
#include "art/shape.h"
#include "art/ship.h"

namespace {

using art::Canvas;
using art::Color;
using art::Shape;
using art::Vec2;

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
      partial += a > 0.02f && a < 0.98f;
      area += a;
    }
  // A ring of soft pixels around the edge, and the coverage adds up to the true area.
  EXPECT_GT(partial, int(2 * art::kPi * r * 0.5f));
  EXPECT_LT(partial, int(2 * art::kPi * r * 1.6f));
  EXPECT_NEAR(area, art::kPi * r * r, art::kPi * r * r * 0.01);
  // The colour of a partial pixel is still white (straight alpha).
  const Color edge = c.At(51, 36);  // its centre is 20.01 from the middle: about half covered
  EXPECT_GT(edge.a, 0.05f);
  EXPECT_LT(edge.a, 0.95f);
  EXPECT_NEAR(edge.r, 1, 1e-4);
}

TEST(ArtPainter, ShapesAreInsideWhereExpected) {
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
  EXPECT_NEAR(art::RoundRect({0, 0, 20, 10}, 0).DistanceAt({10, 5}), -5, 1e-5);
  EXPECT_NEAR(art::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).DistanceAt({5, 13}), 3, 1e-5);
  EXPECT_NEAR(art::Ellipse({0, 0}, 8, 3).DistanceAt({0, 5}), 2, 0.05);
}

TEST(ArtPainter, GradientsReachTheirStopsAndBlendsComposite) {
  Canvas c(100, 1);
  c.FillAll(art::Paint::Linear({0, 0}, {100, 0}, art::kBlack, art::kWhite));
  EXPECT_NEAR(c.At(0, 0).r, 0.005f, 0.01f);
  EXPECT_NEAR(c.At(50, 0).r, 0.505f, 0.01f);
  EXPECT_NEAR(c.At(99, 0).r, 0.995f, 0.01f);

  Canvas o(1, 1, Color{0, 0, 1, 1});
  o.Fill(art::Box({0, 0, 1, 1}), Color{1, 0, 0, 0.5f});  // source-over
  EXPECT_NEAR(o.At(0, 0).r, 0.5f, 1e-5);
  EXPECT_NEAR(o.At(0, 0).b, 0.5f, 1e-5);
  EXPECT_NEAR(o.At(0, 0).a, 1, 1e-5);

  Canvas g(64, 64);
  g.Glow(art::Circle({32, 32}, 4), art::kWhite, 16);
  EXPECT_FLOAT_EQ(g.At(32, 32).a, 1);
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
  EXPECT_EQ(im.rgba[1], 128);
  EXPECT_EQ(im.rgba[3], 255);
  EXPECT_EQ(im.rgba[5 * 4 + 3], 0);  // pixel (5, 0): outside the box
  const Canvas back = Canvas::FromImage(im);
  EXPECT_NEAR(back.At(1, 1).g, 0.5f, 0.01f);
}

TEST(ArtNoise, IsDeterministicBoundedAndTiles) {
  for (int i = 0; i < 50; ++i) {
    const float x = float(i) * 0.37f, y = float(i) * 0.91f;
    const float v = art::Fbm(x, y, 5, 4, 0.5f, 4);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
    EXPECT_EQ(v, art::Fbm(x, y, 5, 4, 0.5f, 4));
    EXPECT_NEAR(v, art::Fbm(x + 4, y - 8, 5, 4, 0.5f, 4), 1e-4);  // period 4
    EXPECT_NEAR(art::ValueNoise(x, y, 9, 3, 5), art::ValueNoise(x + 3, y + 5, 9, 3, 5), 1e-4);
  }
  art::Rng a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}

// Every design the generator can pick fits inside its sprite, points up and is symmetric.
TEST(ArtShip, DesignsFitPointUpAndAreSymmetric) {
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(seed);
    const art::ShipDesign d = seed == 0 ? art::DefaultShip() : art::RandomShip(seed);
    const int n = 96;
    const art::Image im = art::MakeShip(d, n);
    auto alpha = [&](int x, int y) { return im.rgba[(size_t(y) * n + size_t(x)) * 4 + 3]; };
    int top = -1, bottomOfBody = -1;
    long asym = 0, total = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        if (x == 0 || y == 0 || x == n - 1 || y == n - 1) {
          ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
        }
        if (alpha(x, y) > 200 && top < 0) top = y;
        if (alpha(x, y) > 200) bottomOfBody = y;
        asym += std::abs(int(alpha(x, y)) - int(alpha(n - 1 - x, y)));
        total += alpha(x, y);
      }
    ASSERT_GE(top, 0);
    EXPECT_LT(top, n / 4) << "the nose reaches the top quarter";
    EXPECT_GT(bottomOfBody, n / 2);
    EXPECT_LT(double(asym), 0.03 * double(total));
  }
}

}  // namespace
