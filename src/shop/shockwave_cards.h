#pragma once
// The shockwave colour cards: laid out like the skin cards, without locks or ad offers, bought
// through the same BuyItemScript. The equipped colour is the local setting "SelectedShockwave".
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "shop/skin_cards.h"

namespace shop {

std::string SelectedShockwave();
void SetSelectedShockwave(const std::string& name);

class ShockwaveImageList final : public engine::Behaviour<ShockwaveImageList> {
 public:
  engine::RefList<engine::Image> Items;  // scene

  void Start() override { findSelectedAndChange(); }
  void findSelectedAndChange();
};

class ShockwaveDisplay final : public engine::Behaviour<ShockwaveDisplay> {
 public:
  engine::Ref<ShopItem> shopItem;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> coin;

  void Awake() override;
};

}  // namespace shop
