#pragma once
// The random skin roll shared by the offers after a ranked run and in the career.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace shop {

// The display names of the skins that are never sold and only won from an offer, in shop order.
std::vector<std::string> RandomSkinNames();

// An index into `names` drawn uniformly among the names not owned; -1 when every one is owned
// (or the list is empty), so that the offer ends at once. Redraws while the drawn one is owned,
// as many times as it takes; the loop ends because at least one is known to be free.
int RollRandomSkin(const std::vector<std::string>& names,
                   const std::function<bool(const std::string&)>& owned, engine::Random& rng);

}  // namespace shop
