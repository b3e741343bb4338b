#include "career/career_mode_script.h"

#include "engine/world.h"

namespace career {

void CareerModeScript::Awake() {
  // A menu built afresh starts with the panel closed, whatever the last menu left.
  LevelPanelShown = levelPanel && levelPanel->activeSelf();
}

void CareerModeScript::ShowLevelPanel() {
  if (levelPanel) levelPanel->SetActive(true);
  LevelPanelShown = true;
}

void CareerModeScript::QuitLevelPanel() {
  if (levelPanel) levelPanel->SetActive(false);
  LevelPanelShown = false;
}

void CareerModeScript::FixedUpdate() {
  engine::InputState& input = world().Input();
  if (!input.BackKeyDown() || !LevelPanelShown) return;
  // Taken, so the menu under the panel does not open its exit dialog on the same press.
  input.ConsumeBackKey();
  QuitLevelPanel();
}

// The hold changes only after the frame's updates, so the press that closed the panel is still
// the panel's in this frame.
void CareerModeScript::LateUpdate() {
  engine::InputState& input = world().Input();
  if (LevelPanelShown)
    input.HoldBackKey(this, Watch());
  else
    input.ReleaseBackKey(this);
}

void CareerModeScript::OnDestroy() {
  world().Input().ReleaseBackKey(this);
  LevelPanelShown = false;
}

}  // namespace career
