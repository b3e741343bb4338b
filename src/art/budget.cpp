/*
 * Totals the bytes held and, when over budget, drops pictures in order of age.
 */
#include "art/budget.h"

#include <algorithm>

namespace art {

std::vector<std::string> OverBudget(std::vector<HeldAsset> held, std::size_t budget, long now,
                                    long keepFrames) {
  std::size_t total = 0;
  for (const HeldAsset& a : held) total += a.bytes;
  std::vector<std::string> out;
  if (total <= budget) return out;
  std::sort(held.begin(), held.end(), [](const HeldAsset& a, const HeldAsset& b) {
    return a.lastUsed != b.lastUsed ? a.lastUsed < b.lastUsed : a.name < b.name;
  });
  for (const HeldAsset& a : held) {
    // Sorted by age, so one recent entry ends it: with now 100 and keepFrames 10, frame 90 may go,
    // 91 stays.
    if (total <= budget || a.lastUsed > now - keepFrames) break;
    out.push_back(a.name);
    total -= a.bytes;
  }
  return out;
}

}  // namespace art
