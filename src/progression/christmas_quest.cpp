/*
 * Opens and closes the candy quest's panel, filling in the collected count each time it opens.
 */
#include "progression/christmas_quest.h"

#include "player_data/synced_variables.h"

namespace progression {

// The target of 20 is written into the text twice, apart from kCandiesForSanta, so a new target
// has to be changed here as well.
std::string ChristmasQuest::Description(int candies) {
  return "Collect 20\nto unlock Santa's spaceship!\nYou collected:\n" + std::to_string(candies) +
         " / 20";
}

void ChristmasQuest::ChristmasButton() {
  if (christmasQuestObj) christmasQuestObj->SetActive(true);
  if (christmasDescription)
    christmasDescription->text = Description(player_data::SyncedVariables::ChristmasQuest);
}

void ChristmasQuest::CancelButton() {
  if (christmasQuestObj) christmasQuestObj->SetActive(false);
}

}  // namespace progression
