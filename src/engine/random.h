#pragma once
// One seeded generator for the game, so a run can be repeated exactly from its seed.
#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // A whole number drawn uniformly from lo (inclusive) to hiExclusive; lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // A float from lo to hi, both inclusive.
  float Range(float lo, float hi);
  float Value();  // 0..1 inclusive
  std::uint64_t NextU64();
  // The generator's whole state, read only: two generators with equal states draw alike.
  std::array<std::uint64_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }

 private:
  std::uint64_t s_[4] = {};
};

}  // namespace engine
