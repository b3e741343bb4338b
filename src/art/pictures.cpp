// The built-in pictures: backgrounds, interface plates, sprites and particles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/builtin.h"
#include "art/noise.h"
#include "art/painter.h"
#include "art/ship.h"

namespace art {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Smoothstep(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// A coarse grid of values sampled bilinearly with wrap-around: the nebula is smooth, so it is
// computed at a fraction of the resolution.
struct WrapGrid {
  int w, h;
  std::vector<float> v;
  int channels = 1;
  // Bilinear sample at grid coordinates (nodes at integers), all channels into `out`.
  void Sample(float x, float y, float* out) const {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    auto wrap = [](int i, int n) {
      if (i >= 0 && i < n) return i;
      i %= n;
      return i < 0 ? i + n : i;
    };
    const int x0 = wrap(ix, w), x1 = wrap(ix + 1, w), y0 = wrap(iy, h), y1 = wrap(iy + 1, h);
    const float* a = &v[(size_t(y0) * size_t(w) + size_t(x0)) * size_t(channels)];
    const float* b = &v[(size_t(y0) * size_t(w) + size_t(x1)) * size_t(channels)];
    const float* c = &v[(size_t(y1) * size_t(w) + size_t(x0)) * size_t(channels)];
    const float* d = &v[(size_t(y1) * size_t(w) + size_t(x1)) * size_t(channels)];
    for (int k = 0; k < channels; ++k) {
      const float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
      out[k] = top + (bottom - top) * fy;
    }
  }
};

}  // namespace

// ---- Starfield ----

namespace {

// The starfield's nebula on a grid 4x coarser than the picture. Per node: the nebula's colour
// times its amount (rgb), its amount, the core's amount and the raw density (which also guides
// where stars cluster).
constexpr int kStarfieldDown = 4;
constexpr int kNebulaChannels = 6;

WrapGrid StarfieldNebula(int W, int H, std::uint32_t seed) {
  constexpr int kDown = kStarfieldDown, kCh = kNebulaChannels;
  // Noise that repeats with the picture: square lattice cells of about 128 pixels, a whole number
  // of them across and down.
  const int gw = (W + kDown - 1) / kDown, gh = (H + kDown - 1) / kDown;
  const int px = std::max(1, int(std::lround(float(W) / 128.f)));
  const int py = std::max(1, int(std::lround(float(H) / 128.f)));
  const float sx = float(px) / float(W), sy = float(py) / float(H);
  const Color nebulaA = Color::Hex(0x7A2E9E), nebulaB = Color::Hex(0x1E7FB0);
  WrapGrid grid{gw, gh, std::vector<float>(size_t(gw) * size_t(gh) * kCh), kCh};
  ParallelRows(gh, [&](int j0, int j1) {
    for (int j = j0; j < j1; ++j) {
      for (int i = 0; i < gw; ++i) {
        const float x = float(i * kDown) * sx, y = float(j * kDown) * sy;
        // Domain warp for wispy, folded clouds.
        const float wx = Fbm(x + 3.1f, y + 1.7f, seed + 11, 2, 0.5f, px, py);
        const float wy = Fbm(x + 7.9f, y + 4.3f, seed + 23, 2, 0.5f, px, py);
        const float n = Fbm(x + 1.4f * wx, y + 1.4f * wy, seed + 37, 5, 0.55f, px, py);
        const float h = ValueNoise(x + wx, y + wy * 0.5f, seed + 51, px, py);
        const float cloud = std::pow(Smoothstep(0.42f, 0.82f, n), 1.6f) * 0.45f;
        const float core = Smoothstep(0.68f, 0.92f, n) * 0.16f;
        const Color neb = Mix(nebulaA, nebulaB, Smoothstep(0.3f, 0.7f, h));
        float* g = &grid.v[(size_t(j) * size_t(gw) + size_t(i)) * kCh];
        g[0] = neb.r * cloud;
        g[1] = neb.g * cloud;
        g[2] = neb.b * cloud;
        g[3] = cloud;
        g[4] = core;
        g[5] = n;
      }
    }
  });
  return grid;
}

// The sky: a slow vertical swell of colour that repeats with the picture, darker at the sides,
// under the nebula.
void PaintStarfieldSky(Canvas& cv, int W, int H, const WrapGrid& grid) {
  constexpr int kDown = kStarfieldDown, kCh = kNebulaChannels;
  const Color nebulaCore = Color::Hex(0xE08AD8);
  const Color deep = Color::Hex(0x03050F), navy = Color::Hex(0x0A1030),
              violet = Color::Hex(0x120A2A);
  std::vector<float> vignette(static_cast<size_t>(W));
  for (int x = 0; x < W; ++x) {
    const float side = ((float(x) + 0.5f) / float(W) - 0.5f) * 2;
    vignette[size_t(x)] = 1 - 0.45f * side * side;
  }
  std::vector<Color> rowColor(static_cast<size_t>(H));
  std::vector<float> rowT(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) {
    const float v = (float(y) + 0.5f) / float(H);
    rowColor[size_t(y)] = Mix(navy, violet, 0.5f + 0.5f * std::sin(2 * kPi * v + 1.3f));
    rowT[size_t(y)] = 0.35f + 0.25f * (1 + std::cos(2 * kPi * v));
  }
  GenerateParallel(cv, [&](int x, int y) {
    const Color& row = rowColor[size_t(y)];
    const float t = rowT[size_t(y)] * vignette[size_t(x)];
    float node[kCh];
    grid.Sample((float(x) + 0.5f) / kDown - 0.5f, (float(y) + 0.5f) / kDown - 0.5f, node);
    const float k1 = node[3], k2 = node[4];
    auto ch = [&](float d, float r, float a, float core) {
      return ((d + (r - d) * t) * (1 - k1) + a) * (1 - k2) + core * k2;
    };
    return Color{ch(deep.r, row.r, node[0], nebulaCore.r), ch(deep.g, row.g, node[1], nebulaCore.g),
                 ch(deep.b, row.b, node[2], nebulaCore.b), 1};
  });
}

// One star as it is painted: where (a copy across an edge is a star of its own), its kind and
// the sizes drawn for it.
struct StarDraw {
  enum Kind { kDust, kSmall, kBright } kind;
  Vec2 at;
  Color color;
  float radius, alpha, spike, reach;  // reach: pixels from `at` that it may touch
};

// Dust, small stars with a halo and a few bright ones with spikes, clustering a little where the
// nebula is; near an edge a star wraps around. Planned once, in painting order, so that each band
// of the picture paints the same stars.
std::vector<StarDraw> PlanStars(int W, int H, const WrapGrid& grid, std::uint32_t seed) {
  constexpr int kDown = kStarfieldDown, kCh = kNebulaChannels;
  float node[kCh];
  auto densityAt = [&](Vec2 p) {
    grid.Sample(p.x / kDown - 0.5f, p.y / kDown - 0.5f, node);
    return node[5];
  };

  Rng rng(0x57A2ull + seed);
  std::vector<StarDraw> out;
  // Calls `draw` for a position and its copies across the edges, so stars near an edge wrap.
  auto wrapped = [&](Vec2 at, float reach, auto&& draw) {
    for (int oy = -1; oy <= 1; ++oy) {
      for (int ox = -1; ox <= 1; ++ox) {
        const Vec2 q = at + Vec2{float(ox * W), float(oy * H)};
        if (q.x + reach < 0 || q.x - reach > float(W) || q.y + reach < 0 || q.y - reach > float(H))
          continue;
        draw(q);
      }
    }
  };
  auto starColor = [&]() {
    const float t = rng.Uniform();
    if (t < 0.55f) return Color::Hex(0xE8F0FF);
    if (t < 0.8f) return Color::Hex(0xA8C8FF);
    if (t < 0.93f) return Color::Hex(0xFFE9C4);
    return Color::Hex(0xFFC2A0);
  };
  // Stars cluster a little where the nebula is: accept positions by density.
  auto place = [&]() {
    for (int tries = 0; tries < 8; ++tries) {
      const Vec2 p{rng.Range(0, float(W)), rng.Range(0, float(H))};
      const float n = densityAt(p);
      if (rng.Uniform() < 0.45f + 0.9f * Smoothstep(0.4f, 0.8f, n)) return p;
    }
    return Vec2{rng.Range(0, float(W)), rng.Range(0, float(H))};
  };

  // Designed at 512 px across: larger pictures get more stars of the same apparent size, so the
  // sky looks the same, only sharper.
  const float area = float(W) * float(H) / (512.f * 1024.f);
  const float k = float(W) / 512.f;
  // Dust: faint single-pixel stars.
  for (int i = 0, n = int(1500 * area); i < n; ++i) {
    const Vec2 p = place();
    const Color c = starColor();
    const float a = 0.15f + 0.55f * rng.Uniform() * rng.Uniform();
    wrapped(p, 2 * k, [&](Vec2 q) {
      out.push_back({StarDraw::kDust, q, c, k * rng.Range(0.45f, 0.75f), a, 0, 2 * k});
    });
  }
  // Small stars with a faint halo.
  for (int i = 0, n = int(260 * area); i < n; ++i) {
    const Vec2 p = place();
    const Color c = starColor();
    const float r = k * rng.Range(0.7f, 1.4f);
    const float a = rng.Range(0.55f, 1.f);
    wrapped(p, 6 * k, [&](Vec2 q) { out.push_back({StarDraw::kSmall, q, c, r, a, 0, 6 * k}); });
  }
  // A few bright stars with glow and diffraction spikes.
  for (int i = 0, n = int(16 * area); i < n; ++i) {
    const Vec2 p{rng.Range(0, float(W)), rng.Range(0, float(H))};
    const Color c = starColor();
    const float r = k * rng.Range(1.4f, 2.3f);
    const float spike = rng.Range(9.f, 20.f) * r / 2;
    wrapped(p, spike + 16 * k, [&](Vec2 q) {
      out.push_back({StarDraw::kBright, q, c, r, 1, spike, spike + 16 * k});
    });
  }
  return out;
}

// The stars that reach the rows `cv` holds.
void PaintStars(Canvas& cv, const std::vector<StarDraw>& stars) {
  // Past the reach, a few pixels for the anti-aliased edges and the spikes' fixed widths.
  constexpr float kSpare = 4;
  const float top = float(cv.FirstRow()), bottom = float(cv.EndRow());
  for (const StarDraw& s : stars) {
    if (s.at.y + s.reach + kSpare < top || s.at.y - s.reach - kSpare > bottom) continue;
    const Vec2 q = s.at;
    const Color c = s.color;
    switch (s.kind) {
      case StarDraw::kDust:
        cv.Fill(Circle(q, s.radius), c, Blend::Add, s.alpha);
        break;
      case StarDraw::kSmall:
        cv.Glow(Circle(q, s.radius * 0.5f), c.WithAlpha(0.22f * s.alpha), 3.5f * s.radius);
        cv.Fill(Circle(q, s.radius), c, Blend::Add, s.alpha);
        break;
      case StarDraw::kBright: {
        const float r = s.radius;
        cv.Glow(Circle(q, r), c.WithAlpha(0.35f), 7 * r);
        cv.Glow(Circle(q, r * 0.6f), c.WithAlpha(0.5f), 2.5f * r);
        for (int k = 0; k < 4; ++k) {
          const Vec2 dir = Polar(float(k) * kPi / 2, 1);
          const Shape ray = Taper(q, q + dir * s.spike, 0.7f * k, 0.05f * k);
          cv.Fill(ray, Paint::Radial(q, s.spike, c.WithAlpha(0.75f), c.WithAlpha(0)), Blend::Add);
        }
        cv.Fill(Circle(q, r * 0.75f), kWhite, Blend::Add);
        break;
      }
    }
  }
}

}  // namespace

Image MakeStarfield(int width, int height, std::uint32_t seed, int bandRows) {
  const int W = std::max(16, width), H = std::max(16, height);
  const WrapGrid nebula = StarfieldNebula(W, H, seed);
  const std::vector<StarDraw> stars = PlanStars(W, H, nebula, seed);
  // A band at a time: the whole canvas of floats would be four times the picture.
  return PaintInBands(
      W, H,
      [&](Canvas& band) {
        PaintStarfieldSky(band, W, H, nebula);
        PaintStars(band, stars);
      },
      true, bandRows);
}

// ---- Interface ----

Image MakeTitleGlow(int width, int height) {
  // White light (the game tints it): a wide oval falling off like a bell, with a brighter,
  // tighter heart.
  Canvas cv(width, height);
  const float cx = float(width) / 2, cy = float(height) / 2;
  const float rx = float(width) / 2 - 1, ry = float(height) / 2 - 1;
  auto bell = [](float t2, float k) {
    if (t2 >= 1) return 0.f;
    const float tail = std::exp(-k);
    return (std::exp(-k * t2) - tail) / (1 - tail);
  };
  GenerateParallel(cv, [&](int x, int y) {
    const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
    const float t2 = dx * dx + dy * dy;
    const float outer = 0.85f * bell(t2, 3.2f);
    const float ix = dx / 0.45f, iy = dy / 0.4f;
    const float inner = 0.35f * bell(ix * ix + iy * iy, 2.5f);
    return kWhite.WithAlpha(inner + outer * (1 - inner));
  });
  return cv.ToImage(true);
}

namespace {

// A glossy plate in greys (white where it should take the tint fully): a darker lip below for
// depth, an outline, a vertical gradient, a bevel and a gloss over the upper half.
void PaintPlate(Canvas& cv, const Shape& plate, const Shape& lip, const Rect& box, float scale) {
  const Color outline{0.14f, 0.15f, 0.18f, 1};
  const float ow = 4.5f * scale;
  cv.Fill((plate | lip).Grown(ow), outline);
  cv.Fill(lip, Paint::Linear({0, box.y1 - box.Height() * 0.3f}, {0, box.y1 + 10 * scale},
                             Color{0.5f, 0.52f, 0.56f, 1}, Color{0.36f, 0.38f, 0.42f, 1}));
  cv.Fill(plate, Paint::Linear({0, box.y0}, {0, box.y1},
                               {{0, Color{0.9f, 0.9f, 0.92f, 1}},
                                {0.5f, Color{0.8f, 0.8f, 0.83f, 1}},
                                {1, Color{0.7f, 0.7f, 0.74f, 1}}}));
  // Reflected light along the bottom inside edge, shade along the top.
  cv.Bevel(plate, 8 * scale, {0, 1}, Color{1, 1, 1, 0.35f}, Color{0.2f, 0.2f, 0.25f, 0.25f});
  // Gloss: a bright, inset cap over the upper half with a crisp lower edge.
  const float inset = 6 * scale;
  const float capBottom = box.y0 + box.Height() * 0.5f;
  const Shape cap =
      plate.Grown(-inset) &
      RoundRect({box.x0, box.y0 - box.Height(), box.x1, capBottom}, box.Height() * 0.25f);
  cv.Fill(cap, Paint::Linear({0, box.y0 + inset}, {0, capBottom}, kWhite.WithAlpha(0.95f),
                             kWhite.WithAlpha(0.35f)));
  cv.InnerShade(plate, 2.5f * scale, Color{0.3f, 0.32f, 0.38f, 0.6f});
}

}  // namespace

Image MakeButton(int width, int height) {
  Canvas cv(width, height);
  const float s = float(height) / 160.f;
  const float m = 7 * s, lipDepth = 9 * s;
  const Rect box{m, m - 1 * s, float(width) - m, float(height) - m - lipDepth};
  const float r = box.Height() / 2;
  const Shape plate = RoundRect(box, r);
  const Shape lip = RoundRect(box.Moved({0, lipDepth}), r);
  PaintPlate(cv, plate, lip, box, s);
  return cv.ToImage(true);
}

Image MakeRoundButton(int size) {
  Canvas cv(size, size);
  const float s = float(size) / 256.f;
  const float lipDepth = 12 * s;
  const float r = float(size) / 2 - 8 * s - lipDepth / 2;
  const Vec2 c{float(size) / 2, float(size) / 2 - lipDepth / 2};
  const Shape plate = Circle(c, r);
  const Shape lip = Circle(c + Vec2{0, lipDepth}, r);
  PaintPlate(cv, plate, lip, Rect{c.x - r, c.y - r, c.x + r, c.y + r}, s);
  return cv.ToImage(true);
}

Image MakePanel(int size) {
  // Square, with its rounded corners well inside a quarter of the side so nine-slice
  // stretching (corners from 25% of the picture) keeps them intact; the middle is flat.
  Canvas cv(size, size);
  const float s = float(size) / 256.f;
  const Rect box{3 * s, 3 * s, float(size) - 3 * s, float(size) - 3 * s};
  const float radius = 40 * s;
  const Shape panel = RoundRect(box, radius);
  cv.Fill(panel, Color::Hex(0x0C1330, 0.86f));
  // A soft inner glow along the border and a lighter sheen on the top edge.
  cv.InnerShade(panel, 18 * s, Color::Hex(0x3A5A9A, 0.35f), Blend::Over);
  // Light catching the top inside edge, then the border itself.
  cv.Bevel(panel, 14 * s, {0, -1}, Color::Hex(0x9FC0FF, 0.22f), kBlack.WithAlpha(0.15f));
  cv.Fill(panel.Outline(4 * s) & panel, Color::Hex(0x7FA2E8, 0.95f));
  cv.Fill(panel.Grown(-4 * s).Outline(1.2f * s), Color::Hex(0x05081A, 0.6f));
  return cv.ToImage(true);
}

Image MakePanelSolid(int size) {
  Canvas cv(size, size);
  const float s = float(size) / 256.f;
  const Rect box{3 * s, 3 * s, float(size) - 3 * s, float(size) - 3 * s};
  cv.Fill(RoundRect(box, 40 * s), Color::Hex(0x0C1330, 1));
  return cv.ToImage(true);
}

Image MakeParticle(int size) {
  Canvas cv(size, size);
  const Vec2 c{float(size) / 2, float(size) / 2};
  cv.FillAll(Paint::Radial(c, float(size) / 2, BellStops(kWhite, 3.5f)));
  return cv.ToImage(true);
}

Image MakeDisc(int size) {
  Canvas cv(size, size);
  cv.Fill(Circle({float(size) / 2, float(size) / 2}, float(size) / 2 - 1.5f), kWhite);
  return cv.ToImage();
}

Image MakeRingPicture(int size) {
  Canvas cv(size, size);
  const float t = float(size) * 0.08f;
  cv.Fill(Ring({float(size) / 2, float(size) / 2}, float(size) / 2 - t / 2 - 1.5f, t), kWhite);
  return cv.ToImage();
}

Image MakeWhite(int size) {
  Image img;
  img.width = img.height = size;
  img.rgba.assign(size_t(size) * size_t(size) * 4, 255);
  return img;
}

// ---- Sprites ----

Image MakePlanet(int size, std::uint32_t seed) {
  Canvas cv(size, size);
  const float S = float(size);
  const Vec2 c{S / 2, S / 2};
  const float R = S * 0.4f;
  const float atmo = R * 0.16f;
  // Light from the upper left, a little in front.
  const float lx = -0.62f, ly = -0.48f, lz = 0.62f;
  const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  const float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
  const Color atmoColor = Color::Hex(0x78D2FF);
  // Band colours of a cool gas giant, low to high.
  const std::vector<Stop> bands = {{0.0f, Color::Hex(0x1B2F6B)},  {0.25f, Color::Hex(0x2E5FA8)},
                                   {0.45f, Color::Hex(0x57A6C9)}, {0.6f, Color::Hex(0x9FD9D6)},
                                   {0.75f, Color::Hex(0x5C7FC4)}, {1.0f, Color::Hex(0x3B2E7A)}};
  const Paint ramp = Paint::Linear({0, 0}, {1, 0}, bands);
  const float tilt = 0.35f, ct = std::cos(tilt), st = std::sin(tilt);

  // Surface coordinates on the tilted sphere for an image position (in radii from the centre).
  struct Surface {
    float lat, lon;
  };
  auto surfaceAt = [&](float dx, float dy) {
    const float nz = std::sqrt(std::max(0.f, 1 - dx * dx - dy * dy));
    const float tx = dx * ct - dy * st, ty = dx * st + dy * ct;
    return Surface{std::asin(std::clamp(ty, -1.f, 1.f)), std::atan2(tx, std::max(nz, 1e-4f))};
  };
  // The cloud bands are smooth: their noise is computed on a grid at half resolution.
  constexpr int kDown = 2;
  const int gn = size / kDown + 2;
  std::vector<float> bandNoise(size_t(gn) * size_t(gn), 0.5f);
  ParallelRows(gn, [&](int j0, int j1) {
    for (int j = j0; j < j1; ++j) {
      for (int i = 0; i < gn; ++i) {
        const float dx = (float(i * kDown) - c.x) / R, dy = (float(j * kDown) - c.y) / R;
        if (dx * dx + dy * dy > 1.1f) continue;
        const Surface s = surfaceAt(std::clamp(dx, -1.f, 1.f), std::clamp(dy, -1.f, 1.f));
        const float warp = Fbm(s.lon * 1.5f, s.lat * 3.f, seed + 5, 4, 0.5f);
        bandNoise[size_t(j) * size_t(gn) + size_t(i)] =
            Fbm(s.lon * 0.7f + warp * 0.9f, s.lat * 5.f + warp * 1.4f, seed + 9, 4, 0.5f);
      }
    }
  });
  auto bandAt = [&](float x, float y) {
    const float gx = x / kDown, gy = y / kDown;
    const int ix = std::clamp(int(gx), 0, gn - 2), iy = std::clamp(int(gy), 0, gn - 2);
    const float fx = gx - float(ix), fy = gy - float(iy);
    const float* r = &bandNoise[size_t(iy) * size_t(gn) + size_t(ix)];
    const float top = r[0] + (r[1] - r[0]) * fx, bottom = r[gn] + (r[gn + 1] - r[gn]) * fx;
    return top + (bottom - top) * fy;
  };

  GenerateParallel(cv, [&](int ix, int iy) {
    const Vec2 p{float(ix) + 0.5f, float(iy) + 0.5f};
    const float dx = (p.x - c.x) / R, dy = (p.y - c.y) / R;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float edge = (r - 1) * R;  // pixels outside the rim
    Color out = kTransparent;
    // Atmosphere halo outside the disc, brighter on the lit side.
    if (edge > -1 && edge < atmo) {
      const float lit = Smoothstep(-0.5f, 0.8f, (dx * Lx + dy * Ly) / std::max(r, 1e-3f));
      const float t = Clamp01(edge / atmo);
      const float a = (1 - t) * (1 - t) * (1 - t) * (0.2f + 0.75f * lit);
      out = atmoColor.WithAlpha(a);
    }
    if (edge < 0.5f) {
      const float nz = std::sqrt(std::max(0.f, 1 - r * r));
      const float rc = std::max(1.f, r);
      const Surface s = surfaceAt(dx / rc, dy / rc);
      const float b = bandAt(p.x, p.y);
      Color surf = ramp.At({Clamp01(s.lat * 0.45f + 0.5f + (b - 0.5f) * 0.7f), 0});
      // A storm: an oval spot in one band.
      const float sx = (s.lon - 0.45f) / 0.28f, sy = (s.lat - 0.32f) / 0.1f;
      const float storm = Clamp01(1 - (sx * sx + sy * sy));
      surf = Mix(surf, Color::Hex(0xD8F2F0), storm * storm * 0.8f);
      const float diffuse = dx * Lx + dy * Ly + nz * Lz;
      const float light = 0.05f + 1.1f * Smoothstep(-0.18f, 0.75f, diffuse);
      Color lit{surf.r * light, surf.g * light, surf.b * light, 1};
      // Rim light from the atmosphere, strongest on the lit limb.
      const float fres = std::pow(1 - nz, 2.5f);
      const float rimLit = Smoothstep(-0.3f, 0.6f, diffuse + 0.3f);
      lit = Mix(lit, atmoColor, Clamp01(fres * (0.25f + 0.75f * rimLit)) * 0.85f);
      lit.r = std::min(1.f, lit.r);
      lit.g = std::min(1.f, lit.g);
      lit.b = std::min(1.f, lit.b);
      const float cover = Clamp01(0.5f - edge);
      out = Over(lit.WithAlpha(cover), out);
    }
    return out;
  });
  return cv.ToImage(true);
}

Image MakeAsteroid(int size, std::uint32_t seed) {
  const int N = std::max(16, size);
  const float S = float(N);
  const Vec2 c{S / 2, S / 2};
  const float R = S * 0.4f;
  Rng rng(0xA57Eull + seed);

  // Outline radius by angle: lumpy but smooth, periodic around the circle (noise sampled on
  // a circle), tabulated finely enough to read back linearly.
  constexpr int kAngles = 720;
  std::vector<float> radii(kAngles + 1);
  for (int i = 0; i <= kAngles; ++i) {
    const float ang = 2 * kPi * float(i % kAngles) / kAngles;
    const float ca = std::cos(ang), sa = std::sin(ang);
    const float n = Fbm(ca * 1.3f + 5, sa * 1.3f + 5, seed + 1, 3, 0.5f);
    radii[size_t(i)] = R * (0.82f + 0.36f * (n - 0.5f) + 0.06f * std::cos(2 * ang + 0.7f));
  }
  auto radiusAt = [&](float ang) {  // ang from atan2, in [-pi, pi]
    float t = (ang < 0 ? ang + 2 * kPi : ang) / (2 * kPi) * kAngles;
    t = std::clamp(t, 0.f, float(kAngles) - 1e-3f);
    const int i = int(t);
    return radii[size_t(i)] + (radii[size_t(i) + 1] - radii[size_t(i)]) * (t - float(i));
  };
  struct Crater {
    Vec2 at;
    float r, depth;
  };
  std::vector<Crater> craters;
  for (int i = 0; i < 9; ++i) {
    const float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Uniform()) * R * 0.62f;
    craters.push_back({c + Polar(a, d), rng.Range(0.07f, 0.2f) * R, rng.Range(0.5f, 1.f)});
  }

