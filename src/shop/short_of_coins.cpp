#include "shop/short_of_coins.h"

#include <cstdint>

namespace shop {

std::string ShortOfCoinsText(std::int64_t price, std::int64_t balance) {
  return "Not enough coins: " + std::to_string(price - balance) +
         " more\nEarn coins in runs and quests";
}

void SayShortOfCoins(engine::World& world, std::int64_t price, std::int64_t balance) {
  // A price label that does not read as a number is out of reach, not a sum to tell.
  if (price <= balance || price >= INT32_MAX) return;
  world.ShowNotice(ShortOfCoinsText(price, balance), 3.5);
}

}  // namespace shop
