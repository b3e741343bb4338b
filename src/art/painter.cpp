/*
 * Paints antialiased shapes, gradients, glows and blurs into a float canvas with premultiplied
 * alpha, then converts it to 8-bit straight alpha. A paint gives the colour at a position, a
 * shape's signed distance gives the coverage, and BlendPixel mixes the two into the stored pixel.
 * A canvas may hold just a band of rows, yet its coordinates stay those of the whole picture, so a
 * picture can be painted strip by strip. Canvases share two atomic byte counters, which
 * constructors, assignments and the destructor must keep in step.
 */
#include "art/painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace art {

// Samples a bell curve at count + 1 even stops, shifted and rescaled so alpha is c.a at 0 and zero
// at 1. With sharpness 4 the halfway stop has (0.368 - 0.018) / 0.982 = 0.356 of c.a. The count
// must be above 0 and the sharpness not 0, as both lead to divisors.
std::vector<Stop> BellStops(Color c, float sharpness, int count) {
  std::vector<Stop> stops;
  const float tail = std::exp(-sharpness);
  for (int i = 0; i <= count; ++i) {
    const float t = float(i) / float(count);
    const float a = (std::exp(-sharpness * t * t) - tail) / (1 - tail);
    stops.push_back({t, c.WithAlpha(c.a * std::max(0.f, a))});
  }
  return stops;
}
namespace {

constexpr int kRampSize = 1024;
// Side in pixels of the square blocks that Cover and Bevel accept or reject with one distance
// query.
constexpr int kTile = 8;

// The first tile of a column of tiles starting at `top` that reaches row `held`.
int FirstTile(int top, int held) { return held <= top ? top : top + (held - top) / kTile * kTile; }

// The blend formulas, the blur and the ramp work on colour already multiplied by alpha.
std::array<float, 4> Premul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Light falling off to exactly zero at t = 1.
float GlowFalloff(float t) {
  if (t >= 1) return 0;
  // Subtracting the curve's value at 1 removes the step it would leave there, and the division
  // restores full strength at 0.
  static const float kTail = std::exp(-4.f);
  return (std::exp(-4 * t) - kTail) / (1 - kTail);
}

// Three box widths whose repeated passes approximate a Gaussian of `sigma`.
int BoxHalfWidth(float sigma) {
  // A box of width w has variance (w * w - 1) / 12, and three passes add up to sigma squared when
  // w is this root. Sigma 3 gives w = 6.08, so the half width rounds from 2.54 to 3.
  const float w = std::sqrt(4 * sigma * sigma + 1);
  return std::max(1, int(std::lround((w - 1) / 2)));
}

// One box pass over `n` RGBA samples spaced by `stride` floats, into `out` (contiguous).
void BoxPass(const float* in, int n, size_t stride, int h, bool wrap, float* out) {
  const float inv = 1.f / float(2 * h + 1);
  float sum[4] = {0, 0, 0, 0};
  auto sample = [&](int i, int c) -> float {
    // Past the ends a wrapping pass continues from the other side. Otherwise the samples count as
    // transparent, so edges fade.
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return 0;
    }
    return in[size_t(i) * stride + size_t(c)];
  };
  for (int i = -h; i <= h; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += sample(i, c);
  // The sum slides along instead of being rebuilt, so the cost per sample does not grow with h.
  // Sample i - h is read again after out[i] is written, so in and out must not overlap.
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 4; ++c) {
      out[size_t(i) * 4 + size_t(c)] = sum[c] * inv;
      sum[c] += sample(i + h + 1, c) - sample(i - h, c);
    }
  }
}

}  // namespace

