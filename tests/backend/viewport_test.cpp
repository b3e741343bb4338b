/*
 * Checks the arithmetic that fits a portrait picture into a window and turns its textured
 * triangles into pieces that never sample outside the picture. FitPortrait picks the band in
 * output pixels, and WindowPointToView then maps window points through that band. For drawing,
 * AppendWrapped cuts triangles where uv leaves 0..1, while AsPlainQuad picks out the simple quads
 * that TileCopies turns into rectangle copies. The tests call these functions directly on tables
 * of numbers, so no window is opened and no state passes between tests.
 */
#include "backend/sdl/viewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace backend::sdl {
namespace {

TEST(FitPortrait, BandOnlyWhenWiderThanNineBySixteen) {
  struct Case {
    int w, h;
    ViewRect want;
  };
  // The width is rounded to the nearest pixel and the left bar down: 1080 * 9 / 16 = 607.5 gives
  // 608, with a bar of (1920 - 608) / 2 = 656, and at 540x500 the bar of 129.5 becomes 129.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},       // exactly 9:16
      {400, 960, {0, 0, 400, 960}},       // narrower: the whole window
      {540, 500, {129, 0, 281, 500}},     // 500 * 9 / 16 = 281.25
      {1920, 1080, {656, 0, 608, 1080}},  // landscape screen, full screen
      {1080, 1920, {0, 0, 1080, 1920}},   // HiDPI portrait
      {541, 960, {0, 0, 540, 960}},       // one pixel too wide: bars of 0 and 1
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const ViewRect v = FitPortrait(c.w, c.h);
    EXPECT_EQ(v, c.want) << c.w << "x" << c.h << " gave " << v.x << "," << v.y << " " << v.w << "x"
                         << v.h;
    // The band is centred: the bars differ by at most one pixel.
    EXPECT_LE(std::abs((c.w - v.x - v.w) - v.x), 1) << c.w << "x" << c.h;
  }
}

TEST(WindowPointToView, ScalesToPixelsAndFlipsY) {
  struct Case {
    const char* what;
    float x, y;
    int winW, winH, outW, outH;
    float wantX, wantY;
  };
  const Case cases[] = {
      {"top-left corner", 0, 0, 540, 960, 540, 960, 0, 960},
      {"bottom-left", 0, 960, 540, 960, 540, 960, 0, 0},
      {"inside", 100, 900, 540, 960, 540, 960, 100, 60},
      {"HiDPI doubles", 100, 900, 540, 960, 1080, 1920, 200, 120},
      {"HiDPI 1.5", 10, 0, 540, 960, 810, 1440, 15, 1440},
      {"side bar offset", 430, 900, 1200, 960, 1200, 960, 100, 60},  // band starts at x 330
      {"left of the band is negative", 300, 480, 1200, 960, 1200, 960, -30, 480},
      {"HiDPI with bars", 215, 450, 600, 480, 1200, 960, 100, 60},
  };
  for (const auto& c : cases) {
    // The band is in output pixels, so a point is scaled before the band's offset comes off. In
    // "HiDPI with bars" x 215 doubles to 430, less 330 is 100; y 450 doubles to 900, and 960 - 900
    // = 60.
    const ViewRect view = FitPortrait(c.outW, c.outH);
    const engine::Vec2 p = WindowPointToView(c.x, c.y, c.winW, c.winH, c.outW, c.outH, view);
    EXPECT_FLOAT_EQ(p.x, c.wantX) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.wantY) << c.what;
  }
}

// ---- uv wrapping ----

engine::Vertex V(float x, float y, float u, float v) {
  return {{x, y}, engine::Color::White(), {u, v}};
}

float Area(const engine::Vertex* t) {
  return 0.5f * std::abs((t[1].position.x - t[0].position.x) * (t[2].position.y - t[0].position.y) -
                         (t[2].position.x - t[0].position.x) * (t[1].position.y - t[0].position.y));
}

// Where a point of the wrapped output samples the picture, for a triangle whose uv is affine in
// position: the source uv at that point, wrapped into 0..1.
struct AffineUv {
  float au, bu, cu, av, bv, cv;  // u = au*x + bu*y + cu
  engine::Vec2 At(engine::Vec2 p) const {
    const float u = au * p.x + bu * p.y + cu, v = av * p.x + bv * p.y + cv;
    // floor, unlike truncation, also wraps negatives: -0.25 gives 0.75. An exact 1 becomes 0, so
    // this is compared at piece centres and not at corners, where 1 is a valid answer.
    return {u - std::floor(u), v - std::floor(v)};
  }
};

