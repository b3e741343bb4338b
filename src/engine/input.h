#pragma once
// The input snapshot of one frame, filled by the backend before the frame is stepped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  long id = 0;
  Vec2 position;  // pixels, origin at the bottom-left of the screen, y up
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads. Escape is the back key (a phone's back key arrives as Escape too).
// Pause pauses a run (P, or a pad's Start).
enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Return, F11, F12, Pause, Count };

// The keys a player may move to another physical key, and the physical key (the backend's name
// for it, e.g. "Left", "Q") each sits on.
struct KeyBindings {
  std::string left = "Left", right = "Right", back = "Escape", pause = "P";
  // The action a physical key is bound to; nullptr when it is bound to none.
  const Key* Find(std::string_view physical) const;
  bool operator==(const KeyBindings&) const = default;
};

class InputState {
 public:
  // ---- read by components ----
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The primary pointer (the mouse on the desktop): button 0 only.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointerDown_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointerUp_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && pointerHeld_; }
  Vec2 mousePosition() const { return pointer_; }  // pixels, y up
  // Wheel notches turned in this frame: positive away from the player (scroll up), negative
  // towards. Not part of a recorded frame: nothing in a run reads it.
  float mouseWheel() const { return wheel_; }
  bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
  bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
  bool GetKey(Key k) const { return keysHeld_[Index(k)]; }
  // The back key went down in this frame. Read in a physics step it also reports a press whose
  // own frame had no physics step, once, in the next step that runs.
  // False once the press has been taken (ConsumeBackKey) in this frame.
  bool BackKeyDown() const;

  // ---- the back key's owner ----
  // Whoever acts on a press takes it, so that nothing else acts on the same press in this frame
  // (the screen under a panel that the press closed, in the same step or the frame's Update).
  void ConsumeBackKey();
  // An open panel holds the back key (the last to take it on top), and the screen's own rules
  // leave the key to it. `alive` lets an owner that goes away without releasing drop out.
  void HoldBackKey(const void* owner, std::weak_ptr<bool> alive);
  void ReleaseBackKey(const void* owner);
  bool BackKeyHeld() const;

  // ---- written by the backend (or a test) ----
  void BeginFrame();  // clears the per-frame edges, keeps what is held
  void SetPointer(Vec2 px) { pointer_ = px; }
  void PointerPressed(Vec2 px) {
    pointer_ = px;
    pointerDown_ = true;
    pointerHeld_ = true;
  }
  void PointerReleased(Vec2 px) {
    pointer_ = px;
    pointerUp_ = true;
    pointerHeld_ = false;
  }
  void MouseWheel(float notches) { wheel_ += notches; }
  void KeyPressed(Key k);
  void KeyReleased(Key k);
  // A physical key by the backend's name: drives the action bound to it and is remembered for the
  // frame (an options page captures it). False when no binding takes it.
  bool PhysicalKey(std::string_view name, bool down);
  // The physical key that went down last in this frame, or "".
  const std::string& PhysicalKeyDown() const { return physicalDown_; }
  void SetBindings(const KeyBindings& b) { bindings_ = b; }
  const KeyBindings& bindings() const { return bindings_; }
  void TouchEvent(long id, Vec2 px, TouchPhase phase);
  void ReleaseAll();  // focus lost: nothing stays held
  // The program came back from the background (focus regained, restored) this frame.
  void AppResumedNow() { appResumed_ = true; }
  bool AppResumed() const { return appResumed_; }

  // The whole state between frames, as plain data: a recorded frame's input is fed back exactly.
  struct Snapshot {
    std::vector<Touch> touches;
    Vec2 pointer;
    bool pointerDown = false, pointerUp = false, pointerHeld = false;
    unsigned keysDown = 0, keysUp = 0, keysHeld = 0;  // bit i: Key i
    bool backPendingForPhysics = false;
  };
  Snapshot Save() const;
  void Restore(const Snapshot& s);

  // ---- used by the frame loop ----
  void SetInPhysicsStep(bool in) { inPhysics_ = in; }
  void PhysicsStepsRan() { backPendingForPhysics_ = false; }

 private:
  static constexpr int kKeys = static_cast<int>(Key::Count);
  static int Index(Key k) { return static_cast<int>(k); }
  std::vector<Touch> touches_;
  Vec2 pointer_;
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  float wheel_ = 0;
  bool keysDown_[kKeys] = {}, keysUp_[kKeys] = {}, keysHeld_[kKeys] = {};
  bool backPendingForPhysics_ = false;
  bool backConsumed_ = false;
  struct BackKeyOwner {
    const void* owner;
    std::weak_ptr<bool> alive;
  };
  std::vector<BackKeyOwner> backOwners_;
  bool appResumed_ = false;
  bool inPhysics_ = false;
  KeyBindings bindings_;
  std::string physicalDown_;
};

}  // namespace engine
