#include "run/ranks_panel.h"

#include "engine/world.h"
#include "shell/sfx_player.h"

namespace run {

void RanksPanel::Start() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<shell::SFXPlayer>();
  if (ranksPanel)
    if (auto* a = ranksPanel->GetComponent<engine::Animation>()) animation = a;
  ranksPanelActive = false;
}

void RanksPanel::FixedUpdate() {
  // Only an open panel closes: a second press in the second after closing must not slide the
  // panel out again.
  if (ranksPanelActive && open_ && world().Input().BackKeyDown()) ClosePanel();
}

void RanksPanel::OpenPanel() {
  if (animation) animation->Play("ranksPanelAnimation");
  ranksPanelActive = true;
  open_ = true;
  PlaySounds();
}

void RanksPanel::ClosePanel() {
  if (animation) animation->Play("ranksPanelCloseAnimation");
  open_ = false;
  Invoke(&RanksPanel::MakePanelBoolFalse, 1.0);
  PlaySounds();
}

void RanksPanel::MakePanelBoolFalse() {
  // A panel opened again within the second stays marked open.
  if (!open_) ranksPanelActive = false;
}

void RanksPanel::PlaySounds() {
  if (!SFXPlayerScript) return;
  SFXPlayerScript->PlayButtonSFX();
  SFXPlayerScript->PlayPanelSwipeSFX();
}

}  // namespace run