// Both pixels are premultiplied and d is changed in place. Scaling all four source channels by k
// makes coverage and opacity act like extra transparency.
void BlendPixel(float* d, const float* src, Blend blend, float k) {
  const float s[4] = {src[0] * k, src[1] * k, src[2] * k, src[3] * k};
  const float sa = s[3], da = d[3];
  switch (blend) {
    case Blend::Over:
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * (1 - sa);
      break;
    case Blend::Add:
      for (int c = 0; c < 4; ++c) d[c] = std::min(1.f, d[c] + s[c]);
      break;
    case Blend::Multiply:
      // The last two terms keep each layer's own colour where the other is transparent: with da =
      // 0 the result is just s.
      for (int c = 0; c < 3; ++c) d[c] = s[c] * d[c] + s[c] * (1 - da) + d[c] * (1 - sa);
      d[3] = sa + da - sa * da;
      break;
    case Blend::Screen:
      for (int c = 0; c < 3; ++c) d[c] = s[c] + d[c] - s[c] * d[c];
      d[3] = sa + da - sa * da;
      break;
    case Blend::Atop:
      // The source is limited to the alpha already there and d[3] is left alone, so the painted
      // outline does not grow.
      for (int c = 0; c < 3; ++c) d[c] = s[c] * da + d[c] * (1 - sa);
      break;
    case Blend::Under:
      // The source fills only the transparency that is left, so an opaque pixel does not change.
      for (int c = 0; c < 4; ++c) d[c] = d[c] + s[c] * (1 - da);
      break;
    case Blend::Erase:
      for (int c = 0; c < 4; ++c) d[c] *= 1 - sa;
      break;
    case Blend::Replace:
      // Fades towards the source, alpha included. At k = 1 a transparent source clears the pixel,
      // which Over would leave as it was.
      for (int c = 0; c < 4; ++c) d[c] = src[c] * k + d[c] * (1 - k);
      break;
  }
}

// ---- Paint ----

Paint::Paint(Color c) : kind_(Kind::Solid), solid_(c) {}

void Paint::BuildRamp(std::vector<Stop> stops) {
  // Stops at the same position keep their given order, which decides the sides of a hard colour
  // edge.
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Stop& a, const Stop& b) { return a.at < b.at; });
  auto ramp = std::make_shared<std::vector<std::array<float, 4>>>(kRampSize);
  for (int i = 0; i < kRampSize; ++i) {
    const float t = float(i) / float(kRampSize - 1);
    // Positions before the first stop take its colour and those past the last take the last one's.
    // An empty list gives a transparent ramp.
    Color c = stops.empty() ? kTransparent : stops.front().color;
    if (!stops.empty() && t >= stops.back().at) c = stops.back().color;
    for (size_t j = 1; j < stops.size(); ++j) {
      if (t >= stops[j - 1].at && t <= stops[j].at) {
        const float span = stops[j].at - stops[j - 1].at;
        // Two stops at one place have no span, so the later colour is taken rather than dividing
        // by zero.
        c = Mix(stops[j - 1].color, stops[j].color, span > 0 ? (t - stops[j - 1].at) / span : 1);
        break;
      }
    }
    (*ramp)[size_t(i)] = Premul(c);
  }
  ramp_ = std::move(ramp);
}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.origin_ = from;
  const Vec2 d = to - from;
  const float ll = Dot(d, d);
  // Dividing by the squared length makes the dot product in PremulAt run from 0 at from to 1 at
  // to. From (0, 0) to (10, 0) the axis is (0.1, 0), so x = 5 gives 0.5. Equal points give a zero
  // axis, and the whole plane takes the first ramp entry.
  p.axis_ = ll > 0 ? d / ll : Vec2{};
  p.BuildRamp(std::move(stops));
  return p;
}

Paint Paint::Radial(Vec2 center, float radius, std::vector<Stop> stops) {
  return Oval(center, radius, radius, std::move(stops));
}

Paint Paint::Oval(Vec2 center, float rx, float ry, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.origin_ = center;
  // Inverse radii turn the oval into a unit circle, so the length in PremulAt is 1 on its rim. A
  // radius of zero or less makes that axis count for nothing.
  p.scale_ = {rx > 0 ? 1 / rx : 0, ry > 0 ? 1 / ry : 0};
  p.BuildRamp(std::move(stops));
  return p;
}

Paint Paint::Custom(std::function<Color(Vec2)> colorAt) {
  Paint p;
  p.kind_ = Kind::Custom;
  p.custom_ = std::make_shared<const std::function<Color(Vec2)>>(std::move(colorAt));
  return p;
}

