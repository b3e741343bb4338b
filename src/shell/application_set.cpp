/*
 * Sets the target frame rate on creation and, when asked, opens the help overlay while the stored
 * TutorialPlayed value is 0.
 */
#include "shell/application_set.h"

#include "engine/world.h"
#include "player_data/local_settings.h"

namespace shell {

void ApplicationSet::Awake() { Time().targetFrameRate = kTargetFrameRate; }

void ApplicationSet::CheckIfTutorialPlayed() {
  if (tutorial && player_data::Settings().GetInt(player_data::keys::TutorialPlayed) == 0)
    tutorial->SetActive(true);
}

}  // namespace shell
