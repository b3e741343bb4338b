/*
 * Places the portrait view in an output, converts mouse points into it, and breaks repeating
 * textures into pieces whose uvs stay within one picture. Repeats take one of two routes:
 * AppendWrapped clips a triangle against the uv cells it spans and fans the pieces back into
 * triangles, while AsPlainQuad recognises six vertices as an upright quad, which TileCopies turns
 * into texel-to-pixel copies, one axis at a time through Spans. The functions keep no state
 * between calls.
 */
#include "backend/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace backend::sdl {

ViewRect FitPortrait(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
  // Integer compare: w / h > 9 / 16 without rounding trouble.
  if (static_cast<long long>(w) * 16 <= static_cast<long long>(h) * 9) return {0, 0, w, h};
  // Adding 8 rounds to the nearest pixel: a 1920 x 1080 output gives (9720 + 8) / 16 = 608,
  // starting at x = 656. As w is above h * 9 / 16 here, the band never exceeds w and the offset is
  // not negative.
  const int bandW = std::max(1, static_cast<int>((static_cast<long long>(h) * 9 + 8) / 16));
  return {(w - bandW) / 2, 0, bandW, h};
}

engine::Vec2 WindowPointToView(float x, float y, int winW, int winH, int outW, int outH,
                               const ViewRect& view) {
  const float sx = winW > 0 ? static_cast<float>(outW) / winW : 1.f;
  const float sy = winH > 0 ? static_cast<float>(outH) / winH : 1.f;
  const float px = x * sx - view.x, py = y * sy - view.y;
  // py runs down from the view's top, hence the flip. Points outside the view are not clamped.
  return {px, view.h - py};
}

namespace {

constexpr float kEdge = 1e-4f;  // uv this close to a whole number counts as on it
constexpr int kMaxCells = 64;   // a triangle tiled more often than this is clamped instead

engine::Vertex Lerp(const engine::Vertex& a, const engine::Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t, engine::Color::Lerp(a.color, b.color, t),
          a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of poly where sign * (uv[axis] - limit) >= 0 (Sutherland-Hodgman, one edge).
void ClipAxis(std::vector<engine::Vertex>& poly, std::vector<engine::Vertex>& scratch, int axis,
              float limit, float sign) {
  scratch.clear();
  const auto side = [&](const engine::Vertex& v) {
    return sign * ((axis == 0 ? v.uv.x : v.uv.y) - limit);
  };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const engine::Vertex& a = poly[i];
    const engine::Vertex& b = poly[(i + 1) % poly.size()];
    const float da = side(a), db = side(b);
    if (da >= 0) scratch.push_back(a);
    // The signs differ here, so the divisor cannot be zero. With da = -0.25 and db = 0.75, t is
    // 0.25, where the edge meets the limit.
    if ((da < 0) != (db < 0)) scratch.push_back(Lerp(a, b, da / (da - db)));
  }
  poly.swap(scratch);
}

engine::Vertex Shifted(engine::Vertex v, float cu, float cv) {
  v.uv = {std::clamp(v.uv.x - cu, 0.f, 1.f), std::clamp(v.uv.y - cv, 0.f, 1.f)};
  return v;
}

}  // namespace

void AppendWrapped(const engine::Vertex* tri, std::vector<engine::Vertex>& out) {
  float minU = tri[0].uv.x, maxU = minU, minV = tri[0].uv.y, maxV = minV;
  for (int i = 1; i < 3; ++i) {
    minU = std::min(minU, tri[i].uv.x);
    maxU = std::max(maxU, tri[i].uv.x);
    minV = std::min(minV, tri[i].uv.y);
    maxV = std::max(maxV, tri[i].uv.y);
  }
  if (!std::isfinite(minU + maxU + minV + maxV)) return;  // nothing sensible to draw
  // The tolerance stops rounding noise from adding sliver cells: 0.99995 to 2.00005 gives u0 = 1
  // and u1 = 2. The max keeps one cell when all three uvs sit on the same line.
  const float u0 = std::floor(minU + kEdge), u1 = std::max(u0 + 1, std::ceil(maxU - kEdge));
  const float v0 = std::floor(minV + kEdge), v1 = std::max(v0 + 1, std::ceil(maxV - kEdge));
  const int cellsU = static_cast<int>(u1 - u0), cellsV = static_cast<int>(v1 - v0);
  if ((cellsU == 1 && cellsV == 1) || static_cast<long long>(cellsU) * cellsV > kMaxCells) {
    for (int i = 0; i < 3; ++i)
      out.push_back(Shifted(tri[i], cellsU == 1 ? u0 : 0.f, cellsV == 1 ? v0 : 0.f));
    return;
  }
  std::vector<engine::Vertex> poly, scratch;
  for (int j = 0; j < cellsV; ++j)
    for (int i = 0; i < cellsU; ++i) {
      const float cu = u0 + i, cv = v0 + j;
      poly.assign(tri, tri + 3);
      // For u from 0.5 to 1.5, cell 0 keeps the part up to 1 and cell 1 the rest, which Shifted
      // then moves to 0..0.5.
      ClipAxis(poly, scratch, 0, cu, 1);
      if (poly.size() >= 3) ClipAxis(poly, scratch, 0, cu + 1, -1);
      if (poly.size() >= 3) ClipAxis(poly, scratch, 1, cv, 1);
      if (poly.size() >= 3) ClipAxis(poly, scratch, 1, cv + 1, -1);
      // Clipping keeps the piece convex, so a fan from corner 0 covers it: five corners give three
      // triangles, fewer than three give none.
      for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
        out.push_back(Shifted(poly[0], cu, cv));
        out.push_back(Shifted(poly[k], cu, cv));
        out.push_back(Shifted(poly[k + 1], cu, cv));
      }
    }
}

