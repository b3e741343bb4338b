#pragma once
// The panel that explains the ranks: slides in and out, and closes on the back key.
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"

namespace shell {
class SFXPlayer;
}

namespace run {

class RanksPanel final : public engine::Behaviour<RanksPanel> {
 public:
  // True while the panel is open and for 1 s after it closes, so that the menu's back key
  // ignores the press that closed it.
  static inline bool ranksPanelActive = false;

  engine::Ref<engine::GameObject> SFXPlayer;   // scene
  engine::Ref<shell::SFXPlayer> SFXPlayerScript;
  engine::Ref<engine::GameObject> ranksPanel;  // scene
  engine::Ref<engine::Animation> animation;    // taken from ranksPanel

  void Start() override;
  void FixedUpdate() override;
  void OpenPanel();
  void ClosePanel();
  void MakePanelBoolFalse();

 private:
  void PlaySounds();
  bool open_ = false;
};

}  // namespace run
