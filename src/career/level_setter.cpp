/*
 * Copies the button's number into the static SelectedLevel before asking the loader for the career
 * screen; a locked button leaves both alone.
 */
#include "career/level_setter.h"

#include "career/level_panel_configuration.h"
#include "screen_base/level_loader_script.h"

namespace career {

void LevelSetter::SelectLevel() {
  if (LevelPanelConfiguration::Locked(gameObject())) return;
  SelectedLevel = LevelPanelConfiguration::LabelOf(gameObject());
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel("CareerMode", 0);
}

}  // namespace career
