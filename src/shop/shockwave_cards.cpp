/*
 * Shows, sells and equips the shockwave colours. The equipped colour is a local setting, read
 * through SelectedShockwave, which checks it against ownership. ShockwaveDisplay hides the price
 * and coin of an owned card as it wakes, and ShockwaveImageList later takes those hidden parts as
 * the sign of ownership. BuyItem changes wallet, ownership and setting, then has the list repaint
 * the other owned cards before it marks its own as equipped.
 */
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

namespace {
void SetSelectedShockwave(const std::string& name) {
  player_data::Settings().SetString(player_data::keys::SelectedShockwave, name);
}
}  // namespace

// An empty name and the default pass without an ownership check. Another name that is not owned is
// overwritten in the settings, so reading can also write, and the next call returns the default at
// once.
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
    // A card with neither price nor ad offer on show counts as owned. The selected card is
    // skipped, so the caller has to paint that one itself.
    if (!ChildShown(card, kCardPrice) && !ChildShown(card, kCardWatchAd) &&
        CardName(card) != selected)
      ShowState(card, kOwnedTint, "Equip");
  }
}

void ShockwaveDisplay::Awake() {
  const std::string n = name ? name->text : "";
  if (GetShockwave(n) != 1) return;
  const bool equipped = SelectedShockwave() == n;
  if (price) price->gameObject().SetActive(false);
  if (coin) coin->gameObject().SetActive(false);
  ShowState(&gameObject(), equipped ? kEquippedTint : kOwnedTint, equipped ? "Equipped" : "Equip");
}

void BuyShockwave::Awake() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
  shopImageScript = shopContainer ? shopContainer->GetComponent<ShockwaveImageList>() : nullptr;
}

void BuyShockwave::ReSave() { SyncedVariables::Save(); }

void BuyShockwave::BuyItem() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  const std::int64_t balance = SyncedVariables::CoinWallet;
  // Clamped because Wallet is an int: a balance of 3000000000 becomes 2147483647. The message
  // about missing coins uses the unclamped balance.
  Wallet = static_cast<int>(std::min<std::int64_t>(balance, INT32_MAX));
  shopImageScript = shopContainer ? shopContainer->GetComponent<ShockwaveImageList>() : nullptr;
  price = PriceOf(priceOfObject);
  GameObject* card = gameObject().parent();
  const std::string n = NameOfObject ? NameOfObject->text : "";
  const bool owned = GetShockwave(n) == 1;
  const bool selected = SelectedShockwave() == n;
  // The setting is written first, so that the list refresh sees the new name and turns the
  // formerly equipped card back to "Equip".
  auto equip = [&] {
    SetSelectedShockwave(n);
    if (shopImageScript) shopImageScript->findSelectedAndChange();
    ShowState(card, kEquippedTint, "Equipped");
  };
  if (owned && !selected) {
    equip();
  } else if (Wallet >= price && !owned) {
    Wallet -= price;
    SyncedVariables::CoinWallet -= price;
    if (const ShockwaveEntry* colour = FindShockwave(n))
      SyncedVariables::RecordPurchase(colour->key, price);
    if (priceOfObject) priceOfObject->gameObject().SetActive(false);
    if (coin) coin->gameObject().SetActive(false);
    // Ownership has to be set before equip(): the list refresh calls SelectedShockwave, which
    // would put the default back for a colour not yet owned.
    SetShockwave(n);
    equip();
    player_data::SaveAndReSave(*this);
  } else if (!selected) {
    // Too few coins: nothing changes but what the player is told.
    SayShortOfCoins(world(), price, balance);
  } else {
    // A press on the colour already equipped takes it off: the default is selected and this card
    // offers "Equip" again.
    SetSelectedShockwave(kDefaultShockwave);
    ShowState(card, kOwnedTint, "Equip");
  }
}

}  // namespace shop