std::array<float, 4> Paint::PremulAt(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid:
      return Premul(solid_);
    case Kind::Custom:
      return Premul((*custom_)(p));
    case Kind::Linear:
    case Kind::Radial: {
      float t;
      if (kind_ == Kind::Linear) {
        t = Dot(p - origin_, axis_);
      } else {
        const Vec2 q{(p.x - origin_.x) * scale_.x, (p.y - origin_.y) * scale_.y};
        t = Length(q);
      }
      // Never negative, so adding a half and truncating rounds; lround would move some pixels.
      const int i =
          int(Clamp01(t) * float(kRampSize - 1) + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
      return (*ramp_)[size_t(i)];
    }
  }
  return {0, 0, 0, 0};
}

Color Paint::At(Vec2 p) const {
  const auto c = PremulAt(p);
  // Dividing by zero alpha has no meaning, so an empty pixel reads as plain transparent.
  if (c[3] <= 0) return kTransparent;
  return {c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3]};
}

// ---- Canvas ----

namespace {
std::atomic<std::size_t> canvasBytes{0}, canvasPeak{0};

void CountCanvasBytes(std::size_t add, std::size_t remove) {
  // The addition comes before the subtraction, so the peak includes old and new pixels together.
  // With one canvas, replacing 4 MB by 4 MB peaks at 8 MB.
  const std::size_t now = canvasBytes.fetch_add(add) + add;
  std::size_t peak = canvasPeak.load();
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has recorded one at least as high.
  while (now > peak && !canvasPeak.compare_exchange_weak(peak, now)) {
  }
  canvasBytes.fetch_sub(remove);
}
}  // namespace

std::size_t CanvasBytes() { return canvasBytes.load(); }
std::size_t CanvasPeakBytes() { return canvasPeak.load(); }
// The peak restarts from the bytes still in use, since live canvases remain counted.
void ResetCanvasPeak() { canvasPeak.store(canvasBytes.load()); }

Canvas::Canvas(int width, int height, Color fill) : Canvas(width, height, 0, height, fill) {}

Canvas::Canvas(const Canvas& other)
    : width_(other.width_), height_(other.height_), y0_(other.y0_), y1_(other.y1_), px_(other.px_) {
  CountCanvasBytes(px_.size() * sizeof(float), 0);
}

// A moved-from canvas holds nothing: the floats are counted once, where they went.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      y0_(other.y0_),
      y1_(other.y1_),
      px_(std::move(other.px_)) {
  other.px_.clear();
}

Canvas& Canvas::operator=(const Canvas& other) {
  if (this == &other) return *this;
  const std::size_t old = px_.size() * sizeof(float);
  width_ = other.width_;
  height_ = other.height_;
  y0_ = other.y0_;
  y1_ = other.y1_;
  px_ = other.px_;
  CountCanvasBytes(px_.size() * sizeof(float), old);
  return *this;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  // Without this test, moving a canvas onto itself would uncount and clear its own pixels.
  if (this == &other) return *this;
  // Only the pixels being dropped are uncounted. Those taken from other are already in the total
  // and simply change owner.
  CountCanvasBytes(0, px_.size() * sizeof(float));
  width_ = other.width_;
  height_ = other.height_;
  y0_ = other.y0_;
  y1_ = other.y1_;
  px_ = std::move(other.px_);
  other.px_.clear();
  return *this;
}

Canvas::~Canvas() { CountCanvasBytes(0, px_.size() * sizeof(float)); }

