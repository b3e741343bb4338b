#include "run/move.h"

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "player_data/synced_variables.h"
#include "run/spaceship.h"

namespace run {
namespace {

constexpr float kLaneX = 5;
constexpr float kRocketSpeed = 15;

bool HoldMode() { return player_data::SyncedVariables::MovementPreference == 1; }

void ShowImage(engine::Image* image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}

// From `from` towards `to` by at most `maxDelta`, never past it.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
  const engine::Vec2 d = to - from;
  const float distance = d.Length();
  if (distance <= maxDelta || distance == 0) return to;
  return from + d * (maxDelta / distance);
}

}  // namespace

void Move::Start() {
  continueMoveLeft = continueMoveRight = false;
  midRefreshForTeleportParticle = true;
  StandardSpeed = 30;
  speed = 30;
  animatedornot = false;
  const float y = SpaceShip ? SpaceShip->Position().y : 0;
  leftPosition = {-kLaneX, y};
  rightPosition = {kLaneX, y};
  spaceshipScript = SpaceShip ? SpaceShip->GetComponent<Spaceship>() : nullptr;
}

bool Move::RevivePanelShown() const { return revivePanel && revivePanel->activeInHierarchy(); }

void Move::CancelMoves() { animatedornot = continueMoveLeft = continueMoveRight = false; }

void Move::PlayFlip(bool left) {
  if (!spaceshipScript) return;
  if (left)
    spaceshipScript->PlayAnimationLeft();
  else
    spaceshipScript->PlayAnimationRight();
}

void Move::SpawnTeleport() {
  if (TeleportParticleSystemViolet && SpaceShip)
    world().Instantiate(*TeleportParticleSystemViolet, SpaceShip->Position());
}

void Move::Update() {
  ReadHoldKeys();
  GlideStep(true);
  GlideStep(false);
}

// The desktop keys are held like the hold buttons, so they belong here rather than on the buttons:
// this object keeps running in hold mode, while the swipe objects are hidden. In swipe mode
// SwipeManager turns the same keys into swipes.
void Move::ReadHoldKeys() {
  const engine::InputState& in = world().Input();
  const bool left = in.GetKey(engine::Key::Left) || in.GetKey(engine::Key::A);
  const bool right = in.GetKey(engine::Key::Right) || in.GetKey(engine::Key::D);
  if (!HoldMode()) {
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

void Move::GlideStep(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  const bool towards = left ? continueMoveLeft : continueMoveRight;
  const bool other = left ? continueMoveRight : continueMoveLeft;
  if (!towards || other || !SpaceShip) return;
  const engine::Vec3 at = SpaceShip->Position();
  const bool shockwave = Spaceship::shockWavePowerupEnabled;
  if (shockwave && at.x != 0) animatedornot = true;
  // One flip per move, as the ship sets off from the middle; the shockwave glides without one.
  const bool fromMiddleOrBeyond = left ? at.x <= 0 : at.x >= 0;
  if (fromMiddleOrBeyond && !animatedornot && !shockwave && !other) {
    PlayFlip(left);
    animatedornot = true;
  }
  if (shockwave && midRefreshForTeleportParticle) {
    SpawnTeleport();
    midRefreshForTeleportParticle = false;
  }
  const engine::Vec2 target = left ? leftPosition : rightPosition;
  const engine::Vec2 next =
      MoveTowards(at.XY(), target, speed * static_cast<float>(Time().deltaTime));
  SpaceShip->SetPosition({next, 0});
}

void Move::Press(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  (left ? continueMoveLeft : continueMoveRight) = true;
  if (HoldMode()) ShowImage(left ? highlightLeft : highlightRight, true);
}

void Move::Release(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  if (HoldMode()) ShowImage(left ? highlightLeft : highlightRight, false);
  midRefreshForTeleportParticle = true;
  (left ? continueMoveLeft : continueMoveRight) = false;
  if (SpaceShip) {
    const engine::Vec3 at = SpaceShip->Position();
    if (left ? at.x < 0 : at.x > 0) {
      SpawnTeleport();
      // The rocket leaves from the side lane, before the snap back.
      if (Spaceship::spawnShockWaveRocket) SpawnRocket(at.x, at.y);
      SpaceShip->SetPosition({0, at.y, 0});
    }
  }
  // Still holding the other side: its glide resumes, with its flip.
  if (left ? continueMoveRight : continueMoveLeft) {
    PlayFlip(!left);
    animatedornot = true;
  } else {
    animatedornot = false;
  }
}

void Move::MoveLeft() { Press(true); }
void Move::MoveRight() { Press(false); }
void Move::ReleaseLeft() { Release(true); }
void Move::ReleaseRight() { Release(false); }

void Move::SpawnRocket(float x, float y) {
  if (!rocketPref) return;
  auto& rocket = world().Instantiate(*rocketPref, {x, y, 0});
  if (auto* body = rocket.GetComponent<engine::Rigidbody>()) body->SetVelocity({0, kRocketSpeed});
}

}  // namespace run
