#pragma once
// The settings panel: the sound switch and the choice of control scheme.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace shell {

class SFXPlayer;

class SoundController final : public engine::Behaviour<SoundController> {
 public:
  engine::Image* SoundIcon = nullptr;         // scene
  engine::Image* SoundButtonImage = nullptr;  // scene
  // 0: icon with sound on, 1: button with sound on, 2: icon with sound off, 3: button with sound off.
  std::vector<std::string> SoundSprites;      // scene
  engine::GameObject* SettingsPanel = nullptr;  // scene
  engine::Image* swipeCheck = nullptr;        // scene
  engine::Image* holdCheck = nullptr;         // scene
  engine::GameObject* SFXPlayer = nullptr;    // scene
  shell::SFXPlayer* SFXPlayerScript = nullptr;

  void Awake() override;
  void SoundVolume();
  void SelectSwipe();
  void SelectHold();
  void QuitSettingsPanel();
  void ReSave();
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void ShowSound(bool on);
  void ShowScheme(bool hold);
  void PlayButton();
};

}  // namespace shell
