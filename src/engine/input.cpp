/*
 * Turns backend events into the state components read: edges that last one frame, held flags that
 * last until release, and touches. BeginFrame clears the last frame's edges, so it has to run
 * before the new frame's events come in. A physical key passes through the bindings to an action
 * before it reaches the key arrays. A back press also sets a flag that BeginFrame leaves alone,
 * which lets a physics step in a later frame still see it.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

// The result points at a static constant, so it stays valid when the bindings change. The tests
// run in order, so if left and pause sit on one physical key, left wins.
const Key* KeyBindings::Find(std::string_view physical) const {
  static constexpr Key kLeft = Key::Left, kRight = Key::Right, kBack = Key::Escape,
                       kPause = Key::Pause;
  // Without this, an empty name would match an action whose binding is empty.
  if (physical.empty()) return nullptr;
  if (physical == left) return &kLeft;
  if (physical == right) return &kRight;
  if (physical == back) return &kBack;
  if (physical == pause) return &kPause;
  return nullptr;
}

bool InputState::PhysicalKey(std::string_view name, bool down) {
  // Noted before the lookup, so that a key bound to nothing can be captured too.
  if (down) physicalDown_ = std::string(name);
  const Key* action = bindings_.Find(name);
  if (!action) return false;
  if (down)
    KeyPressed(*action);
  else
    KeyReleased(*action);
  return true;
}

bool InputState::BackKeyDown() const {
  if (backConsumed_) return false;
  // A press of this frame counts in all of its steps; one carried over, in the first step only.
  if (inPhysics_) return backPendingForPhysics_ || GetKeyDown(Key::Escape);
  return GetKeyDown(Key::Escape);
}

// Both flags matter: the first hides the press for the rest of this frame, and clearing the second
// keeps a later frame's physics step from reporting it again.
void InputState::ConsumeBackKey() {
  backConsumed_ = true;
  backPendingForPhysics_ = false;
}

void InputState::HoldBackKey(const void* owner, std::weak_ptr<bool> alive) {
  // Dropping the old entry first keeps one per owner and moves a repeated hold to the top.
  ReleaseBackKey(owner);
  backOwners_.push_back({owner, std::move(alive)});
}

void InputState::ReleaseBackKey(const void* owner) {
  std::erase_if(backOwners_, [owner](const BackKeyOwner& o) { return o.owner == owner; });
}

bool InputState::BackKeyHeld() const {
  return std::any_of(backOwners_.begin(), backOwners_.end(),
                     [](const BackKeyOwner& o) { return !o.alive.expired(); });
}

void InputState::BeginFrame() {
  backConsumed_ = false;
  std::erase_if(backOwners_, [](const BackKeyOwner& o) { return o.alive.expired(); });
  pointerDown_ = pointerUp_ = false;
  wheel_ = 0;
  appResumed_ = false;
  physicalDown_.clear();
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::fill(std::begin(keysUp_), std::end(keysUp_), false);
  // Ended touches leave; the others are stationary until the backend says they moved.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

void InputState::KeyPressed(Key k) {
  // A repeated press of a held key makes no second down edge.
  if (!keysHeld_[Index(k)]) keysDown_[Index(k)] = true;
  keysHeld_[Index(k)] = true;
  if (k == Key::Escape) backPendingForPhysics_ = true;
}

void InputState::KeyReleased(Key k) {
  if (keysHeld_[Index(k)]) keysUp_[Index(k)] = true;
  keysHeld_[Index(k)] = false;
}

void InputState::TouchEvent(long id, Vec2 px, TouchPhase phase) {
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return;  // a touch we never saw begin
    touches_.push_back({id, px, TouchPhase::Began});
    return;
  }
  it->position = px;
  // A touch that began in this frame keeps Began so that nobody misses the start.
  if (phase == TouchPhase::Moved && it->phase == TouchPhase::Began) return;
  it->phase = phase;
}

void InputState::ReleaseAll() {
  // Going through the release calls gives readers their up edges, at the last known pointer
  // position.
  if (pointerHeld_) PointerReleased(pointer_);
  for (int i = 0; i < kKeys; ++i)
    if (keysHeld_[i]) KeyReleased(static_cast<Key>(i));
  // The touches stay readable as Canceled until the next BeginFrame removes them.
  for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

InputState::Snapshot InputState::Save() const {
  static_assert(kKeys <= 32, "the snapshot keeps the keys in 32 bits");
  Snapshot s;
  s.touches = touches_;
  s.pointer = pointer_;
  s.pointerDown = pointerDown_;
  s.pointerUp = pointerUp_;
  s.pointerHeld = pointerHeld_;
  for (int i = 0; i < kKeys; ++i) {
    // One bit per key: Left (1) and Right (2) together give 2 + 4 = 6.
    s.keysDown |= unsigned(keysDown_[i]) << i;
    s.keysUp |= unsigned(keysUp_[i]) << i;
    s.keysHeld |= unsigned(keysHeld_[i]) << i;
  }
  s.backPendingForPhysics = backPendingForPhysics_;
  return s;
}

void InputState::Restore(const Snapshot& s) {
  touches_ = s.touches;
  pointer_ = s.pointer;
  pointerDown_ = s.pointerDown;
  pointerUp_ = s.pointerUp;
  pointerHeld_ = s.pointerHeld;
  for (int i = 0; i < kKeys; ++i) {
    keysDown_[i] = (s.keysDown >> i) & 1;
    keysUp_[i] = (s.keysUp >> i) & 1;
    keysHeld_[i] = (s.keysHeld >> i) & 1;
  }
  backPendingForPhysics_ = s.backPendingForPhysics;
}

}  // namespace engine
