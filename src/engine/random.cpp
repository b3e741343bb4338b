/*
 * Expands one seed into four state words that each draw advances, and derives whole numbers and
 * floats from that single stream.
 */
#include "engine/random.h"

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a state
  // NextU64 would never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: fast, well distributed, and the same on every platform (unlike <random>'s
// distributions).
std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int lo, int hiExclusive) {
  // An empty range consumes no draw.
  if (hiExclusive <= lo) return lo;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  // Rejection keeps the draw exactly uniform.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  // Redraws values past the last whole multiple of span: for span 10 the top six, which would
  // favour remainders 0 to 5.
  do {
    v = NextU64();
  } while (v >= limit);
  return static_cast<int>(lo + static_cast<std::int64_t>(v % span));
}

float Random::Value() {
  // 24 bits fit a float exactly; all ones give exactly 1.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace engine
