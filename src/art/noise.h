#pragma once
// Seeded randomness for generated art: a small generator and lattice noise. Everything here
// is a pure function of its seed, so a picture or a tune is the same on every run.
#include <cstdint>

namespace art {

// SplitMix64: tiny, fast and good enough for placing stars or choosing notes.
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return float(Next() >> 40) / float(1ull << 24); }  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // lo when the range is empty.
  int Int(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return lo + int(Next() % std::uint64_t(hiExclusive - lo));
  }
  bool Chance(float p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

// A well-mixed hash of a lattice point, in [0, 1).
float Hash01(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1] with one lattice cell per unit. When period > 0 the noise
// repeats every `period` units in x and y, for textures that tile.
float ValueNoise(float x, float y, std::uint32_t seed, int period = 0);

// Fractal sum of `octaves` value-noise layers, each at twice the frequency and `gain` times the
// amplitude of the one before, rescaled to [0, 1]. A period carries over to every octave, so
// the sum tiles too.
float Fbm(float x, float y, std::uint32_t seed, int octaves = 5, float gain = 0.5f, int period = 0);

// The same with separate repeats across and down (0 = none), for tiles that are not square.
float ValueNoise(float x, float y, std::uint32_t seed, int periodX, int periodY);
float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain, int periodX, int periodY);

// Distance to the nearest of one random point per lattice cell (cellular noise), for craters
// and cells; about 0 at a point and up to about 1.
float CellNoise(float x, float y, std::uint32_t seed, int period = 0);

}  // namespace art
