#pragma once
// What a press that the balance cannot pay for tells the player: how many coins are missing and
// where coins come from, as a notice over the screen.
#include <cstdint>
#include <string>

#include "engine/world.h"

namespace shop {

std::string ShortOfCoinsText(std::int64_t price, std::int64_t balance);
void SayShortOfCoins(engine::World& world, std::int64_t price, std::int64_t balance);

}  // namespace shop
