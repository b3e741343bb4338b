// The seeded generator: exclusive integer ranges, inclusive float ranges, repeatable runs.
#include <set>

#include "engine/random.h"
#include "engine/world.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::Random;

// An even split would be 1000 each with a spread of about 22, so 850 leaves a wide margin. The
// fixed seed also makes every run draw the same numbers.
TEST(Random, RangeZeroTwoGivesOnlyZeroAndOneAndBothOften) {
  Random rng(3);
  int counts[2] = {};
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.Range(0, 2);
    // Must stop the test at once, since v is the index into counts on the next line.
    ASSERT_TRUE(v == 0 || v == 1) << v;
    ++counts[v];
  }
  EXPECT_GT(counts[0], 850);
  EXPECT_GT(counts[1], 850);
}

// From -3 up to but not including 4 there are seven values, all expected within 1000 draws. A top
// equal to or below the bottom is no error and gives the bottom.
TEST(Random, IntegerRangeCoversEveryValueBelowTheTopAndEmptyRangesGiveTheBottom) {
  Random rng(11);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = rng.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(rng.Range(5, 5), 5);
  EXPECT_EQ(rng.Range(5, 2), 5);
}

TEST(Random, FloatRangeStaysWithinItsBounds) {
  Random rng(5);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 5000; ++i) {
    const float v = rng.Range(-2.5f, 1.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 1.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float u = rng.Value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
  }
  EXPECT_LT(lo, -2.4f);  // the whole span is used
  EXPECT_GT(hi, 1.4f);
  EXPECT_EQ(rng.Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    EXPECT_EQ(a.Range(0.f, 1.f), b.Range(0.f, 1.f));
    differs = differs || x != c.Range(0, 1000);
    // Keeps c at the same number of draws as a until a difference turns up, so the difference
    // comes from the seed. After that the || above skips c's integer draw, which no longer
    // matters.
    c.Range(0.f, 1.f);
  }
  EXPECT_TRUE(differs);
  a.Seed(42);
  Random fresh(42);
  EXPECT_EQ(a.NextU64(), fresh.NextU64());
}

TEST(Random, StateMovesWithEveryDrawAndEqualStatesDrawAlike) {
  Random a(7), b(7);
  EXPECT_EQ(a.State(), b.State());
  const auto before = a.State();
  a.Range(0, 10);
  EXPECT_NE(a.State(), before) << "a draw that leaves the state alone would hide a desync";
  EXPECT_NE(a.State(), b.State());
  b.Range(0.f, 1.f);  // one draw of another kind takes one step too
  EXPECT_EQ(a.State(), b.State());
  EXPECT_EQ(a.NextU64(), b.NextU64());
}

// The wide range makes a chance match unlikely, so equal values mean that the world hands its seed
// to the generator unchanged.
TEST(Random, WorldGeneratorFollowsTheWorldsSeed) {
  engine::World first(99), second(99);
  Random plain(99);
  for (int i = 0; i < 10; ++i) {
    const int v = first.Rng().Range(0, 1 << 30);
    EXPECT_EQ(v, second.Rng().Range(0, 1 << 30));
    EXPECT_EQ(v, plain.Range(0, 1 << 30));
  }
}

}  // namespace
}  // namespace enginetest
