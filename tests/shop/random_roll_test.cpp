// The roll both random-skin offers share: uniform among the skins not owned, none when all are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/random.h"
#include "shop/catalogue.h"
#include "shop/random_roll.h"

namespace {

TEST(RandomRoll, TheTwelveRandomSkinsOfTheCatalogueInShopOrder) {
  const std::vector<std::string> names = shop::RandomSkinNames();
  ASSERT_EQ(names.size(), 12u);
  for (const std::string& n : names) {
    const shop::SkinEntry* skin = shop::FindSkin(n);
    // Stops the test on an unknown name, as the next line dereferences the entry.
    ASSERT_NE(skin, nullptr) << n;
    EXPECT_EQ(skin->source, shop::SkinSource::RandomRoll) << n;
  }
}

TEST(RandomRoll, DrawsOnlyUnownedSkinsEachAsOftenAndNoneWhenAllAreOwned) {
  const std::vector<std::string> names = shop::RandomSkinNames();
  struct Case {
    const char* what;
    std::set<std::string> owned;
  };
  // With twelve names these cases leave 12, 6, 1 and 0 skins free; the last one takes the separate
  // path below.
  const Case cases[] = {
      {"none owned", {}},
      {"every other owned", {names[0], names[2], names[4], names[6], names[8], names[10]}},
      {"eleven owned", {names.begin(), names.end() - 1}},
      {"all owned", {names.begin(), names.end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new generator with the same seed for each case makes the counts repeatable and independent
    // of the order of the cases.
    engine::Random rng(11);
    const auto owned = [&](const std::string& n) { return c.owned.count(n) > 0; };
    const int free = int(names.size() - c.owned.size());
    std::map<int, int> drawn;
    const int draws = 6000;
    // Counts draws by index into names; -1 is the roll's answer when nothing is left to win.
    for (int i = 0; i < draws; ++i) ++drawn[shop::RollRandomSkin(names, owned, rng)];
    if (free == 0) {
      EXPECT_EQ(drawn[-1], draws);
      continue;
    }
    // Together with the checks in the loop below, this shows that each free skin came up at least
    // once.
    EXPECT_EQ(int(drawn.size()), free);
    for (const auto& [index, count] : drawn) {
      ASSERT_GE(index, 0);
      EXPECT_FALSE(owned(names[size_t(index)])) << names[size_t(index)];
      // Uniform within a generous margin: about 4 standard deviations.
      const double expected = double(draws) / free;
      // With 12 free, 500 draws are expected and about 90 either way allowed; with 6 free, 1000
      // and about 127.
      EXPECT_NEAR(count, expected, 4 * std::sqrt(expected) + 1) << names[size_t(index)];
    }
  }
}

TEST(RandomRoll, AnEmptyListHasNothingToOffer) {
  engine::Random rng(3);
  // The predicate calls nothing owned, so the -1 comes from the empty list alone.
  EXPECT_EQ(shop::RollRandomSkin(
                {}, [](const std::string&) { return false; }, rng),
            -1);
}

}  // namespace
