/*
 * Keeps the won skin's name from Show so that Equip can select it later; an empty name only closes
 * the card.
 */
#include "progression/skin_won_card.h"

#include "shop/skin_cards.h"

namespace progression {

void SkinWonCard::Show(const std::string& won) {
  skin = won;
  if (ship) ship->picture = won;
  if (name) name->text = won;
  gameObject().SetActive(true);
}

void SkinWonCard::Equip() {
  if (!skin.empty()) shop::SetSelectedSpaceship(skin);
  Close();
}

void SkinWonCard::Close() { gameObject().SetActive(false); }

}  // namespace progression
