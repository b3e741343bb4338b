#pragma once
// The lane glide every run's mover shares: glides towards a side lane while a move to it is held,
// snaps back to the middle on release. The glide speed and the ship's flags it follows (with the
// shockwave on it glides without a flip and with a trail; a release from a side lane with the
// shockwave rocket on fires it) are the run's (RunState). Each run's mover is its own class, and
// says in one place each how it differs:
//   static constexpr bool kTrailOnEveryGlide   every glide leaves a teleport trail (no shockwave)
//   void OnPressed()                 what a press does besides the glide
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_state.h"

namespace run {

// The control scheme: the side hold buttons (MovementPreference 1), or swipes for any other value.
bool HoldMode();

template <class Self, class Ship>
class LaneMover : public engine::Behaviour<Self> {
 public:
  static constexpr float kLaneX = 5;
  static constexpr float kRocketSpeed = 15;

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
  engine::Ref<Ship> spaceshipScript;
  engine::Ref<RunState> runState;  // the run's; its scene's own when the builder set none
  RunState& state() { return ReachRunState(runState, *this); }

  void MoveLeft() { Press(true); }
  void MoveRight() { Press(false); }
  void ReleaseLeft() { Release(true); }
  void ReleaseRight() { Release(false); }
  void SpawnRocket(float x, float y);

  void Start() override;
  void Update() override;

