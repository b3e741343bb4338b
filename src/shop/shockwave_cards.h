#pragma once
// The shockwave colour cards: laid out like the skin cards, without locks or ad offers. The
// equipped colour is the local setting "SelectedShockwave".
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "shop/skin_cards.h"

namespace shop {

std::string SelectedShockwave();

class ShockwaveImageList final : public engine::Behaviour<ShockwaveImageList> {
 public:
  engine::RefList<engine::Image> Items;  // scene

  void Start() override { findSelectedAndChange(); }
  void findSelectedAndChange();
};

class ShockwaveDisplay final : public engine::Behaviour<ShockwaveDisplay> {
 public:
  engine::Ref<ShopItem> shopItem;  // not read
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> coin;

  void Awake() override;
};

class BuyShockwave final : public engine::Behaviour<BuyShockwave> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created
  int Wallet = 0;
  engine::Ref<engine::Image> coin;
  engine::Ref<engine::Text> priceOfObject;
  engine::Ref<engine::Text> NameOfObject;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::GameObject> shopContainer;  // carries the ShockwaveImageList
  engine::Ref<ShockwaveImageList> shopImageScript;
  int price = 0;

  void Awake() override;
  void BuyItem();
  void ReSave();
};

}  // namespace shop
