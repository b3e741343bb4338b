#pragma once
// Lane movement of the tutorial ship: the ranked glide and snap back, without power-ups, revive or
// highlights, and the first move of either side starts the tutorial.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tutorial {

class TutorialSpaceship;

class TutorialMove final : public engine::Behaviour<TutorialMove> {
 public:
  static inline float StandardSpeed = 30;
  static inline float speed = 30;

  engine::Ref<engine::GameObject> TeleportParticleSystemViolet;  // template, scene
  engine::Ref<engine::GameObject> SpaceShip;        // carries the TutorialSpaceship; scene
  engine::Ref<engine::GameObject> TutorialManager;  // carries the TutorialManager; scene
  engine::Vec2 leftPosition, rightPosition;
  bool animatedornot = false;
  bool continueMoveLeft = false, continueMoveRight = false;
  bool midRefreshForTeleportParticle = true;
  engine::Ref<TutorialSpaceship> spaceshipScript;

  void MoveLeft();
  void MoveRight();
  void ReleaseLeft();
  void ReleaseRight();
  void StartTutorial();

  void Start() override;
  void Update() override;

 private:
  void Press(bool left);
  void Release(bool left);
  void GlideStep(bool left);
  void PlayFlip(bool left);
  void SpawnTeleport();
  void ReadHoldKeys();
  bool keyLeftHeld_ = false, keyRightHeld_ = false;
};

}  // namespace tutorial
