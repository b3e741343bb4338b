#include "shop/shockwave_cards.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"
#include "shop/catalogue.h"
#include "shop/ownership.h"
#include "shop/short_of_coins.h"

namespace shop {

using engine::GameObject;
using player_data::SyncedVariables;

void SetSelectedShockwave(const std::string& name) {
  player_data::Settings().SetString(player_data::keys::SelectedShockwave, name);
}

std::string SelectedShockwave() {
  std::string name = player_data::Settings().GetString(player_data::keys::SelectedShockwave);
  if (name.empty() || name == kDefaultShockwave || GetShockwave(name) == 1) return name;
  engine::Log("settings: the selected shockwave colour is not owned; the default one is equipped");
  SetSelectedShockwave(kDefaultShockwave);
  return kDefaultShockwave;
}

namespace {

void ShowState(const GameObject* card, engine::Color tint, const std::string& state) {
  TintCard(card, tint);
  SetEquipState(card, state, /*needName=*/false);
}

}  // namespace

void ShockwaveImageList::findSelectedAndChange() {
  const std::string selected = SelectedShockwave();
  for (engine::Image* item : Items) {
    GameObject* card = item ? item->gameObject().parent() : nullptr;
    if (!card) continue;
    if (!ChildShown(card, kCardPrice) && !ChildShown(card, kCardWatchAd) &&
        CardName(card) != selected)
      ShowState(card, kOwnedTint, "Equip");
  }
}

void ShockwaveDisplay::Awake() {
  const std::string n = shopItem ? shopItem->name : "";
  if (GetShockwave(n) != 1) return;
  const bool equipped = SelectedShockwave() == n;
  if (price) price->gameObject().SetActive(false);
  if (coin) coin->gameObject().SetActive(false);
  ShowState(&gameObject(), equipped ? kEquippedTint : kOwnedTint, equipped ? "Equipped" : "Equip");
}

}  // namespace shop
