#pragma once
// The Santa card of the skin shop: the candy count stands in for a price until twenty candies have
// been collected; the skin is granted the first time the card is built after that. Its button is
// the card's BuyItemScript, as on every card.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace shop {

class ShopImageList;
class ShopItem;

class ChristmasSpaceship final : public engine::Behaviour<ChristmasSpaceship> {
 public:
  static constexpr int kCandiesForSanta = 20;

  engine::Ref<engine::Text> equipState;           // scene
  engine::Ref<engine::Text> price;                // scene: the candy count
  engine::Ref<engine::Image> candyImage;          // scene
  engine::Ref<engine::Image> backgroundImage;     // scene
  engine::Ref<engine::GameObject> shopContainer;  // scene: carries the ShopImageList
  engine::Ref<ShopImageList> shopImageScript;
  engine::Ref<ShopItem> shopItem;  // scene: the card's binding, "Santa"

  void Awake() override;
  void RefreshShop();
};

}  // namespace shop
