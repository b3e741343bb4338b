#pragma once
// The start menu's sliding social panel: slides in and out, and closes on the back key.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"

namespace shell {
class SFXPlayer;
}

namespace services {

class FacebookPanel final : public engine::Behaviour<FacebookPanel> {
 public:
  // True while the panel is open and for 1 s after it closes, so that the start menu's back key
  // ignores the press that closed it.
  static inline bool facebookPanelActive = false;

  engine::Ref<engine::GameObject> SFXPlayer;      // scene
  engine::Ref<shell::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer
  engine::Ref<engine::GameObject> facebookPanel;  // scene
  engine::Ref<engine::Animation> animation;       // taken from facebookPanel

  void Awake() override;
  void FixedUpdate() override;
  void OpenPanel();
  void ClosePanel();
  void MakePanelBoolFalse();

 private:
  void PlaySounds();
  bool open_ = false;
};

}  // namespace services
