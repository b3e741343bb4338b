/*
 * Gathers what the open shop currently sells into one list, then picks from it and purchases.
 * Three collectors append in a fixed order, skins, shockwaves, upgrades, each pairing a name and
 * price with a callback that presses the real shop script. The callbacks hold raw pointers to
 * scene objects, so the list lives only within one call.
 */
#include "scenes/shop_buyer.h"

#include <cstdint>
#include <functional>

#include "player_data/synced_variables.h"
#include "shop/ownership.h"
#include "shop/powerup.h"
#include "shop/shockwave_cards.h"
#include "shop/skin_cards.h"

namespace scenes {
namespace {

struct Offer {
  std::string name;
  int price = 0;
  std::function<void()> buy;
};

// Offers as a player sees them: a card with its price in view, not behind a lock.
void CoinSkinOffers(engine::World& world, std::vector<Offer>* out) {
  for (auto* buy : world.FindObjectsOfType<shop::BuyItemScript>()) {
    engine::GameObject* card = buy->gameObject().parent();
    if (!card || !buy->gameObject().activeInHierarchy() ||
        !shop::ChildShown(card, shop::kCardPrice) || shop::ChildShown(card, shop::kCardLock))
      continue;
    const std::string name = shop::CardName(card);
    // A value of 1 marks a ship already owned, which must not be offered again.
    if (shop::GetSpaceShip(name) == 1) continue;
    out->push_back({name, shop::PriceOf(buy->priceOfObject), [buy] { buy->BuyItem(); }});
  }
}

void ShockwaveOffers(engine::World& world, std::vector<Offer>* out) {
  for (auto* buy : world.FindObjectsOfType<shop::BuyShockwave>()) {
    engine::GameObject* card = buy->gameObject().parent();
    if (!card || !shop::ChildShown(card, shop::kCardPrice)) continue;
    const std::string name = shop::CardName(card);
    if (shop::GetShockwave(name) == 1) continue;
    out->push_back({name, shop::PriceOf(buy->priceOfObject), [buy] { buy->BuyItem(); }});
  }
}

void UpgradeOffers(engine::World& world, std::vector<Offer>* out) {
  // Upgrades have no card to inspect, so the row's own state decides, and the reported name is the
  // object's tag.
  for (auto* row : world.FindObjectsOfType<shop::Powerup>())
    if (!row->maxedOut && !row->powerupName.empty())
      out->push_back({row->gameObject().tag(), row->price, [row] { row->UpgradePowerup(); }});
}

}  // namespace

std::string BuyCheapest(engine::World& world) {
  std::vector<Offer> offers;
  CoinSkinOffers(world, &offers);
  ShockwaveOffers(world, &offers);
  UpgradeOffers(world, &offers);
  const std::int64_t balance = player_data::SyncedVariables::CoinWallet;
  const Offer* best = nullptr;
  // Strict less-than keeps the earliest of equal prices: with balance 800 and prices 750, 300,
  // 300, the first 300 wins.
  for (const Offer& o : offers)
    if (o.price <= balance && (!best || o.price < best->price)) best = &o;
  if (!best) return "";
  best->buy();
  return best->name;
}

}  // namespace scenes
