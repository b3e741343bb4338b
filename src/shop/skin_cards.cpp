#include "shop/skin_cards.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"
#include "shop/catalogue.h"
#include "shop/ownership.h"
#include "shop/shockwave_cards.h"
#include "shop/short_of_coins.h"

namespace shop {

using engine::GameObject;
using player_data::SyncedVariables;

std::string SelectedSpaceship() {
  std::string name = player_data::Settings().GetString(player_data::keys::SelectedSpaceship);
  if (name.empty() || name == kDefaultSkin || GetSpaceShip(name) == 1) return name;
  // The settings file is the device's own and not synced: it cannot make a ship owned.
  engine::Log("settings: the selected ship is not owned; the default ship is equipped");
  SetSelectedSpaceship(kDefaultSkin);
  return kDefaultSkin;
}

void SetSelectedSpaceship(const std::string& name) {
  player_data::Settings().SetString(player_data::keys::SelectedSpaceship, name);
}

GameObject* CardChild(const GameObject* card, int position) {
  return card ? card->GetChild(position) : nullptr;
}

void ShowChild(const GameObject* card, int position, bool shown) {
  if (GameObject* c = CardChild(card, position)) c->SetActive(shown);
}

bool ChildShown(const GameObject* card, int position) {
  const GameObject* c = CardChild(card, position);
  return c && c->activeSelf();
}

const ShopItem* CardItem(const GameObject* card) {
  return card ? card->GetComponent<ShopItem>() : nullptr;
}

std::string CardName(const GameObject* card) {
  const ShopItem* item = CardItem(card);
  return item ? item->name : "";
}

void ShopItem::Bind(const SkinEntry& skin) {
  name = skin.displayName;
  kind = ItemKind::Skin;
  price = skin.price;
  image = skin.displayName;
}

void ShopItem::Bind(const ShockwaveEntry& colour, const std::string& picture) {
  name = colour.displayName;
  kind = ItemKind::Shockwave;
  price = colour.price;
  image = picture;
}

void TintCard(const GameObject* card, engine::Color tint) {
  const GameObject* background = CardChild(card, kCardBackground);
  if (auto* image = background ? background->GetComponent<engine::Image>() : nullptr)
    image->color = tint;
}

engine::Text* EquipStateLabel(const GameObject* card, bool needName) {
  if (!card || card->childCount() == 0) return nullptr;
  GameObject* last = card->GetChild(card->childCount() - 1);
  if (needName && last->name != kEquipState) return nullptr;
  return last->GetComponent<engine::Text>();
}

void SetEquipState(const GameObject* card, const std::string& text, bool needName) {
  if (engine::Text* label = EquipStateLabel(card, needName)) {
    label->gameObject().SetActive(true);
    label->text = text;
  }
}

namespace {

GameObject* CardOf(const engine::Component* part) {
  return part ? part->gameObject().parent() : nullptr;
}

screen_base::SFXPlayer* TakeSfx(GameObject* o) {
  return o ? o->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

ShopImageList* TakeList(GameObject* container) {
  return container ? container->GetComponent<ShopImageList>() : nullptr;
}

// What differs between buying a skin and a colour: where ownership and the equipped choice are
// kept, what is equipped when nothing is, and the card list that shows the choice.
struct KindRules {
  int (*owned)(const std::string&);
  void (*own)(const std::string&);
  std::string (*selected)();
  void (*select)(const std::string&);
  const char* none;
  void (*refresh)(GameObject* container);
};

const KindRules& RulesOf(ItemKind kind) {
  static const KindRules skin{GetSpaceShip,
                              SetSpaceShip,
                              SelectedSpaceship,
                              SetSelectedSpaceship,
                              kDefaultSkin,
                              [](GameObject* container) {
                                if (ShopImageList* list = TakeList(container))
                                  list->findSelectedAndChange();
                              }};
  static const KindRules colour{
      GetShockwave,
      SetShockwave,
      SelectedShockwave,
      SetSelectedShockwave,
      kDefaultShockwave,
      [](GameObject* container) {
        if (auto* list = container ? container->GetComponent<ShockwaveImageList>() : nullptr)
          list->findSelectedAndChange();
      }};
  return kind == ItemKind::Shockwave ? colour : skin;
}

}  // namespace

void ShopImageList::Start() {
  const int careerLevel = SyncedVariables::CareerLevel;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    GameObject* card = CardOf(Items[i]);
    if (!card) continue;
    if (i >= kFirstRandomCard && i < kFirstSpecialCard) {
      if (GetSpaceShip(CardName(card)) == 1) ShowChild(card, kCardCoin, false);
    } else {
      const int g = i / 4;
      if (g >= 3 && g <= 11 && careerLevel >= 5 * g - 5) ShowChild(card, kCardLock, false);
    }
  }
  findSelectedAndChange();
}

void ShopImageList::findSelectedAndChange() {
  const std::string selected = SelectedSpaceship();
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    GameObject* card = CardOf(Items[i]);
    if (!card) continue;
    const bool other = CardName(card) != selected;
    // Ownership as the card shows it. The first random card passes through both of the first two
    // rules, as the random cards' rule leaves the state label alone.
    if (i <= kFirstRandomCard && !ChildShown(card, kCardPrice) && !ChildShown(card, kCardWatchAd) &&
        other) {
      TintCard(card, kOwnedTint);
      SetEquipState(card, "Equip");
    }
    if (i >= kFirstRandomCard && i < kFirstSpecialCard && !ChildShown(card, kCardCoin) && other)
      TintCard(card, kOwnedTint);
    if (i >= kFirstSpecialCard && !ChildShown(card, kCardPrice) && other) {
      TintCard(card, kOwnedTint);
      SetEquipState(card, "Equip");
    }
  }
}