  // Height field (units of R), with the shape's signed edge distance alongside.
  std::vector<float> height(size_t(N) * size_t(N)), edge(height.size());
  ParallelRows(N, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < N; ++x) {
        const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
        const Vec2 d = p - c;
        const float dist = Length(d);
        const float rr = radiusAt(std::atan2(d.y, d.x));
        const size_t i = size_t(y) * size_t(N) + size_t(x);
        edge[i] = dist - rr;
        if (edge[i] > 2) {
          height[i] = 0;
          continue;
        }
        const float q = Clamp01(dist / rr);
        float h = std::sqrt(std::max(0.f, 1 - q * q)) * 0.8f;
        h += (Fbm(p.x / S * 6, p.y / S * 6, seed + 3, 4, 0.55f) - 0.5f) * 0.28f;
        for (const Crater& k : craters) {
          const float t = Length(p - k.at) / k.r;
          if (t < 1) h -= k.depth * 0.16f * (1 - t * t);
          const float rim = (t - 1) / 0.3f;
          if (rim > -3 && rim < 3) h += k.depth * 0.05f * std::exp(-rim * rim);
        }
        height[i] = h;
      }
    }
  });

  Canvas cv(N, N);
  const Color rockLight = Color::Hex(0xB7A38F), rockDark = Color::Hex(0x5E5048),
              outline = Color::Hex(0x241C1A);
  const float lx = -0.6f, ly = -0.55f, lz = 0.58f;
  auto H = [&](int x, int y) {
    x = std::clamp(x, 0, N - 1);
    y = std::clamp(y, 0, N - 1);
    return height[size_t(y) * size_t(N) + size_t(x)];
  };
  GenerateParallel(cv, [&](int x, int y) {
    const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
    const size_t i = size_t(y) * size_t(N) + size_t(x);
    const float e = edge[i];
    if (e > 0.5f) return kTransparent;
    // Normal from the height field (scaled to pixels).
    const float k = R * 0.5f;
    const float gx = (H(x + 1, y) - H(x - 1, y)) * k, gy = (H(x, y + 1) - H(x, y - 1)) * k;
    float nx = -gx, ny = -gy, nz = 1;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl;
    ny /= nl;
    nz /= nl;
    const float diffuse = Clamp01(nx * lx + ny * ly + nz * lz);
    const float tone = Fbm(p.x / S * 10, p.y / S * 10, seed + 7, 3, 0.5f);
    Color base = Mix(rockDark, rockLight, Clamp01(0.35f + (tone - 0.5f) * 0.8f));
    // Crater floors and low ground are darker (ambient occlusion of a sort).
    const float ao = Clamp01(0.55f + height[i] * 0.9f);
    const float light = 0.12f + 1.05f * diffuse * (0.6f + 0.4f * ao);
    Color col{std::min(1.f, base.r * light), std::min(1.f, base.g * light),
              std::min(1.f, base.b * light), 1};
    // Cool light from the nebulae on the shadowed rim, then a dark edge that reads well over
    // any background.
    const float back = Smoothstep(-R * 0.12f, -1.f, e) * Clamp01(-(nx * lx + ny * ly) * 1.5f);
    col = Mix(col, Color::Hex(0x6E8CC8), back * 0.45f);
    const float rim = Smoothstep(-3.5f, -0.5f, e);
    col = Mix(col, outline, rim * 0.85f);
    return col.WithAlpha(Clamp01(0.5f - e));
  });
  return cv.ToImage(true);
}

// ---- Registry ----

const std::vector<PictureRecipe>& BuiltinPictures() {
  static const std::vector<PictureRecipe> list = [] {
    std::vector<PictureRecipe> out = {
        {"starfield", [] { return MakeStarfield(); }},
        {"title_glow", [] { return MakeTitleGlow(); }},
        {"button", [] { return MakeButton(); }},
        {"button_round", [] { return MakeRoundButton(); }},
        {"panel", [] { return MakePanel(); }},
        {"panel_solid", [] { return MakePanelSolid(); }},
        {"particle", [] { return MakeParticle(); }},
        {"circle", [] { return MakeDisc(); }},
        {"ring", [] { return MakeRingPicture(); }},
        {"white", [] { return MakeWhite(); }},
        {"planet", [] { return MakePlanet(); }},
        {"asteroid", [] { return MakeAsteroid(); }},
        {"ship_default", [] { return MakeShip(DefaultShip(), 256); }},
    };
    AddSkinPictures(out);
    AddRunPictures(out);
    AddMenuPictures(out);
    return out;
  }();
  return list;
}

}  // namespace art
