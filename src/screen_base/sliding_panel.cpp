#include "screen_base/sliding_panel.h"

#include "engine/world.h"
#include "screen_base/sfx_player.h"

namespace screen_base {

void SlidingPanel::TakeParts(engine::GameObject* panel) {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  if (panel)
    if (auto* a = panel->GetComponent<engine::Animation>()) animation = a;
  *openFlag_ = false;
}

void SlidingPanel::FixedUpdate() {
  // Only an open panel closes: the same press seen by a second physics step, or a press in the
  // second after closing, must not slide the panel out again.
  if (*openFlag_ && open_ && world().Input().BackKeyDown()) ClosePanel();
}

void SlidingPanel::OpenPanel() {
  if (animation) animation->Play(openClip_);
  *openFlag_ = true;
  open_ = true;
  PlaySounds();
}

void SlidingPanel::ClosePanel() {
  if (animation) animation->Play(closeClip_);
  open_ = false;
  Invoke(&SlidingPanel::MakePanelBoolFalse, 1.0);
  PlaySounds();
}

void SlidingPanel::MakePanelBoolFalse() {
  // Delayed calls are never cancelled: a panel opened again within the second stays marked open.
  if (!open_) *openFlag_ = false;
}

void SlidingPanel::PlaySounds() {
  if (!SFXPlayerScript) return;
  SFXPlayerScript->PlayButtonSFX();
  SFXPlayerScript->PlayPanelSwipeSFX();
}

}  // namespace screen_base
