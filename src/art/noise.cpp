/*
 * Turns integer lattice points into repeatable pseudo-random floats and builds smooth, layered and
 * cellular noise from them. Smooth noise blends the hashes of a cell's four corners, the fractal
 * form sums such layers, and the cellular form measures the distance to hashed points. Tiling
 * comes from wrapping lattice coordinates before they are hashed. Nothing is stored between calls,
 * so their order does not matter.
 */
#include "art/noise.h"

#include <algorithm>
#include <cmath>

#include "art/geometry.h"

namespace art {
namespace {

int Wrap(int v, int period) {
  // A period of zero or less turns wrapping off. The % operator keeps the sign of v, so Wrap(-1,
  // 4) gets -1 and adds 4 to give 3.
  if (period <= 0) return v;
  const int m = v % period;
  return m < 0 ? m + period : m;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h =
      std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the largest result stays below 1 instead of rounding up to
  // it.
  return float(h >> 8) / float(1u << 24);
}

float ValueNoise(float x, float y, std::uint32_t seed, int period) {
  return ValueNoise(x, y, seed, period, period);
}

float ValueNoise(float x, float y, std::uint32_t seed, int periodX, int periodY) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
  const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
  const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
  const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain, int period) {
  return Fbm(x, y, seed, octaves, gain, period, period);
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain, int periodX, int periodY) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < std::max(1, octaves); ++i) {
    sum += amp * ValueNoise(x, y, seed + std::uint32_t(i) * 1013u, periodX, periodY);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    // Coordinates double too, so the tile keeps its size: period 4 becomes 8 as x = 4 becomes 8.
    // Zero stays zero.
    periodX *= 2;
    periodY *= 2;
  }
  return sum / norm;
}

float CellNoise(float x, float y, std::uint32_t seed, int period) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  float best = 8;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      // Only the hash uses wrapped cells; the point keeps its unwrapped position, so distances
      // across the seam stay right.
      const int wx = Wrap(cx, period), wy = Wrap(cy, period);
      const float px = float(cx) + Hash01(wx, wy, seed);
      const float py = float(cy) + Hash01(wx, wy, seed ^ 0x5bd1e995u);
      best = std::min(best, Hypot(px - x, py - y));
    }
  }
  return best;
}

}  // namespace art