void ShopItemDisplay::Awake() {
  GameObject& card = gameObject();
  if (price && shopItem) price->text = std::to_string(shopItem->price);
  const std::string n = shopItem ? shopItem->name : "";
  const bool owned = GetSpaceShip(n) == 1;
  if (owned) {
    const bool equipped = SelectedSpaceship() == n;
    if (price) price->gameObject().SetActive(false);
    if (coin) coin->gameObject().SetActive(false);
    if (backgroundImage) backgroundImage->color = equipped ? kEquippedTint : kOwnedTint;
    SetEquipState(&card, equipped ? "Equipped" : "Equip");
    UpdateWatchAd();
  }
}

void ShopItemDisplay::UpdateWatchAd() {
  for (ShopItem* other : SpaceShipNameList) {
    if (!other || GetSpaceShip(other->name) == 1) continue;
    GameObject* card = &other->gameObject();
    ShowChild(card, kCardPrice, false);
    ShowChild(card, kCardBuyButton, false);
    ShowChild(card, kCardWatchAd, true);
    ShowChild(card, kCardCoin, false);
  }
}

void SpecialShopItemDisplay::Awake() {
  const std::string n = shopItem ? shopItem->name : "";
  if (GetSpaceShip(n) != 1) return;
  const bool equipped = SelectedSpaceship() == n;
  if (price) price->gameObject().SetActive(false);
  if (backgroundImage) backgroundImage->color = equipped ? kEquippedTint : kOwnedTint;
  SetEquipState(&gameObject(), equipped ? "Equipped" : "Equip", /*needName=*/false);
}

void BuyItemScript::Awake() { SFXPlayerScript = TakeSfx(SFXPlayer); }

void BuyItemScript::ReSave() { SyncedVariables::Save(); }

void BuyItemScript::BuyItem() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  GameObject* card = gameObject().parent();
  const ShopItem* item = CardItem(card);
  if (!item) return;
  const KindRules& rules = RulesOf(item->kind);
  const std::int64_t balance = SyncedVariables::CoinWallet;
  Wallet = static_cast<int>(std::min<std::int64_t>(balance, INT32_MAX));
  price = item->price;
  const std::string n = item->name;
  const bool owned = rules.owned(n) == 1;
  const bool selected = rules.selected() == n;
  auto equip = [&] {
    rules.select(n);
    rules.refresh(shopContainer);
    TintCard(card, kEquippedTint);
    SetEquipState(card, "Equipped", /*needName=*/false);
  };
  if (owned && !selected) {
    equip();
    return;
  }
  if (!owned && price > 0 && Wallet >= price) {
    Wallet -= price;
    SyncedVariables::CoinWallet -= price;
    if (const SkinEntry* skin = FindSkin(n)) SyncedVariables::RecordPurchase(skin->key, price);
    if (priceOfObject) priceOfObject->gameObject().SetActive(false);
    if (coin) coin->gameObject().SetActive(false);
    rules.own(n);
    equip();
    if (auto* display = card ? card->GetComponent<ShopItemDisplay>() : nullptr)
      display->UpdateWatchAd();
    player_data::SaveAndReSave(*this);
    return;
  }
  if (!owned && price > 0 && !selected) {
    // Too few coins: nothing changes but what the player is told.
    SayShortOfCoins(world(), price, balance);
    return;
  }
  // A card not sold is only equipped once won, granted or collected; the equipped card's press
  // puts the default back.
  if (!selected || (!owned && price == 0)) return;
  rules.select(rules.none);
  TintCard(card, kOwnedTint);
  SetEquipState(card, "Equip", /*needName=*/false);
}

void SpaceShipSpriteScript::UpdateSpaceShipImage() {
  auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  const std::string selected = SelectedSpaceship();
  for (const std::string& picture : SpaceShips)
    if (picture == selected) sprite->picture = picture;
}

void BottomSpaceShipScript::UpdateBottoms() {
  auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  const std::string wanted = SelectedSpaceship() + kSuffix;
  for (const std::string& picture : SpaceShipBottoms)
    if (picture == wanted) sprite->picture = picture;
}

}  // namespace shop
