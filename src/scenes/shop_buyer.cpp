/*
 * Turns the shop's buttons into one list of priced offers, then presses a single one. Skin and
 * shockwave cards are filtered by ownership and by what the card shows, upgrade rows by their own
 * state. Each offer carries a callback to its script, so choosing needs only prices.
 */
#include "scenes/shop_buyer.h"

#include <cstdint>
#include <functional>

#include "player_data/synced_variables.h"
#include "shop/ownership.h"
#include "shop/powerup.h"
#include "shop/skin_cards.h"

namespace scenes {
namespace {

struct Offer {
  std::string name;
  int price = 0;
  std::function<void()> buy;
};

// Offers as a player sees them: a card with its price in view, not behind a lock.
// The cards for sale of one kind, in shop order, as their bindings price them.
void CardOffers(engine::World& world, shop::ItemKind kind, std::vector<Offer>* out) {
  for (auto* buy : world.FindObjectsOfType<shop::BuyItemScript>()) {
    engine::GameObject* card = buy->gameObject().parent();
    const shop::ShopItem* item = shop::CardItem(card);
    // A zero price has to be dropped here, or it would fit an empty balance and undercut every
    // real price.
    if (!item || item->kind != kind || item->price == 0 ||
        !shop::ChildShown(card, shop::kCardPrice))
      continue;
    // Only skins must be active and unlocked; a shockwave card counts even while inactive.
    if (kind == shop::ItemKind::Skin) {
      if (!buy->gameObject().activeInHierarchy() || shop::ChildShown(card, shop::kCardLock) ||
          shop::GetSpaceShip(item->name) == 1)
        continue;
    } else if (shop::GetShockwave(item->name) == 1) {
      continue;
    }
    out->push_back({item->name, item->price, [buy] { buy->BuyItem(); }});
  }
}

void UpgradeOffers(engine::World& world, std::vector<Offer>* out) {
  for (auto* row : world.FindObjectsOfType<shop::Powerup>())
    if (!row->maxedOut && !row->powerupName.empty())
      out->push_back({row->gameObject().tag(), row->price, [row] { row->UpgradePowerup(); }});
}

}  // namespace

std::string BuyCheapest(engine::World& world) {
  std::vector<Offer> offers;
  CardOffers(world, shop::ItemKind::Skin, &offers);
  CardOffers(world, shop::ItemKind::Shockwave, &offers);
  UpgradeOffers(world, &offers);
  const std::int64_t balance = player_data::SyncedVariables::CoinWallet;
  const Offer* best = nullptr;
  // The strict comparison keeps the earlier offer on a tie, so the collecting order matters: with
  // 600 coins and prices 750, 500, 500, the first 500 wins.
  for (const Offer& o : offers)
    if (o.price <= balance && (!best || o.price < best->price)) best = &o;
  if (!best) return "";
  best->buy();
  return best->name;
}

}  // namespace scenes
