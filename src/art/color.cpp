#include "art/color.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr float kTurn = 6.2831853f;

float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToGamma(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Linear sRGB of an OKLab colour (Ottosson's matrices).
void LabToLinear(float L, float a, float b, float out[3]) {
  const float l = std::pow(L + 0.3963377774f * a + 0.2158037573f * b, 3.f);
  const float m = std::pow(L - 0.1055613458f * a - 0.0638541728f * b, 3.f);
  const float s = std::pow(L - 0.0894841775f * a - 1.2914855480f * b, 3.f);
  out[0] = 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
  out[1] = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
  out[2] = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
}

}  // namespace

Lch ToLch(Color c) {
  const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  const float L = 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s;
  const float A = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
  const float B = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
  float h = std::atan2(B, A) / kTurn;
  if (h < 0) h += 1;
  return {L, std::sqrt(A * A + B * B), h};
}

Color FromLch(Lch lch, float alpha) {
  // Out of gamut: the same lightness and hue with less chroma, found by halving.
  float lo = 0, hi = lch.c, rgb[3];
  auto fits = [&](float c) {
    LabToLinear(lch.l, c * std::cos(lch.h * kTurn), c * std::sin(lch.h * kTurn), rgb);
    return std::all_of(rgb, rgb + 3, [](float x) { return x >= -1e-4f && x <= 1 + 1e-4f; });
  };
  if (!fits(hi)) {
    for (int i = 0; i < 20; ++i) {
      const float mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    fits(lo);
  }
  return {ToGamma(std::clamp(rgb[0], 0.f, 1.f)), ToGamma(std::clamp(rgb[1], 0.f, 1.f)),
          ToGamma(std::clamp(rgb[2], 0.f, 1.f)), alpha};
}

Color Shade(Color c, float amount) {
  amount = std::clamp(amount, 0.f, 1.f);
  Lch lch = ToLch(c);
  // Towards a deep shadow rather than towards black, so light colours stay light enough for
  // their hue to read (a dark yellow is olive to the eye, however pure).
  const float floor = std::min(0.3f, 0.5f * lch.l);
  lch.l -= amount * (lch.l - floor);
  // Yellows turn a little warmer in shade, as gold does, instead of greener.
  const float yellow = std::clamp(1 - std::fabs(lch.h - 0.3f) / 0.06f, 0.f, 1.f);
  lch.h -= 0.035f * std::min(1.f, amount / 0.3f) * yellow;
  return FromLch(lch, c.a);
}

}  // namespace art
