#pragma once
// Plane geometry for the painter: points, boxes and affine maps. Canvas coordinates are in
// pixels, x to the right and y down, with pixel (i, j) covering [i, i+1) x [j, j+1).
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math.h"

namespace art {

inline constexpr float kPi = 3.14159265358979323846f;

using engine::Vec2;  // the engine's point type: one type from the engine up to the painter

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Hypot(float x, float y) { return std::sqrt(x * x + y * y); }  // no overflow care
inline float Length(Vec2 v) { return Hypot(v.x, v.y); }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// The unit vector at `angle` radians; 0 points right and angles grow clockwise on screen.
inline Vec2 Polar(float angle, float radius = 1) {
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// Axis-aligned box; empty when x1 <= x0 or y1 <= y0.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static constexpr Rect XYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
  static Rect Everything() {
    const float big = std::numeric_limits<float>::max() / 4;
    return {-big, -big, big, big};
  }
  constexpr bool Empty() const { return !(x1 > x0 && y1 > y0); }
  constexpr float Width() const { return x1 - x0; }
  constexpr float Height() const { return y1 - y0; }
  constexpr Vec2 Center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  Rect Expanded(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Rect Moved(Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
  Rect United(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  Rect Intersected(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// p' = (a*x + c*y + e, b*x + d*y + f). `A * B` applies B first, then A.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static constexpr Affine Identity() { return {}; }
  static constexpr Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static constexpr Affine Scale(float s) { return Scale(s, s); }
  static Affine Rotate(float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The same maps about a pivot other than the origin.
  static Affine RotateAbout(float angle, Vec2 pivot) {
    return Translate(pivot) * Rotate(angle) * Translate(-pivot);
  }
  static Affine ScaleAbout(float sx, float sy, Vec2 pivot) {
    return Translate(pivot) * Scale(sx, sy) * Translate(-pivot);
  }

  constexpr Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
  }
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float Determinant() const { return a * d - b * c; }
  Affine Inverse() const {
    const float det = Determinant();
    const float k = det != 0 ? 1 / det : 0;
    const float ia = d * k, ib = -b * k, ic = -c * k, id = a * k;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
  }
  // Smallest and largest stretch of the linear part (its singular values).
  float MinStretch() const { return Stretches(false); }
  float MaxStretch() const { return Stretches(true); }
  Rect MapBounds(const Rect& r) const {
    if (r.Empty()) return r;
    const Vec2 p[4] = {Apply({r.x0, r.y0}), Apply({r.x1, r.y0}), Apply({r.x0, r.y1}),
                       Apply({r.x1, r.y1})};
    Rect out{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Vec2& q : p) {
      out.x0 = std::min(out.x0, q.x);
      out.y0 = std::min(out.y0, q.y);
      out.x1 = std::max(out.x1, q.x);
      out.y1 = std::max(out.y1, q.y);
    }
    return out;
  }

 private:
  float Stretches(bool largest) const {
    // Singular values of [[a c][b d]] from the eigenvalues of M^T M.
    const float p = a * a + b * b, q = a * c + b * d, r = c * c + d * d;
    const float mean = (p + r) / 2;
    const float spread = std::sqrt(std::max(0.f, (p - r) * (p - r) / 4 + q * q));
    return std::sqrt(std::max(0.f, largest ? mean + spread : mean - spread));
  }
};

}  // namespace art