std::optional<PlainQuad> AsPlainQuad(const engine::Vertex* v) {
  // tl, tr, br, tl, br, bl
  const engine::Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[5];
  const auto same = [](const engine::Vertex& a, const engine::Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y;
  };
  if (!same(v[3], tl) || !same(v[4], br)) return std::nullopt;
  if (tl.position.y != tr.position.y || bl.position.y != br.position.y ||
      tl.position.x != bl.position.x || tr.position.x != br.position.x)
    return std::nullopt;
  if (tl.uv.y != tr.uv.y || bl.uv.y != br.uv.y || tl.uv.x != bl.uv.x || tr.uv.x != br.uv.x)
    return std::nullopt;
  PlainQuad q{tl.position.x, tl.position.y, br.position.x, br.position.y, tl.uv.x,
              tl.uv.y,       br.uv.x,       br.uv.y,       tl.color};
  // Negated as a whole so that NaN fails too, along with flipped and zero-sized quads; Spans
  // divides by u1 - u0 and relies on this.
  if (!(q.x0 < q.x1 && q.y0 < q.y1 && q.u0 < q.u1 && q.v0 < q.v1)) return std::nullopt;
  for (int i = 1; i < 6; ++i)
    if (!(v[i].color == tl.color)) return std::nullopt;
  return q;
}

namespace {

struct Span {
  int s = 0, n = 0;    // texels
  float d = 0, w = 0;  // pixels
};

// One axis: the whole uv cells of [u0, u1], each as whole texels and where they land on
// [p0, p1].
std::vector<Span> Spans(float u0, float u1, float p0, float p1, int texels) {
  std::vector<Span> out;
  const float first = std::floor(u0), last = std::ceil(u1);
  if (texels <= 0 || last - first > kMaxCells) return out;
  const float perU = (p1 - p0) / (u1 - u0);
  for (float k = first; k < last; ++k) {
    const float a = std::max(u0, k) - k, b = std::min(u1, k + 1) - k;
    const int s0 = std::clamp(static_cast<int>(std::floor(a * texels)), 0, texels);
    const int s1 = std::clamp(static_cast<int>(std::ceil(b * texels)), 0, texels);
    if (s1 <= s0) continue;
    // Measured from the whole texel, not from u0, so the scale stays even. With u 0.5 to 1.5 on
    // pixels 0 to 100 and 4 texels, cell 0 sends texels 2 and 3 to 0..50, and cell 1 sends texels
    // 0 and 1 to 50..100.
    const float d0 = p0 + (k + float(s0) / texels - u0) * perU;
    const float d1 = p0 + (k + float(s1) / texels - u0) * perU;
    out.push_back({s0, s1 - s0, d0, d1 - d0});
  }
  return out;
}

}  // namespace

std::vector<TileCopy> TileCopies(const PlainQuad& q, int texW, int texH) {
  std::vector<TileCopy> out;
  const std::vector<Span> xs = Spans(q.u0, q.u1, q.x0, q.x1, texW);
  const std::vector<Span> ys = Spans(q.v0, q.v1, q.y0, q.y1, texH);
  for (const Span& y : ys)
    for (const Span& x : xs) out.push_back({x.s, y.s, x.n, y.n, x.d, y.d, x.w, y.w});
  return out;
}

}  // namespace backend::sdl