  // Hooks with the ranked run's answers; a mover hides the ones it answers differently.
  static constexpr bool kTrailOnEveryGlide = false;
  void OnPressed() {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
  bool RevivePanelShown() const { return revivePanel && revivePanel->activeInHierarchy(); }
  void CancelMoves() { animatedornot = continueMoveLeft = continueMoveRight = false; }
  void Press(bool left);
  void Release(bool left);
  void GlideStep(bool left);
  void PlayFlip(bool left);
  void SpawnTeleport();
  void ReadHoldKeys();
  // The desktop keys as last seen, so that they press and release like the hold buttons.
  bool keyLeftHeld_ = false, keyRightHeld_ = false;
};

// From `from` towards `to` by at most `maxDelta`, never past it.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta);

template <class Self, class Ship>
void LaneMover<Self, Ship>::Start() {
  continueMoveLeft = continueMoveRight = false;
  midRefreshForTeleportParticle = true;
  state().StandardSpeed = 30;
  state().speed = 30;
  animatedornot = false;
  const float y = SpaceShip ? SpaceShip->Position().y : 0;
  leftPosition = {-kLaneX, y};
  rightPosition = {kLaneX, y};
  spaceshipScript = SpaceShip ? SpaceShip->template GetComponent<Ship>() : nullptr;
}

template <class Self, class Ship>
void LaneMover<Self, Ship>::PlayFlip(bool left) {
  if (!spaceshipScript) return;
  if (left)
    spaceshipScript->PlayAnimationLeft();
  else
    spaceshipScript->PlayAnimationRight();
}

template <class Self, class Ship>
void LaneMover<Self, Ship>::SpawnTeleport() {
  if (TeleportParticleSystemViolet && SpaceShip)
    this->world().Instantiate(*TeleportParticleSystemViolet, SpaceShip->Position());
}

template <class Self, class Ship>
void LaneMover<Self, Ship>::Update() {
  ReadHoldKeys();
  GlideStep(true);
  GlideStep(false);
}

// The desktop keys are held like the hold buttons, so they belong here rather than on the buttons:
// this object keeps running in hold mode, while the swipe objects are hidden. In swipe mode the
// swipe detector turns the same keys into swipes.
template <class Self, class Ship>
void LaneMover<Self, Ship>::ReadHoldKeys() {
  const engine::InputState& in = this->world().Input();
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

template <class Self, class Ship>
void LaneMover<Self, Ship>::GlideStep(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  const bool towards = left ? continueMoveLeft : continueMoveRight;
  const bool other = left ? continueMoveRight : continueMoveLeft;
  if (!towards || other || !SpaceShip) return;
  const engine::Vec3 at = SpaceShip->Position();
  const bool shockwave = state().shockWavePowerupEnabled;
  const bool trail = shockwave || Self::kTrailOnEveryGlide;
  if (trail && at.x != 0) animatedornot = true;
  // One flip per move, as the ship sets off from the middle; the shockwave glides without one.
  const bool fromMiddleOrBeyond = left ? at.x <= 0 : at.x >= 0;
  if (fromMiddleOrBeyond && !animatedornot && !shockwave) {
    PlayFlip(left);
    animatedornot = true;
  }
  if (trail && midRefreshForTeleportParticle) {
    SpawnTeleport();
    midRefreshForTeleportParticle = false;
  }
  const engine::Vec2 target = left ? leftPosition : rightPosition;
  const engine::Vec2 next =
      MoveTowards(at.XY(), target, state().speed * static_cast<float>(this->Time().deltaTime));
  SpaceShip->SetPosition({next, 0});
}

template <class Self, class Ship>
void LaneMover<Self, Ship>::Press(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  (left ? continueMoveLeft : continueMoveRight) = true;
  if (HoldMode()) {
    engine::Image* highlight = left ? highlightLeft : highlightRight;
    if (highlight) highlight->gameObject().SetActive(true);
  }
  self().OnPressed();
}

template <class Self, class Ship>
void LaneMover<Self, Ship>::Release(bool left) {
  if (RevivePanelShown()) {
    CancelMoves();
    return;
  }
  if (HoldMode()) {
    engine::Image* highlight = left ? highlightLeft : highlightRight;
    if (highlight) highlight->gameObject().SetActive(false);
  }
  midRefreshForTeleportParticle = true;
  (left ? continueMoveLeft : continueMoveRight) = false;
  if (SpaceShip) {
    const engine::Vec3 at = SpaceShip->Position();
    if (left ? at.x < 0 : at.x > 0) {
      SpawnTeleport();
      // The rocket leaves from the side lane, before the snap back.
      if (state().spawnShockWaveRocket) SpawnRocket(at.x, at.y);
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

template <class Self, class Ship>
void LaneMover<Self, Ship>::SpawnRocket(float x, float y) {
  if (!rocketPref) return;
  auto& rocket = this->world().Instantiate(*rocketPref, {x, y, 0});
  if (auto* body = rocket.template GetComponent<engine::Rigidbody>())
    body->SetVelocity({0, kRocketSpeed});
}

// Turns swipes into the lane moves of a mover: a swipe right from the left lane releases the left
// move, and one into the right lane presses the right move; the same mirrored.
template <class Self, class Mover>
class LaneTranslator : public engine::Behaviour<Self> {
 public:
  engine::Ref<engine::GameObject> moveManager;  // carries the mover; scene
  engine::Ref<Mover> MoveScript;
  engine::Ref<RunState> runState;  // the run's: the swipes come from there
  int desiredLane = 1;             // 0 left, 1 middle, 2 right

  void Start() override {
    MoveScript = moveManager ? moveManager->template GetComponent<Mover>() : nullptr;
  }
  void Update() override;
};

template <class Self, class Mover>
void LaneTranslator<Self, Mover>::Update() {
  const RunState& run = ReachRunState(runState, *this);
  if (run.swipeRight) {
    const int from = desiredLane;
    desiredLane = from + 1;
    if (from == 0 && MoveScript) MoveScript->ReleaseLeft();
    if (desiredLane == 2 && MoveScript) MoveScript->MoveRight();
    if (desiredLane == 3) desiredLane = 2;
  }
  if (run.swipeLeft) {
    desiredLane = desiredLane - 1 < 0 ? 0 : desiredLane - 1;
    // Also from the left lane itself: pressing again changes nothing visible.
    if (desiredLane == 0 && MoveScript) MoveScript->MoveLeft();
    if (desiredLane == 1 && MoveScript) MoveScript->ReleaseRight();
  }
}

}  // namespace run
