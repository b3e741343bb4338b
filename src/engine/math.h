/*
 * Plain value types whose operators return new values, so they can be passed and combined freely,
 * many of them at compile time. Vector and rectangle values have no range limits. Colour channels
 * are floats that may leave 0..1 during arithmetic and are clamped only on conversion to bytes.
 * Clamp01 and the class built on it instead limit a value at the moment it is stored.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours and rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares the floats exactly, so two results that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 passed where a Vec3 is expected gets z = 0 and any depth held before is
  // lost.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with channels 0..1. Colours written on a 0..255 scale go through Rgba255.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Only divides: 51 becomes 0.2, and an input above 255 gives a channel above 1.
  static constexpr Color Rgba255(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Tints channel by channel, alpha included: two alphas of 0.5 give 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
  // t is not clamped: 0 gives p, 1 gives q, and a value outside 0..1 goes past them.
  static Color Lerp(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
  std::uint8_t R8() const { return To8(r); }
  std::uint8_t G8() const { return To8(g); }
  std::uint8_t B8() const { return To8(b); }
  std::uint8_t A8() const { return To8(a); }

 private:
  // Clamps before scaling so the result fits a byte, then rounds to nearest: 0.5 becomes 127.5 and
  // is stored as 128.
  static std::uint8_t To8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  }
};

// Axis-aligned rectangle, y up, given by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + w, y + h}; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // All four edges count as inside, so two rectangles that share an edge both contain a point on
  // it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr bool operator==(const Rect&) const = default;
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

inline float Clamp01(float v) {
  // Written as a negated comparison because every comparison with NaN is false; `v < 0.f` would
  // let NaN through.
  if (!(v >= 0.f)) return 0.f;  // also catches NaN
  return v > 1.f ? 1.f : v;
}

// A float that can only hold 0..1: writing 1.3 stores 1, writing -0.2 stores 0.
class Clamped01 {
 public:
  constexpr Clamped01() = default;
  Clamped01(float v) : v_(Clamp01(v)) {}  // NOLINT: implicit by design, reads like a float
  Clamped01& operator=(float v) {
    v_ = Clamp01(v);
    return *this;
  }
  operator float() const { return v_; }  // NOLINT
 private:
  // Starts full, at 1, unlike the zero defaults of the vectors.
  float v_ = 1.f;
};

}  // namespace engine
