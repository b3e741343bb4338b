#pragma once
// The Santa card of the skin shop: the candy count stands in for a price until twenty candies have
// been collected; the skin is granted the first time the card is built after that.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace shop {

class ShopImageList;

class ChristmasSpaceship final : public engine::Behaviour<ChristmasSpaceship> {
 public:
  static constexpr int kCandiesForSanta = 20;

  engine::Ref<engine::Text> equipState;           // scene
  engine::Ref<engine::Text> price;                // scene: the candy count
  engine::Ref<engine::Image> candyImage;          // scene
  engine::Ref<engine::Image> backgroundImage;     // scene
  engine::Ref<engine::GameObject> shopContainer;  // scene: carries the ShopImageList
  engine::Ref<ShopImageList> shopImageScript;
  engine::Ref<engine::Text> name;  // scene: "Santa"

  void Awake() override;
  void RefreshShop();
  void ChristmasSpaceshipButton();
};

}  // namespace shop
