#include "screen_base/sliding_panel.h"

#include "engine/world.h"
#include "screen_base/sfx_player.h"

namespace screen_base {

void SlidingPanel::TakeParts(engine::GameObject* panel) {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  if (panel)
    if (auto* a = panel->GetComponent<engine::Animation>()) animation = a;
}

void SlidingPanel::FixedUpdate() {
  // Only an open panel closes: the same press seen by a second physics step has been taken, and
  // a press while it closes is taken and does nothing.
  if (world().Input().TakeBackKey(this) && open_) ClosePanel();
}

void SlidingPanel::OnDestroy() { world().Input().ReleaseBackKey(this); }

void SlidingPanel::OpenPanel() {
  if (animation) animation->Play(openClip_);
  open_ = true;
  world().Input().HoldBackKey(this, Watch());
  PlaySounds();
}

void SlidingPanel::ClosePanel() {
  if (animation) animation->Play(closeClip_);
  open_ = false;
  Invoke(&SlidingPanel::MakePanelBoolFalse, 1.0);
  PlaySounds();
}

void SlidingPanel::MakePanelBoolFalse() {
  // Delayed calls are never cancelled: a panel opened again within the second keeps the key.
  if (!open_) world().Input().ReleaseBackKey(this);
}

void SlidingPanel::PlaySounds() {
  if (!SFXPlayerScript) return;
  SFXPlayerScript->PlayButtonSFX();
  SFXPlayerScript->PlayPanelSwipeSFX();
}

}  // namespace screen_base
