#pragma once
// An on-screen back button to the start menu: through the transition, with the button sound.
#include "engine/component.h"
#include "engine/object.h"

namespace screen_base {
class SFXPlayer;
}

namespace shell {

class BackButton final : public engine::Behaviour<BackButton> {
 public:
  engine::Ref<engine::GameObject> LevelLoader;          // scene
  engine::Ref<engine::GameObject> SFXPlayer;            // scene: carries the sound-effect player
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created

  void Awake() override;
  void GoBack();
};

}  // namespace shell