TEST(AppendWrapped, PiecesCoverTheTriangleAndSampleTheRepeatedPicture) {
  struct Case {
    const char* what;
    float u0, v0, u1, v1;  // uv at the quad's top-left and bottom-right; quad 0..100 x 0..100
    // A lower bound, so the way a cut piece is split into triangles stays free: a cut at x = 50
    // leaves a triangle and a four-sided piece, three triangles for each half of the quad, where 4
    // in all is asked.
    int minPieces;         // triangles out for the quad's two triangles
  };
  const Case cases[] = {
      {"inside stays as it is", 0, 0, 1, 1, 2},
      {"whole cell shifted", 2, -1, 3, 0, 2},
      {"crosses u = 1", 0.5f, 0, 1.5f, 1, 4},
      {"crosses u = 0 from below", -0.25f, 0, 0.75f, 1, 4},
      {"crosses both", 0.5f, 0.5f, 1.5f, 1.5f, 8},
      {"two repeats", 0, 0, 2, 1, 4},
      {"flipped crossing", 1.5f, 0, 0.5f, 1, 4},
  };
  for (const auto& c : cases) {
    const engine::Vertex quad[6] = {V(0, 0, c.u0, c.v0),     V(100, 0, c.u1, c.v0),
                                    V(100, 100, c.u1, c.v1), V(0, 0, c.u0, c.v0),
                                    V(100, 100, c.u1, c.v1), V(0, 100, c.u0, c.v1)};
    std::vector<engine::Vertex> out;
    AppendWrapped(quad, out);
    AppendWrapped(quad + 3, out);
    ASSERT_EQ(out.size() % 3, 0u) << c.what;
    EXPECT_GE(static_cast<int>(out.size() / 3), c.minPieces) << c.what;
    const AffineUv src{(c.u1 - c.u0) / 100, 0, c.u0, 0, (c.v1 - c.v0) / 100, c.v0};
    float area = 0;
    for (std::size_t i = 0; i < out.size(); i += 3) {
      area += Area(&out[i]);
      // Each piece must sample what the repeated picture shows at its centre.
      const engine::Vec2 centre =
          (out[i].position + out[i + 1].position + out[i + 2].position) / 3.f;
      const engine::Vec2 uv = (out[i].uv + out[i + 1].uv + out[i + 2].uv) / 3.f;
      const engine::Vec2 want = src.At(centre);
      // Slivers are left out here because their centre can lie on a cell edge, where 0 and 1 are
      // the same place in the repeated picture but far apart as numbers; their area and range
      // still count.
      if (Area(&out[i]) > 1e-3f) {
        EXPECT_NEAR(uv.x, want.x, 1e-3f) << c.what << " piece " << i / 3;
        EXPECT_NEAR(uv.y, want.y, 1e-3f) << c.what << " piece " << i / 3;
      }
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(out[i + k].uv.x, 0.f) << c.what;
        EXPECT_LE(out[i + k].uv.x, 1.f) << c.what;
        EXPECT_GE(out[i + k].uv.y, 0.f) << c.what;
        EXPECT_LE(out[i + k].uv.y, 1.f) << c.what;
      }
    }
    EXPECT_NEAR(area, 100.f * 100.f, 0.5f) << c.what;
  }
}

TEST(AppendWrapped, InterpolatesColourAtTheCut) {
  const engine::Vertex tri[3] = {{{0, 0}, {1, 0, 0, 1}, {0.5f, 0}},
                                 {{100, 0}, {0, 0, 1, 1}, {1.5f, 0}},
                                 {{0, 100}, {1, 0, 0, 1}, {0.5f, 1}}};
  std::vector<engine::Vertex> out;
  AppendWrapped(tri, out);
  // u reaches 1 halfway along the top edge, at x = 50, where red and blue are each 0.5. The flag
  // keeps the test from passing when no vertex lies there.
  bool sawCut = false;
  for (const auto& v : out)
    if (std::abs(v.position.x - 50) < 1e-3f && std::abs(v.position.y) < 1e-3f) {
      sawCut = true;
      EXPECT_NEAR(v.color.r, 0.5f, 1e-4f);
      EXPECT_NEAR(v.color.b, 0.5f, 1e-4f);
    }
  EXPECT_TRUE(sawCut);
}

