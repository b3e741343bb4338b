#pragma once
// A panel that slides in and out with its two clips, plays the button and swipe sounds, and closes
// on the back key. Its open flag is true while it is open and for 1 s after it closes, so that
// the screen's back key leaves alone the press that closed it. RanksPanel and FacebookPanel are
// this panel with their own flag, clips and panel field.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"

namespace screen_base {

class SFXPlayer;

class SlidingPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer
  engine::Ref<engine::Animation> animation;             // taken from the panel

  void FixedUpdate() override;
  void OpenPanel();
  void ClosePanel();
  void MakePanelBoolFalse();

 protected:
  SlidingPanel(bool& openFlag, const char* openClip, const char* closeClip)
      : openFlag_(&openFlag), openClip_(openClip), closeClip_(closeClip) {}
  SlidingPanel(const SlidingPanel&) = default;
  // Finds the sound player and the panel's animation, and clears the flag a closed panel of an
  // earlier visit may have left set.
  void TakeParts(engine::GameObject* panel);
  // Open, as against closing or closed (the flag stays set for the second of closing).
  bool IsOpen() const { return open_; }

 private:
  void PlaySounds();
  bool* openFlag_;
  const char* openClip_;
  const char* closeClip_;
  bool open_ = false;
};

}  // namespace screen_base
