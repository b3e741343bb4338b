#pragma once
// Colours for the painter: straight (not premultiplied) RGBA with channels 0..1.
#include <algorithm>
#include <cstdint>

namespace art {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  // 0xRRGGBB, opaque unless an alpha is given.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
            float(rgb & 255) / 255.f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards white (t > 0) or black (t < 0) by |t|, alpha kept.
  constexpr Color Lighter(float t) const {
    return t >= 0 ? Color{r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}
                  : Color{r * (1 + t), g * (1 + t), b * (1 + t), a};
  }
  constexpr Color Darker(float t) const { return Lighter(-t); }
};

inline constexpr Color kTransparent{0, 0, 0, 0};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};

// Interpolates premultiplied, so fading to a transparent colour does not darken the edge.
constexpr Color Mix(Color x, Color y, float t) {
  const float a = x.a + (y.a - x.a) * t;
  if (a <= 0) return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, 0};
  const float r = x.r * x.a + (y.r * y.a - x.r * x.a) * t;
  const float g = x.g * x.a + (y.g * y.a - x.g * x.a) * t;
  const float b = x.b * x.a + (y.b * y.a - x.b * x.a) * t;
  return {r / a, g / a, b / a, a};
}

// Porter-Duff "source over destination" on straight-alpha colours.
constexpr Color Over(Color src, Color dst) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return kTransparent;
  const float k = dst.a * (1 - src.a);
  return {(src.r * src.a + dst.r * k) / a, (src.g * src.a + dst.g * k) / a,
          (src.b * src.a + dst.b * k) / a, a};
}

// HSV with hue in turns (0..1), for colour families such as ship skins.
inline Color Hsv(float h, float s, float v, float alpha = 1) {
  h = h - float(int(h));
  if (h < 0) h += 1;
  const float x = h * 6;
  const int i = std::min(5, int(x));
  const float f = x - float(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

// Perceptual lightness, chroma and hue (OKLCh; hue in turns) of an sRGB colour, and back.
struct Lch {
  float l = 0, c = 0, h = 0;
};
Lch ToLch(Color c);
Color FromLch(Lch lch, float alpha = 1);

// The colour in shadow: darker by `amount` (0..1) of its lightness while keeping its hue and its
// colourfulness, so yellow stays a deep gold rather than olive and pink a deep rose rather than
// mauve (as scaling the channels would make them).
Color Shade(Color c, float amount);

}  // namespace art
