/*
 * Builds the Santa card from the candy count and the ownership flag. Awake first draws the card as
 * already owned if it is, then either shows the progress or grants the skin and draws it as owned
 * or equipped.
 */
#include "shop/christmas_spaceship.h"

#include <string>

#include "player_data/synced_variables.h"
#include "shop/ownership.h"
#include "shop/skin_cards.h"

namespace shop {

using player_data::SyncedVariables;

void ChristmasSpaceship::Awake() {
  shopImageScript = shopContainer ? shopContainer->GetComponent<ShopImageList>() : nullptr;
  RefreshShop();
  const int candies = SyncedVariables::ChristmasQuest;
  if (candies < kCandiesForSanta) {
    // With 7 candies the card reads "7 / 20".
    if (price) price->text = std::to_string(candies) + " / 20";
    return;
  }
  // Granted only when not yet owned, so later visits do not set the flag and save again.
  if (GetSpaceShip("Santa") == 0) SetSpaceShip("Santa");
  if (equipState) equipState->gameObject().SetActive(true);
  if (candyImage) candyImage->gameObject().SetActive(false);
  if (price) price->gameObject().SetActive(false);
  const bool equipped = SelectedSpaceship() == "Santa";
  if (equipState) equipState->text = equipped ? "Equipped" : "Equip";
  if (backgroundImage) backgroundImage->color = equipped ? kEquippedTint : kOwnedTint;
}

void ChristmasSpaceship::RefreshShop() {
  const std::string n = shopItem ? shopItem->name : "";
  // An item not yet owned keeps the look it has; only owned ones are redrawn.
  if (GetSpaceShip(n) != 1) return;
  const bool equipped = SelectedSpaceship() == n;
  if (price) price->gameObject().SetActive(false);
  if (backgroundImage) backgroundImage->color = equipped ? kEquippedTint : kOwnedTint;
  SetEquipState(&gameObject(), equipped ? "Equipped" : "Equip", /*needName=*/false);
}

}  // namespace shop
