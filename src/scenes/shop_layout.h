#pragma once
// The shop's prices, which come with the scene: the coin ships by family, the shockwave colours by
// style. Read by the shop's builder and by the autopilot's shopping.
#include <array>

namespace scenes::layout {

// Families 0 to 2 are open from the start; each later one opens five career levels after the one
// before and costs more.
inline constexpr std::array<int, 12> kCoinSkinPrices{500,  750,  1000, 1500, 2000, 2500,
                                                     3000, 4000, 5000, 6000, 8000, 10000};
inline int CoinSkinPrice(int group) {
  return group >= 0 && group < 12 ? kCoinSkinPrices[static_cast<size_t>(group)] : 0;
}

// By style: Spicy, Full, Lil, Edgy (material 1 to 4).
inline constexpr std::array<int, 4> kShockwavePrices{300, 600, 900, 1200};
inline int ShockwavePrice(int materialIndex) {
  return materialIndex >= 1 && materialIndex <= 4
             ? kShockwavePrices[static_cast<size_t>(materialIndex - 1)]
             : 0;
}

}  // namespace scenes::layout
