#pragma once
// Lane movement of the ranked ship: glides towards a side lane while a move to it is held, snaps
// back to the middle on release.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace run {

class Spaceship;

class Move final : public engine::Behaviour<Move> {
 public:
  static inline float StandardSpeed = 30;
  static inline float speed = 30;

  engine::Ref<engine::GameObject> TeleportParticleSystemViolet;  // template, scene
  engine::Ref<engine::GameObject> SpaceShip;                     // scene
  engine::Ref<engine::GameObject> rocketPref;                    // template, scene
  engine::Ref<engine::Image> highlightLeft;                      // scene
  engine::Ref<engine::Image> highlightRight;                     // scene
  engine::Ref<engine::GameObject> revivePanel;                   // scene
  engine::Vec2 leftPosition, rightPosition;
  bool animatedornot = false;
  bool continueMoveLeft = false, continueMoveRight = false;
  bool midRefreshForTeleportParticle = true;
  engine::Ref<Spaceship> spaceshipScript;

  void MoveLeft();
  void MoveRight();
  void ReleaseLeft();
  void ReleaseRight();
  void SpawnRocket(float x, float y);

  void Start() override;
  void Update() override;

 private:
  bool RevivePanelShown() const;
  void CancelMoves();
  void Press(bool left);
  void Release(bool left);
  void GlideStep(bool left);
  void PlayFlip(bool left);
  void SpawnTeleport();
  void ReadHoldKeys();
  // The desktop keys as last seen, so that they press and release like the hold buttons.
  bool keyLeftHeld_ = false, keyRightHeld_ = false;
};

}  // namespace run