// The limits are clamped in turn, so the row count cannot be negative: rows 96 to 104 of a 100-row
// picture become 96 to 100. Later initialisers read earlier fields, so the members must be
// declared in this order.
Canvas::Canvas(int width, int height, int y0, int y1, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      y0_(std::clamp(y0, 0, height_)),
      y1_(std::clamp(y1, y0_, height_)),
      px_(size_t(width_) * size_t(y1_ - y0_) * 4) {
  CountCanvasBytes(px_.size() * sizeof(float), 0);
  Clear(fill);
}

Canvas Canvas::Band(int width, int height, int y0, int y1, Color fill) {
  return Canvas(width, height, y0, y1, fill);
}

// Reads 8-bit straight alpha; Set does the premultiplying. The image must hold four bytes for each
// pixel of its size.
Canvas Canvas::FromImage(const Image& image) {
  Canvas c(image.width, image.height);
  for (int y = 0; y < c.height_; ++y)
    for (int x = 0; x < c.width_; ++x) {
      const std::uint8_t* s = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      c.Set(x, y, {s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, s[3] / 255.f});
    }
  return c;
}

void Canvas::Clear(Color c) {
  const auto p = Premul(c);
  for (size_t i = 0; i < px_.size(); i += 4)
    for (size_t k = 0; k < 4; ++k) px_[i + k] = p[k];
}

// Common rasteriser of Fill, Glow and InnerShade. The coverage function takes a signed distance,
// negative inside, and must be zero from outer outwards and constant from inner inwards, because
// tiles beyond those limits are skipped or flooded without testing their pixels. The area must
// enclose all that the coverage can reach.
template <class CoverageFn>
void Canvas::Cover(const Shape& shape, const Rect& area, const Paint& paint, Blend blend,
                   float opacity, const CoverageFn& coverage, float outer, float inner,
                   bool refine) {
  if (shape.Empty() || opacity <= 0) return;
  const Rect r = area.Intersected(Rect{0, 0, float(width_), float(height_)});
  if (r.Empty()) return;
  const int x0 = std::max(0, int(std::floor(r.x0))), y0 = std::max(0, int(std::floor(r.y0)));
  const int x1 = std::min(width_, int(std::ceil(r.x1))),
            y1 = std::min(height_, int(std::ceil(r.y1)));
  if (y1 <= y0_ || y0 >= y1_) return;
  const bool solid = paint.IsSolid();
  // Serves solid paints, where the position is irrelevant. Other paints are evaluated here too, so
  // a custom colour function gets one extra call at the origin.
  const auto solidColor = paint.PremulAt({});
  // A point a million pixels inside stands for the flooded tiles. It is zero for an outside glow
  // or an inner shade, so their interiors cost one query per tile.
  const float deepInside = coverage(-1e6f) * opacity;
  // Tiles are classified from their centre: a distance bound tells if the whole tile lies
  // beyond one of the edges of the coverage ramp. Inexact shapes get a wider safety margin.
  const float margin = kTile * 0.7072f + (shape.Exact() ? 0.5f : 2.5f);

  auto paintPixel = [&](int x, int y, float k) {
    if (k <= 0) return;
    const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
    if (solid) {
      BlendPixel(Px(x, y), solidColor.data(), blend, k);
    } else {
      const auto c = paint.PremulAt(p);
      BlendPixel(Px(x, y), c.data(), blend, k);
    }
  };

  // Tiles are laid out from the shape's corner whatever rows are held, so a band classifies
  // each tile as the whole canvas does.
  for (int ty = FirstTile(y0, y0_); ty < std::min(y1, y1_); ty += kTile) {
    for (int tx = x0; tx < x1; tx += kTile) {
      const int ex = std::min(x1, tx + kTile), ey = std::min(y1, ty + kTile);
      // A tile may begin above the held rows: with y0 = 3 and y0_ = 20 the first one starts at 19,
      // and this trims painting to row 20. The centre below still uses the untrimmed tile.
      const int ry0 = std::max(ty, y0_), ry1 = std::min(ey, y1_);
      const Vec2 centre{float(tx + ex) / 2, float(ty + ey) / 2};
      const float dc = shape.DistanceAt(centre);
      if (dc - margin >= outer) continue;
      if (dc + margin <= inner) {
        if (deepInside > 0)
          for (int y = ry0; y < ry1; ++y)
            for (int x = tx; x < ex; ++x) paintPixel(x, y, deepInside);
        continue;
      }
      for (int y = ry0; y < ry1; ++y) {
        for (int x = tx; x < ex; ++x) {
          const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
          float d = shape.DistanceAt(p);
          // The gradient takes four more distance queries, so it is measured only close to the
          // edge.
          if (refine && std::fabs(d) < 3) {
            // Divide by the gradient so an inexact distance still gives a one-pixel ramp.
            const float gx =
                shape.DistanceAt({p.x + 0.5f, p.y}) - shape.DistanceAt({p.x - 0.5f, p.y});
            const float gy =
                shape.DistanceAt({p.x, p.y + 0.5f}) - shape.DistanceAt({p.x, p.y - 0.5f});
            const float g = Hypot(gx, gy);
            // If the distance grows twice too fast, g is 2 and a d of 0.4 becomes 0.2. The clamp
            // keeps the correction within a factor of four, and a gradient near zero leaves d as
            // it is.
            if (g > 1e-3f) d /= std::clamp(g, 0.25f, 4.f);
          }
          paintPixel(x, y, coverage(d) * opacity);
        }
      }
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, Blend blend, float opacity) {
  // Coverage falls from 1 to 0 over the pixel centred on the edge: half at d = 0 and 0.3 at d =
  // 0.2. The bounds grow by one pixel to take in the outer half of that ramp.
  Cover(
      shape, shape.Bounds().Expanded(1), paint, blend, opacity,
      [](float d) { return Clamp01(0.5f - d); }, 0.5f, -0.5f, !shape.Exact());
}

void Canvas::Stroke(const Shape& shape, float width, const Paint& paint, Blend blend,
                    float opacity) {
  Fill(shape.Outline(width), paint, blend, opacity);
}

void Canvas::FillAll(const Paint& paint, Blend blend, float opacity) {
  if (opacity <= 0) return;
  const bool solid = paint.IsSolid();
  const auto solidColor = paint.PremulAt({});
  for (int y = y0_; y < y1_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Positions are those of the whole picture, so a gradient continues from one band to the
      // next.
      const auto c = solid ? solidColor : paint.PremulAt({float(x) + 0.5f, float(y) + 0.5f});
      BlendPixel(Px(x, y), c.data(), blend, opacity);
    }
}

void Canvas::Glow(const Shape& shape, Color color, float radius, Blend blend, bool inside) {
  // Without a radius there is nothing to fade over, and the inverse below would divide by zero.
  if (radius <= 0) return Fill(shape, color, blend);
  const float inv = 1 / radius;
  if (inside) {
    // The shape itself gets full strength and the light fades outwards from its edge.
    Cover(
        shape, shape.Bounds().Expanded(radius + 1), Paint(color), blend, 1,
        [inv](float d) { return d <= 0 ? 1.f : GlowFalloff(d * inv); }, radius, 0, false);
  } else {
    // The first factor mirrors the edge ramp of Fill: at d = 0.2 the fill covers 0.3 and this
    // factor is 0.7, so glow and fill meet without a gap. Half a pixel inside it reaches zero.
    Cover(
        shape, shape.Bounds().Expanded(radius + 1), Paint(color), blend, 1,
        [inv](float d) { return Clamp01(0.5f + d) * GlowFalloff(std::max(d, 0.f) * inv); }, radius,
        -0.5f, false);
  }
}

// Lights the rim by comparing the direction in which the distance grows with the direction of the
// light. It blends with Atop, so the shape has to be painted first; on empty pixels nothing
// appears.
void Canvas::Bevel(const Shape& shape, float width, Vec2 toLight, Color highlight, Color shadow) {
  if (shape.Empty() || width <= 0) return;
  const float ll = Length(toLight);
  if (ll <= 0) return;
  const Vec2 light = toLight / ll;
  const auto hi = Premul(highlight), lo = Premul(shadow);
  const Rect r = shape.Bounds().Expanded(1).Intersected(Rect{0, 0, float(width_), float(height_)});
  if (r.Empty()) return;
  const int x0 = int(std::floor(r.x0)), y0 = int(std::floor(r.y0));
  const int x1 = std::min(width_, int(std::ceil(r.x1))),
            y1 = std::min(height_, int(std::ceil(r.y1)));
  // Half a tile's diagonal is 8 * 0.7072 = 5.66 pixels, the farthest a pixel can lie from the
  // centre; the rest is slack for rounding and inexact distances.
  const float margin = kTile * 0.7072f + (shape.Exact() ? 0.5f : 2.5f);
  for (int ty = FirstTile(y0, y0_); ty < std::min(y1, y1_); ty += kTile) {
    for (int tx = x0; tx < x1; tx += kTile) {
      const int ex = std::min(x1, tx + kTile), ey = std::min(y1, ty + kTile);
      const float dc = shape.DistanceAt({float(tx + ex) / 2, float(ty + ey) / 2});
      // Skips tiles wholly outside the shape or deeper than the rim.
      if (dc - margin >= 0.5f || dc + margin <= -width) continue;
      for (int y = std::max(ty, y0_); y < std::min(ey, y1_); ++y) {
        for (int x = tx; x < ex; ++x) {
          const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
          const float d = shape.DistanceAt(p);
          if (d >= 0.5f || d <= -width) continue;
          const float gx =
              shape.DistanceAt({p.x + 0.5f, p.y}) - shape.DistanceAt({p.x - 0.5f, p.y});
          const float gy =
              shape.DistanceAt({p.x, p.y + 0.5f}) - shape.DistanceAt({p.x, p.y - 0.5f});
          const float g = Hypot(gx, gy);
          // Where the distance is locally flat, as on a ridge midway between two edges, there is
          // no direction to light.
          if (g < 1e-4f) continue;
          // The outward normal against the light: +1 faces it, -1 faces away.
          const float facing = (gx * light.x + gy * light.y) / g;
          const float depth = Clamp01(-d / width);
          // Strength falls with the square of the depth, times the edge's antialiasing. At d = -2
          // with width 8 the depth is 0.25 and the profile 0.75 * 0.75 = 0.5625.
          const float profile = (1 - depth) * (1 - depth) * Clamp01(0.5f - d);
          // An edge running along the light has facing 0 and stays unshaded; facing -0.5 draws the
          // shadow at half the profile.
          const float k = std::fabs(facing) * profile;
          if (k <= 0) continue;
          BlendPixel(Px(x, y), facing > 0 ? hi.data() : lo.data(), Blend::Atop, k);
        }
      }
    }
  }
}

void Canvas::InnerShade(const Shape& shape, float width, Color color, Blend blend) {
  if (width <= 0) return;
  const float inv = 1 / width;
  // With width 10, a point 5 pixels inside has t = 0.5 and gets a quarter of the strength.
  // Coverage is zero from width inwards, which is why -width can serve as the inner limit.
  Cover(
      shape, shape.Bounds().Expanded(1), Paint(color), blend, 1,
      [inv](float d) {
        const float t = Clamp01(1 + d * inv);  // 1 at the edge, 0 at `width` inside
        return t * t * Clamp01(0.5f - d);
      },
      0.5f, -width, !shape.Exact());
}

void Canvas::Blur(float radius, bool wrap) {
  if (radius <= 0 || px_.empty()) return;
  // The radius counts as two sigmas: radius 6 means sigma 3 and boxes reaching 3 pixels each way.
  const int h = BoxHalfWidth(radius / 2);
  // Only held rows take part. Rows beyond a band count as transparent, or wrap round within the
  // band.
  const int rows = y1_ - y0_;
  // Both directions reuse these buffers, so they are sized for the longer of a row and a column.
  std::vector<float> a(size_t(std::max(width_, rows)) * 4), b(a.size());
  for (int y = y0_; y < y1_; ++y) {
    float* row = Px(0, y);
    // Three passes go through two buffers so that no pass reads what it is writing; the row is
    // overwritten only by the last.
    BoxPass(row, width_, 4, h, wrap, a.data());
    BoxPass(a.data(), width_, 4, h, wrap, b.data());
    BoxPass(b.data(), width_, 4, h, wrap, row);
  }
  std::vector<float> col(size_t(rows) * 4);
  for (int x = 0; x < width_; ++x) {
    // A stride of one whole row walks down the column. Later passes use packed samples, and the
    // result is copied back at the end.
    BoxPass(Px(x, y0_), rows, size_t(width_) * 4, h, wrap, a.data());
    BoxPass(a.data(), rows, 4, h, wrap, b.data());
    BoxPass(b.data(), rows, 4, h, wrap, col.data());
    for (int y = 0; y < rows; ++y)
      for (int c = 0; c < 4; ++c) Px(x, y0_ + y)[c] = col[size_t(y) * 4 + size_t(c)];
  }
}

void Canvas::AddShadow(float radius, Color color, Vec2 offset, float strength) {
  Canvas shade(width_, height_, y0_, y1_, kTransparent);
  const auto tint = Premul(color);
  for (size_t i = 0; i < px_.size(); i += 4) {
    const float a = px_[i + 3] * strength;
    // The tint is premultiplied, so scaling all four channels by the canvas's alpha gives a valid
    // premultiplied silhouette.
    for (size_t c = 0; c < 4; ++c) shade.px_[i + c] = tint[c] * a;
  }
  shade.Blur(radius);
  // Drawn underneath and after the blur, so the existing picture stays in front of its own shadow.
  Draw(shade, offset, Blend::Under);
}

void Canvas::Draw(const Canvas& src, Vec2 offset, Blend blend, float opacity) {
  // Offsets round to whole pixels, so the source is copied without resampling. The loop limits
  // keep to rows that both canvases hold.
  const int ox = int(std::lround(offset.x)), oy = int(std::lround(offset.y));
  for (int y = std::max(y0_, oy + src.y0_); y < std::min(y1_, oy + src.y1_); ++y)
    for (int x = std::max(0, ox); x < std::min(width_, ox + src.width_); ++x)
      BlendPixel(Px(x, y), src.Px(x - ox, y - oy), blend, opacity);
}

void Canvas::DrawTransformed(const Canvas& src, const Affine& m, Blend blend, float opacity) {
  const Rect area = m.MapBounds(Rect{0, 0, float(src.width_), float(src.height_)})
                        .Expanded(1)
                        .Intersected(Rect{0, float(y0_), float(width_), float(y1_)});
  if (area.Empty()) return;
  // Walking the target's pixels and mapping them back into the source leaves no holes when the
  // picture is enlarged.
  const Affine inv = m.Inverse();
  for (int y = int(area.y0); y < int(std::ceil(area.y1)); ++y) {
    for (int x = int(area.x0); x < int(std::ceil(area.x1)); ++x) {
      // Pixel centres lie at halves while samples are indexed by whole numbers. Taking the half
      // off again makes an identity transform hit one sample with weight 1.
      const Vec2 s = inv.Apply({float(x) + 0.5f, float(y) + 0.5f}) - Vec2{0.5f, 0.5f};
      const int sx = int(std::floor(s.x)), sy = int(std::floor(s.y));
      const float fx = s.x - float(sx), fy = s.y - float(sy);
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const int qx = sx + i, qy = sy + j;
          // Samples outside the source add nothing and their weight is not shared out, so the
          // border fades over a pixel.
          if (!src.Holds(qx, qy)) continue;
          const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
          const float* q = src.Px(qx, qy);
          for (int c = 0; c < 4; ++c) acc[c] += q[c] * w;
        }
      // An empty sample changes nothing in most modes, but Replace must still write it to clear
      // what was there.
      if (acc[3] > 0 || blend == Blend::Replace) BlendPixel(Px(x, y), acc, blend, opacity);
    }
  }
}

void Canvas::Apply(const std::function<Color(Vec2, Color)>& fn) {
  // The function receives and returns straight colours, and its result overwrites the pixel
  // instead of blending.
  for (int y = y0_; y < y1_; ++y)
    for (int x = 0; x < width_; ++x) Set(x, y, fn({float(x) + 0.5f, float(y) + 0.5f}, At(x, y)));
}

Color Canvas::At(int x, int y) const {
  if (!Holds(x, y)) return kTransparent;
  const float* p = Px(x, y);
  if (p[3] <= 0) return kTransparent;
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::Set(int x, int y, Color c) {
  if (!Holds(x, y)) return;
  // Only alpha is limited here. Colour channels above 1 are kept and are capped when Quantize
  // makes bytes.
  const auto p = Premul(Color{c.r, c.g, c.b, Clamp01(c.a)});
  std::copy(p.begin(), p.end(), Px(x, y));
}

void Canvas::Plot(int x, int y, Color c, Blend blend) {
  if (!Holds(x, y)) return;
  const auto p = Premul(c);
  BlendPixel(Px(x, y), p.data(), blend);
}

Image Canvas::ToImage(bool dither) const {
  Image img;
  img.width = width_;
  // The image has only the held rows, so a band gives a strip; WriteRows places such a strip in
  // the full picture.
  img.height = y1_ - y0_;
  img.rgba.resize(px_.size());
  Quantize(img.rgba.data(), dither);
  return img;
}

void Canvas::WriteRows(Image& picture, bool dither) const {
  if (picture.width != width_ || picture.height != height_) return;
  // Once the buffer has its full size this does nothing, so rows written by earlier bands survive.
  picture.rgba.resize(size_t(width_) * size_t(height_) * 4);
  Quantize(picture.rgba.data() + size_t(y0_) * size_t(width_) * 4, dither);
}

void Canvas::Quantize(std::uint8_t* out, bool dither) const {
  // A 4x4 Bayer pattern, centred on zero, in units of one 8-bit step; in the picture's rows,
  // so bands line up.
  static constexpr float kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  // v is positive where it is rounded (see the ramp above).
  auto byte = [](float v) {
    // v is positive here, and lround would move some pixels.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return std::uint8_t(v <= 0 ? 0 : (v >= 255 ? 255 : int(v + 0.5f)));
  };
  // Each call writes only its own rows of out, so separate ranges can run at the same time.
  auto rows = [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const int y = y0_ + r;
      for (int x = 0; x < width_; ++x) {
        const size_t i = (size_t(r) * size_t(width_) + size_t(x)) * 4;
        const float a = Clamp01(px_[i + 3]);
        const std::uint8_t ab = byte(a * 255.f);
        // Alpha that rounds to zero clears the colour as well, and this keeps the division below
        // away from zero.
        if (ab == 0) {
          out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
          continue;
        }
        // Offsets run from -0.469 to 0.469 of a step, under half, so a colour that already sits on
        // a whole byte value does not move. Alpha is not dithered.
        const float offset = dither ? (kBayer[(y & 3) * 4 + (x & 3)] + 0.5f) / 16.f - 0.5f : 0.f;
        const float k = 255.f / a;
        for (size_t c = 0; c < 3; ++c) out[i + c] = byte(std::min(255.f, px_[i + c] * k) + offset);
        out[i + 3] = ab;
      }
    }
  };
  // Only big canvases are worth the threads.
  const int held = y1_ - y0_;
  // Rows are shared out from 65536 held pixels upwards.
  if (size_t(width_) * size_t(held) >= size_t{256} * 256)
    ParallelRows(held, rows);
  else
    rows(0, held);
}

// Keeps one band of float pixels at a time beside the finished bytes. The callback runs once per
// band and must draw the same whole picture each time, in picture coordinates.
Image PaintInBands(int width, int height, const std::function<void(Canvas&)>& paint, bool dither,
                   int bandRows) {
  Image img;
  img.width = std::max(0, width);
  img.height = std::max(0, height);
  img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
  const int step = std::max(1, bandRows);
  for (int y = 0; y < img.height; y += step) {
    // Band clamps the end row, so the last strip may be short: 100 rows in steps of 32 end with
    // one of 4 rows.
    Canvas band = Canvas::Band(img.width, img.height, y, y + step);
    paint(band);
    band.WriteRows(img, dither);
  }
  return img;
}

}  // namespace art
