#pragma once
// The settings panel: the sound switch and the choice of control scheme.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace screen_base {
class SFXPlayer;
}

namespace shell {

class SoundController final : public engine::Behaviour<SoundController> {
 public:
  engine::Ref<engine::Image> SoundIcon;         // scene
  engine::Ref<engine::Image> SoundButtonImage;  // scene
  // 0: icon with sound on, 1: button with sound on, 2: icon with sound off, 3: button with sound
  // off.
  std::vector<std::string> SoundSprites;          // scene
  engine::Ref<engine::GameObject> SettingsPanel;  // scene
  engine::Ref<engine::Image> swipeCheck;          // scene
  engine::Ref<engine::Image> holdCheck;           // scene
  engine::Ref<engine::GameObject> SFXPlayer;      // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;

  void Awake() override;
  void SoundVolume();
  void SelectSwipe();
  void SelectHold();
  void QuitSettingsPanel();
  void ReSave();

 private:
  void ShowSound(bool on);
  void ShowScheme(bool hold);
  void PlayButton();
};

}  // namespace shell
