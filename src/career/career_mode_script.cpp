#include "career/career_mode_script.h"

#include "engine/world.h"

namespace career {

void CareerModeScript::Awake() { LevelPanelShown = levelPanel && levelPanel->activeSelf(); }

void CareerModeScript::ShowLevelPanel() {
  if (levelPanel) levelPanel->SetActive(true);
  LevelPanelShown = true;
  world().Input().HoldBackKey(this, Watch());
}

void CareerModeScript::QuitLevelPanel() {
  if (levelPanel) levelPanel->SetActive(false);
  LevelPanelShown = false;
  world().Input().ReleaseBackKey(this);
}

void CareerModeScript::FixedUpdate() {
  // Taken, so the menu under the panel does not open its exit dialog on the same press.
  if (LevelPanelShown && world().Input().TakeBackKey(this)) QuitLevelPanel();
}

// A panel the scene shows from the start holds from its first frame.
void CareerModeScript::LateUpdate() {
  engine::InputState& input = world().Input();
  if (LevelPanelShown)
    input.HoldBackKey(this, Watch());
  else
    input.ReleaseBackKey(this);
}

void CareerModeScript::OnDestroy() { world().Input().ReleaseBackKey(this); }

}  // namespace career
