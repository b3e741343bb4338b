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

  engine::GameObject* SFXPlayer = nullptr;      // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;  // taken from SFXPlayer
  engine::GameObject* facebookPanel = nullptr;  // scene
  engine::Animation* animation = nullptr;       // taken from facebookPanel

  void Awake() override;
  void FixedUpdate() override;
  void OpenPanel();
  void ClosePanel();
  void MakePanelBoolFalse();
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void PlaySounds();
  bool open_ = false;
};

}  // namespace services
