/*
 * Lists the skins whose source is the random roll and draws one of those the player does not own
 * yet.
 */
#include "shop/random_roll.h"

#include <algorithm>

#include "engine/random.h"
#include "shop/catalogue.h"

namespace shop {

std::vector<std::string> RandomSkinNames() {
  std::vector<std::string> names;
  for (const SkinEntry& s : Skins())
    if (s.source == SkinSource::RandomRoll) names.push_back(s.displayName);
  return names;
}

int RollRandomSkin(const std::vector<std::string>& names,
                   const std::function<bool(const std::string&)>& owned, engine::Random& rng) {
  // all_of is true for an empty list, which keeps Range from being called with nothing to choose
  // from.
  if (std::all_of(names.begin(), names.end(), owned)) return -1;
  const int n = static_cast<int>(names.size());
  int i = rng.Range(0, n);
  while (owned(names[size_t(i)])) i = rng.Range(0, n);
  return i;
}

}  // namespace shop