TEST(AppendWrapped, NonFiniteUvDrawsNothing) {
  // One NaN in one corner is enough to drop the whole triangle.
  const engine::Vertex tri[3] = {V(0, 0, NAN, 0), V(1, 0, 1, 0), V(0, 1, 0, 1)};
  std::vector<engine::Vertex> out;
  AppendWrapped(tri, out);
  EXPECT_TRUE(out.empty());
}

std::vector<engine::Vertex> QuadVertices(float x0, float y0, float x1, float y1, float u0, float v0,
                                         float u1, float v1) {
  engine::DrawList list;
  const engine::Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // AddQuad lays the quad out as two triangles; the tests below alter vertices by index, so they
  // depend on that order: 1 is the top-right corner and 3 opens the second triangle.
  list.AddQuad("p", engine::BlendMode::Alpha, corners, engine::Color::White(), u0, v0, u1, v1);
  return list.vertices;
}

TEST(PlainQuad, OnlyAnUnflippedAxisAlignedQuadOfOneColourIsOne) {
  const auto plain = QuadVertices(10, 20, 110, 220, 0, 0.25f, 1, 0.75f);
  const std::optional<PlainQuad> q = AsPlainQuad(plain.data());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->x0, 10);
  EXPECT_EQ(q->y1, 220);
  EXPECT_EQ(q->v0, 0.25f);
  auto turned = plain;
  turned[1].position.y += 3;  // the top-right corner lifted
  auto flipped = QuadVertices(10, 20, 110, 220, 1, 0, 0, 1);
  auto shaded = plain;
  shaded[2].color = engine::Color(1, 0, 0);
  auto notAQuad = plain;
  notAQuad[3].position.x += 1;  // the second triangle does not share the first's corner
  for (const auto* v : {&turned, &flipped, &shaded, &notAQuad})
    EXPECT_FALSE(AsPlainQuad(v->data()));
}

TEST(TileCopies, EachRepeatIsCopiedFromWholeTexelsToWhereItLands) {
  struct Case {
    const char* why;
    float u0, u1;  // along x; v spans the picture once
    // Source rectangle in texels, then where it lands in pixels. For u0 = 0.025 the quad shows
    // 9.75 texels over 100 pixels, 10.25641 each; it begins a quarter texel in, so the whole texel
    // starts 2.5641 pixels early and ten of them span 102.5641.
    std::vector<TileCopy> want;
  };
  // A 100 x 200 pixel quad, a 10 x 20 texel picture.
  const Case cases[] = {
      {"the picture once: one copy, all of it", 0, 1, {{0, 0, 10, 20, 0, 0, 100, 200}}},
      {"scrolled by half: the right half, then the left half",
       0.5f,
       1.5f,
       {{5, 0, 5, 20, 0, 0, 50, 200}, {0, 0, 5, 20, 50, 0, 50, 200}}},
      {"a quarter texel in: the texel starts a little before the quad",
       0.025f,
       1,
       {{0, 0, 10, 20, -2.5641f, 0, 102.5641f, 200}}},
  };
  for (const Case& c : cases) {
    const auto v = QuadVertices(0, 0, 100, 200, c.u0, 0, c.u1, 1);
    const std::optional<PlainQuad> q = AsPlainQuad(v.data());
    ASSERT_TRUE(q) << c.why;
    const std::vector<TileCopy> got = TileCopies(*q, 10, 20);
    ASSERT_EQ(got.size(), c.want.size()) << c.why;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].sx, c.want[i].sx) << c.why << " #" << i;
      EXPECT_EQ(got[i].sw, c.want[i].sw) << c.why << " #" << i;
      EXPECT_EQ(got[i].sh, c.want[i].sh) << c.why << " #" << i;
      EXPECT_NEAR(got[i].dx, c.want[i].dx, 1e-3f) << c.why << " #" << i;
      EXPECT_NEAR(got[i].dw, c.want[i].dw, 1e-3f) << c.why << " #" << i;
      EXPECT_NEAR(got[i].dh, c.want[i].dh, 1e-3f) << c.why << " #" << i;
    }
  }
  // A thousand repeats over 100 pixels would need copies a tenth of a pixel wide; the empty list
  // refuses them, though the quad itself still counts as plain.
  const auto many = QuadVertices(0, 0, 100, 200, 0, 0, 1000, 1);
  EXPECT_TRUE(TileCopies(*AsPlainQuad(many.data()), 10, 20).empty()) << "too many repeats";
}

}  // namespace
}  // namespace backend::sdl
