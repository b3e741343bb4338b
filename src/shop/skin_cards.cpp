/*
 * Runs the ship skin cards, from their look at start-up to buying and equipping, and the ship
 * previews. Ownership comes from GetSpaceShip and the equipped skin from a local setting that
 * SelectedSpaceship checks against it. Cards are reached by child position, and their visible
 * parts double as state: the Awake methods hide prices, and ShopImageList then reads what is
 * hidden to tell which cards are owned. A purchase therefore updates ownership and the card's
 * parts before Equip refreshes the list.
 */
#include "shop/skin_cards.h"

#include <charconv>

#include "engine/log.h"
#include "player_data/coin_wallet.h"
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

// An empty name and the default are returned unchecked. For another name that is not owned the
// setting itself is rewritten, so the message is logged once and later calls return the default
// directly.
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

std::string CardName(const GameObject* card) {
  const GameObject* label = CardChild(card, kCardName);
  const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "";
}

void TintCard(const GameObject* card, engine::Color tint) {
  const GameObject* background = CardChild(card, kCardBackground);
  if (auto* image = background ? background->GetComponent<engine::Image>() : nullptr)
    image->color = tint;
}

// The label is found as the last child, so adding a child after it breaks the lookup. With
// needName a last child of another name gives null, and SetEquipState then does nothing.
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

// The whole label has to be one integer that fits an int: "400" gives 400, while "1.6K", an empty
// text or a missing label gives INT32_MAX. SayShortOfCoins stays silent for that value.
int PriceOf(const engine::Text* label) {
  if (!label) return INT32_MAX;
  int value = 0;
  const std::string& s = label->text;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() ? value : INT32_MAX;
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

// The setting goes first, because the list refresh compares each card with it. That refresh turns
// the formerly equipped card back to "Equip" but passes over the selected one, which the last two
// calls paint.
void Equip(GameObject* card, ShopImageList* list, bool needName) {
  SetSelectedSpaceship(CardName(card));
  if (list) list->findSelectedAndChange();
  TintCard(card, kEquippedTint);
  SetEquipState(card, "Equipped", needName);
}

void Unequip(GameObject* card, bool needName) {
  SetSelectedSpaceship(kDefaultSkin);
  TintCard(card, kOwnedTint);
  SetEquipState(card, "Equip", needName);
}

}  // namespace

// Runs after the cards' Awake, which hides the price of owned cards; findSelectedAndChange at the
// end relies on that. Locks and covers are only hidden here, never shown.
void ShopImageList::Start() {
  const int careerLevel = SyncedVariables::CareerLevel;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    GameObject* card = CardOf(Items[i]);
    if (!card) continue;
    if (i >= kFirstRandomCard && i < kFirstSpecialCard) {
      if (GetSpaceShip(CardName(card)) == 1) ShowChild(card, kCardCoin, false);
    } else {
      // Groups of four cards unlock by career level: cards 12 to 15 are group 3 and need level 10,
      // cards 44 to 47 are group 11 and need level 50. Special cards start at group 15 and so fall
      // outside the range.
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
    // A random card shows ownership by its missing cover, which Start hides for owned skins, and
    // not by its price.
    if (i >= kFirstRandomCard && i < kFirstSpecialCard && !ChildShown(card, kCardCoin) && other)
      TintCard(card, kOwnedTint);
    // Special cards are judged by the price alone, which SpecialShopItemDisplay hides when the
    // skin is owned.
    if (i >= kFirstSpecialCard && !ChildShown(card, kCardPrice) && other) {
      TintCard(card, kOwnedTint);
      SetEquipState(card, "Equip");
    }
  }
}

