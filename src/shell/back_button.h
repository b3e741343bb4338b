#pragma once
// An on-screen back button to the start menu: through the transition, with the button sound.
#include "engine/component.h"
#include "engine/object.h"

namespace shell {

class SFXPlayer;

class BackButton final : public engine::Behaviour<BackButton> {
 public:
  engine::GameObject* LevelLoader = nullptr;  // scene
  engine::GameObject* SFXPlayer = nullptr;    // scene: carries the sound-effect player
  shell::SFXPlayer* SFXPlayerScript = nullptr;  // taken from SFXPlayer when created

  void Awake() override;
  void GoBack();
  void RemapReferences(const engine::ObjectMap& map) override;
};

}  // namespace shell
