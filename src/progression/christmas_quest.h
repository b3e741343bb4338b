#pragma once
// The candy quest's information panel: how many candies of the twenty that unlock the Santa skin
// the player has collected.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace progression {

class ChristmasQuest final : public engine::Behaviour<ChristmasQuest> {
 public:
  static constexpr int kCandiesForSanta = 20;

  engine::Ref<engine::GameObject> christmasQuestObj;  // scene: the panel
  engine::Ref<engine::Text> christmasDescription;     // scene

  static std::string Description(int candies);

  void ChristmasButton();
  void CancelButton();
};

}  // namespace progression
