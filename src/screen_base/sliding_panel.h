#pragma once
// A panel that slides in and out with its two clips, plays the button and swipe sounds, and closes
// on the back key. It holds the back key while it is open and for the second its closing takes,
// so the screen under it leaves those presses to it: the press that closes it is taken, and one
// while it closes does nothing. RanksPanel, FacebookPanel and Quest are this panel with their own
// clips and panel field.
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
  void OnDestroy() override;
  void OpenPanel();
  void ClosePanel();
  void MakePanelBoolFalse();  // the closing is over: lets go of the back key
  // Open, as against closing or closed.
  bool IsOpen() const { return open_; }

 protected:
  SlidingPanel(const char* openClip, const char* closeClip)
      : openClip_(openClip), closeClip_(closeClip) {}
  SlidingPanel(const SlidingPanel&) = default;
  // Finds the sound player and the panel's animation.
  void TakeParts(engine::GameObject* panel);

 private:
  void PlaySounds();
  const char* openClip_;
  const char* closeClip_;
  bool open_ = false;
};

}  // namespace screen_base
