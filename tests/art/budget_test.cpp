// Which held pictures the budget releases.
#include "art/budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Checks which assets are released, oldest use first, when the held sizes exceed a budget and
// recently drawn ones must stay.
TEST(AssetBudget, ReleasesTheLeastRecentlyUsedUntilItFitsAndNeverWhatIsOnScreen) {
  // Frame 100 now; anything drawn in the last 10 frames stays.
  const std::vector<art::HeldAsset> held = {
      {"menu", 40, 20}, {"skin", 30, 50}, {"ship", 20, 95}, {"bullet", 10, 100}};
  struct Case {
    const char* why;
    std::size_t budget;
    Names released;
  };
  // The sizes add up to 100. At budget 50, dropping menu leaves 60, so skin goes too, leaving 30.
  const Case cases[] = {
      {"fits: nothing released", 100, {}},
      {"one over: the oldest goes", 99, {"menu"}},
      {"the oldest is not enough: the next oldest too", 50, {"menu", "skin"}},
      {"what is on screen stays, even past the budget", 0, {"menu", "skin"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(art::OverBudget(held, c.budget, 100, 10), c.released) << c.why;
}

TEST(AssetBudget, EqualAgesGoInNameOrderSoTheChoiceIsTheSameEveryRun) {
  const std::vector<art::HeldAsset> held = {{"b", 10, 1}, {"a", 10, 1}, {"c", 10, 1}};
  // From 30, dropping a leaves 20, still over 15; dropping b leaves 10, so c stays.
  EXPECT_EQ(art::OverBudget(held, 15, 100, 10), (Names{"a", "b"}));
}

}  // namespace