// An unowned card gets its price text and otherwise keeps the look it has in the scene. An owned
// one also switches the unowned cards in its list to the ad offer.
void ShopItemDisplay::Awake() {
  GameObject& card = gameObject();
  if (price && shopItem) price->text = std::to_string(shopItem->price);
  const std::string n = name ? name->text : "";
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

// Swaps price, buy button and coin for the ad offer on each listed card not yet owned. Such a card
// has no visible price either, which is why findSelectedAndChange also checks the ad offer before
// it treats a card as owned.
void ShopItemDisplay::UpdateWatchAd() {
  for (engine::Text* other : SpaceShipNameList) {
    if (!other || GetSpaceShip(other->text) == 1) continue;
    GameObject* card = other->gameObject().parent();
    ShowChild(card, kCardPrice, false);
    ShowChild(card, kCardBuyButton, false);
    ShowChild(card, kCardWatchAd, true);
    ShowChild(card, kCardCoin, false);
  }
}

void SpecialShopItemDisplay::Awake() {
  const std::string n = name ? name->text : "";
  if (GetSpaceShip(n) != 1) return;
  const bool equipped = SelectedSpaceship() == n;
  if (price) price->gameObject().SetActive(false);
  if (backgroundImage) backgroundImage->color = equipped ? kEquippedTint : kOwnedTint;
  SetEquipState(&gameObject(), equipped ? "Equipped" : "Equip", /*needName=*/false);
}

void BuyItemScript::Awake() {
  SFXPlayerScript = TakeSfx(SFXPlayer);
  shopImageScript = TakeList(shopContainer);
}

void BuyItemScript::ReSave() { SyncedVariables::Save(); }

// One press has four outcomes: an owned skin is equipped, an affordable unowned one is bought and
// equipped, one that costs too much only brings a notice, and the equipped one is taken off. A
// balance equal to the price is enough.
void BuyItemScript::BuyItem() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  const std::int64_t balance = SyncedVariables::CoinWallet;
  // The int field holds at most INT32_MAX, so a larger balance is cut to that; the wallet itself
  // is reduced separately by the price.
  Wallet = static_cast<int>(std::min<std::int64_t>(balance, INT32_MAX));
  shopImageScript = TakeList(shopContainer);
  price = PriceOf(priceOfObject);
  GameObject* card = gameObject().parent();
  const std::string n = NameOfObject ? NameOfObject->text : "";
  const bool owned = GetSpaceShip(n) == 1;
  const bool selected = SelectedSpaceship() == n;
  if (owned && !selected) {
    Equip(card, shopImageScript, true);
  } else if (Wallet >= price && !owned) {
    Wallet -= price;
    SyncedVariables::CoinWallet -= price;
    if (const SkinEntry* skin = FindSkin(n)) SyncedVariables::RecordPurchase(skin->key, price);
    if (priceOfObject) priceOfObject->gameObject().SetActive(false);
    if (coin) coin->gameObject().SetActive(false);
    // This has to precede Equip, whose list refresh calls SelectedSpaceship: a skin not yet owned
    // would be replaced by the default there.
    SetSpaceShip(n);
    Equip(card, shopImageScript, true);
    // Owning this skin moves the unowned cards of its family from coins to the ad offer at once,
    // as Awake does on later starts.
    if (auto* display = card ? card->GetComponent<ShopItemDisplay>() : nullptr)
      display->UpdateWatchAd();
    player_data::SaveAndReSave(*this);
  } else if (!selected) {
    // Too few coins: nothing changes but what the player is told.
    SayShortOfCoins(world(), price, balance);
  } else {
    Unequip(card, true);
  }
}

void BuySpecialItem::Awake() {
  SFXPlayerScript = TakeSfx(SFXPlayer);
  shopImageScript = TakeList(shopContainer);
}

// There is no purchase here: a press on an unowned card plays the sound and changes nothing else.
// An owned card toggles between equipped and the default skin.
void BuySpecialItem::BuyItem() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  shopImageScript = TakeList(shopContainer);
  GameObject* card = gameObject().parent();
  const std::string n = NameOfObject ? NameOfObject->text : "";
  const bool owned = GetSpaceShip(n) == 1;
  const bool selected = SelectedSpaceship() == n;
  if (owned && !selected)
    Equip(card, shopImageScript, false);
  else if (!owned)
    return;
  else
    Unequip(card, false);
}

// The picture changes only when the list holds the selected name; otherwise the sprite keeps the
// one it has.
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
  // The suffix has to match the picture names exactly, leading space included: a skin "X" looks
  // for "X underside".
  const std::string wanted = SelectedSpaceship() + kSuffix;
  for (const std::string& picture : SpaceShipBottoms)
    if (picture == wanted) sprite->picture = picture;
}

}  // namespace shop
