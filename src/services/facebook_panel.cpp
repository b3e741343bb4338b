#include "services/facebook_panel.h"

#include "engine/world.h"
#include "shell/sfx_player.h"

namespace services {

void FacebookPanel::Awake() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<shell::SFXPlayer>();
  facebookPanelActive = false;
  if (facebookPanel) animation = facebookPanel->GetComponent<engine::Animation>();
}

void FacebookPanel::FixedUpdate() {
  // Only an open panel closes: the same press seen by a second physics step, or a press in the
  // second after closing, must not slide the panel out again.
  if (facebookPanelActive && open_ && world().Input().BackKeyDown()) ClosePanel();
}

void FacebookPanel::OpenPanel() {
  if (animation) animation->Play("fbPanelAnimation");
  facebookPanelActive = true;
  open_ = true;
  PlaySounds();
}

void FacebookPanel::ClosePanel() {
  if (animation) animation->Play("fbPanelCloseAnimation");
  open_ = false;
  Invoke(&FacebookPanel::MakePanelBoolFalse, 1.0);
  PlaySounds();
}

void FacebookPanel::MakePanelBoolFalse() {
  // Delayed calls are never cancelled: a panel opened again within the second stays marked open.
  if (!open_) facebookPanelActive = false;
}

void FacebookPanel::PlaySounds() {
  if (!SFXPlayerScript) return;
  SFXPlayerScript->PlayButtonSFX();
  SFXPlayerScript->PlayPanelSwipeSFX();
}

}  // namespace services
