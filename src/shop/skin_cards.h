#pragma once
// The skin and colour cards of the shop, the one buy component of every card, and the ship
// previews of the menus.
//
// A card is a parent object bound to its catalogue entry by its ShopItem; its children are its
// parts, addressed by position (see kCard* below), and its labels only show. The equipped skin is
// the local setting "SelectedSpaceship", ownership the skin's synced flag.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "shop/catalogue.h"

namespace screen_base {
class SFXPlayer;
}

namespace shop {

// Child positions on every shop card.
inline constexpr int kCardBackground = 0;
inline constexpr int kCardName = 1;
inline constexpr int kCardPrice = 2;
inline constexpr int kCardBuyButton = 4;
inline constexpr int kCardWatchAd = 5;
inline constexpr int kCardCoin = 6;  // the cover on random cards
inline constexpr int kCardLock = 8;  // coin cards only
inline constexpr const char* kEquipState = "EquipState";

inline constexpr engine::Color kEquippedTint = engine::Color::Rgba255(164, 255, 79, 100);
inline constexpr engine::Color kOwnedTint = engine::Color::Rgba255(50, 115, 140, 140);

// Card list positions: coin group g at 4g..4g+3, then the random and the special cards.
inline constexpr int kFirstRandomCard = 48;
inline constexpr int kFirstSpecialCard = 60;

// Helpers shared by every kind of card.
std::string SelectedSpaceship();
void SetSelectedSpaceship(const std::string& name);
engine::GameObject* CardChild(const engine::GameObject* card, int position);
void ShowChild(const engine::GameObject* card, int position, bool shown);
bool ChildShown(const engine::GameObject* card, int position);
// The identity of what the card sells, from its binding; "" for an object that is no card.
std::string CardName(const engine::GameObject* card);
void TintCard(const engine::GameObject* card, engine::Color tint);
// The state label: the card's last child; with `needName` only when it is named "EquipState".
void SetEquipState(const engine::GameObject* card, const std::string& text, bool needName = true);
engine::Text* EquipStateLabel(const engine::GameObject* card, bool needName = true);
enum class ItemKind { Skin, Shockwave };

// A card's binding to its catalogue entry: what it sells (the entry's display name), its kind,
// its price (0: not sold, only equipped once owned) and its picture.
class ShopItem final : public engine::Behaviour<ShopItem> {
 public:
  std::string name;
  ItemKind kind = ItemKind::Skin;
  int price = 0;
  std::string image;  // picture

  void Bind(const SkinEntry& skin);
  void Bind(const ShockwaveEntry& colour, const std::string& picture);
};
const ShopItem* CardItem(const engine::GameObject* card);

// The list of every skin card; refreshes their states when the equipped skin changes.
class ShopImageList final : public engine::Behaviour<ShopImageList> {
 public:
  engine::RefList<engine::Image> Items;  // scene: the cards' backgrounds in shop order
  // The card whose rewarded video was asked for last: one video wins one skin, though every
  // press adds its handlers to the one shared video.
  const void* videoAskedBy = nullptr;

  // After every card has set itself up, whatever order the cards were created in.
  void Start() override;
  void findSelectedAndChange();
};

class ShopItemDisplay final : public engine::Behaviour<ShopItemDisplay> {
 public:
  engine::Ref<ShopItem> shopItem;               // scene
  engine::Ref<engine::Text> price;              // scene
  engine::Ref<engine::Image> backgroundImage;   // scene
  engine::Ref<engine::Image> coin;              // scene
  engine::RefList<ShopItem> SpaceShipNameList;  // scene: the family's other cards

  void Awake() override;
  void UpdateWatchAd();
};

class SpecialShopItemDisplay final : public engine::Behaviour<SpecialShopItemDisplay> {
 public:
  engine::Ref<ShopItem> shopItem;              // scene
  engine::Ref<engine::Text> price;             // scene
  engine::Ref<engine::Image> backgroundImage;  // scene

  void Awake() override;
};

// The one buy component of every card, skin or colour: the first press of a card for sale that
// the balance pays for buys and equips it; a press of an owned card equips it, of the equipped
// one puts the default back. A card that is not sold is only equipped once owned.
class BuyItemScript final : public engine::Behaviour<BuyItemScript> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created
  int Wallet = 0;
  engine::Ref<engine::Image> coin;                // scene: hidden once bought
  engine::Ref<engine::Text> priceOfObject;        // scene: hidden once bought
  engine::Ref<engine::Image> backgroundImage;     // scene
  engine::Ref<engine::GameObject> shopContainer;  // scene: carries the card list of its kind
  int price = 0;                                  // the card's, at the press

  void Awake() override;
  void BuyItem();
  void ReSave();
};

// A ship preview: shows the picture of its list named as the equipped skin.
class SpaceShipSpriteScript final : public engine::Behaviour<SpaceShipSpriteScript> {
 public:
  std::vector<std::string> SpaceShips;  // scene: pictures named by display name or "Default"

  void Awake() override { UpdateSpaceShipImage(); }
  void UpdateSpaceShipImage();
};

// The preview seen from below. The underside pictures are named "<display name> underside".
class BottomSpaceShipScript final : public engine::Behaviour<BottomSpaceShipScript> {
 public:
  static constexpr const char* kSuffix = " underside";
  std::vector<std::string> SpaceShipBottoms;  // scene

  void Awake() override { UpdateBottoms(); }
  void UpdateBottoms();
};

}  // namespace shop
