#include "tutorial/tutorial_move.h"

#include "engine/input.h"
#include "engine/world.h"
#include "player_data/synced_variables.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_spaceship.h"

namespace tutorial {
namespace {

constexpr float kLaneX = 5;

engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
  const engine::Vec2 d = to - from;
  const float distance = d.Length();
  if (distance <= maxDelta || distance == 0) return to;
  return from + d * (maxDelta / distance);
}

}  // namespace

void TutorialMove::Start() {
  continueMoveLeft = continueMoveRight = false;
  midRefreshForTeleportParticle = true;
  StandardSpeed = 30;
  speed = 30;
  animatedornot = false;
  const float y = SpaceShip ? SpaceShip->Position().y : 0;
  leftPosition = {-kLaneX, y};
  rightPosition = {kLaneX, y};
  spaceshipScript = SpaceShip ? SpaceShip->GetComponent<TutorialSpaceship>() : nullptr;
}

void TutorialMove::PlayFlip(bool left) {
  if (!spaceshipScript) return;
  if (left)
    spaceshipScript->PlayAnimationLeft();
  else
    spaceshipScript->PlayAnimationRight();
}

void TutorialMove::SpawnTeleport() {
  if (TeleportParticleSystemViolet && SpaceShip)
    world().Instantiate(*TeleportParticleSystemViolet, SpaceShip->Position());
}

void TutorialMove::Update() {
  ReadHoldKeys();
  GlideStep(true);
  GlideStep(false);
}

// The desktop keys act as the hold buttons in hold mode; in swipe mode the swipe detector turns
// them into swipes, so they must not press here too.
void TutorialMove::ReadHoldKeys() {
  const engine::InputState& in = world().Input();
  const bool left = in.GetKey(engine::Key::Left) || in.GetKey(engine::Key::A);
  const bool right = in.GetKey(engine::Key::Right) || in.GetKey(engine::Key::D);
  if (player_data::SyncedVariables::MovementPreference != 1) {
    keyLeftHeld_ = keyRightHeld_ = false;
    return;
  }
  if (left != keyLeftHeld_) {
    keyLeftHeld_ = left;
    left ? MoveLeft() : ReleaseLeft();
  }
  if (right != keyRightHeld_) {
    keyRightHeld_ = right;
    right ? MoveRight() : ReleaseRight();
  }
}

void TutorialMove::GlideStep(bool left) {
  const bool towards = left ? continueMoveLeft : continueMoveRight;
  const bool other = left ? continueMoveRight : continueMoveLeft;
  if (!towards || other || !SpaceShip) return;
  const engine::Vec3 at = SpaceShip->Position();
  if (at.x != 0) animatedornot = true;
  // So a flip plays only when a glide sets off from the middle.
  const bool fromMiddleOrBeyond = left ? at.x <= 0 : at.x >= 0;
  if (fromMiddleOrBeyond && !animatedornot) {
    PlayFlip(left);
    animatedornot = true;
  }
  if (midRefreshForTeleportParticle) {
    SpawnTeleport();
    midRefreshForTeleportParticle = false;
  }
  const engine::Vec2 target = left ? leftPosition : rightPosition;
  const engine::Vec2 next =
      MoveTowards(at.XY(), target, speed * static_cast<float>(Time().deltaTime));
  SpaceShip->SetPosition({next, 0});
}

void TutorialMove::Press(bool left) {
  (left ? continueMoveLeft : continueMoveRight) = true;
  if (!TutorialManager) return;
  auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>();
  if (manager && !manager->TutorialStarted) {
    manager->TutorialStarted = true;
    Invoke(&TutorialMove::StartTutorial, 0.5);
  }
}

void TutorialMove::Release(bool left) {
  midRefreshForTeleportParticle = true;
  (left ? continueMoveLeft : continueMoveRight) = false;
  if (SpaceShip) {
    const engine::Vec3 at = SpaceShip->Position();
    if (left ? at.x < 0 : at.x > 0) {
      SpawnTeleport();
      SpaceShip->SetPosition({0, at.y, 0});
    }
  }
  if (left ? continueMoveRight : continueMoveLeft) {
    PlayFlip(!left);
    animatedornot = true;
  } else {
    animatedornot = false;
  }
}

void TutorialMove::MoveLeft() { Press(true); }
void TutorialMove::MoveRight() { Press(false); }
void TutorialMove::ReleaseLeft() { Release(true); }
void TutorialMove::ReleaseRight() { Release(false); }

void TutorialMove::StartTutorial() {
  if (!TutorialManager) return;
  if (auto* manager = TutorialManager->GetComponent<tutorial::TutorialManager>())
    manager->FirstObject();
}

}  // namespace tutorial
