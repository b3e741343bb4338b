#pragma once
// The base of every component. The engine calls the virtual hooks below; see DESIGN.md's engine
// contract for exactly when.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/routine.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class World;
class Random;
class ObjectMap;
struct TimeState;

// Set when a component or object goes away, so that delayed calls and handlers queued from other
// threads can tell that their target no longer exists.
using AliveToken = std::shared_ptr<bool>;
using AliveWatch = std::weak_ptr<bool>;

class Component {
 public:
  Component() = default;
  // A copy is a fresh component with the same settings: not attached, not created, not started.
  Component(const Component& o) : enabled(o.enabled), hooks_(o.hooks_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Hooks, in the order of a component's life.
  virtual void Awake() {}        // created
  virtual void OnEnable() {}     // shown in the hierarchy (after Awake, and each re-showing)
  virtual void Start() {}        // before the first Update
  virtual void FixedUpdate() {}  // every physics step
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // after every frame's updates
  virtual void OnDisable() {}    // hidden in the hierarchy, or about to be destroyed
  virtual void OnDestroy() {}    // destroyed
  virtual void OnTriggerEnter(GameObject& /*other*/) {}    // overlap begin
  virtual void OnTriggerExit(GameObject& /*other*/) {}     // overlap end
  virtual void OnCollisionEnter(GameObject& /*other*/) {}  // contact begin

  // A deep copy for Instantiate. Implemented by Behaviour<T>; engine components implement it too.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a tree is copied, references into the template tree are moved to the copy. A Ref field
  // moves by itself; this is for what a Ref cannot hold (a listener's target and its watch).
  virtual void RemapReferences(const ObjectMap& /*map*/) {}

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  TimeState& Time() const;
  engine::Random& Rng() const;

  // A disabled component gets no Update, FixedUpdate or LateUpdate; its routines and delayed
  // calls go on.
  bool enabled = true;
  bool IsActiveAndEnabled() const;

  // Delayed call of one of this component's own methods, in scaled game time. Never cancelled;
  // fires while the object is hidden; lost when the component is destroyed.
  template <class T>
  void Invoke(void (T::*method)(), double seconds);

  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  bool IsDestroyed() const { return destroyed_; }
  AliveWatch Watch() const { return alive_; }

 private:
  friend class GameObject;
  friend class PhysicsWorld;
  friend class World;
  void ScheduleInvoke(std::function<void()> call, double seconds);

  // The hooks called every step or on overlaps that a component's class has code of its own for:
  // the world calls only those, and skips the empty ones of the rest. Set from the class when the
  // component is added (a copy keeps its original's).
  enum Hook : std::uint8_t {
    kFixedUpdate = 1 << 0,
    kUpdate = 1 << 1,
    kLateUpdate = 1 << 2,
    kTriggerEnter = 1 << 3,
    kTriggerExit = 1 << 4,
    kCollisionEnter = 1 << 5,
    kEveryHook = (1 << 6) - 1,
  };
  template <class T>
  static constexpr std::uint8_t HooksOf();

  GameObject* object_ = nullptr;
  AliveToken alive_ = std::make_shared<bool>(true);
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable sent and not yet matched by OnDisable
  bool destroyed_ = false;
  std::uint8_t hooks_ = kEveryHook;
};

// A hook that T and its bases leave as Component's has the type of a pointer to Component's.
template <class T>
constexpr std::uint8_t Component::HooksOf() {
  using Step = void (Component::*)();
  using Meet = void (Component::*)(GameObject&);
  const auto own = [](bool inherited, Hook hook) { return inherited ? 0 : int{hook}; };
  return static_cast<std::uint8_t>(
      own(std::is_same_v<decltype(&T::FixedUpdate), Step>, kFixedUpdate) |
      own(std::is_same_v<decltype(&T::Update), Step>, kUpdate) |
      own(std::is_same_v<decltype(&T::LateUpdate), Step>, kLateUpdate) |
      own(std::is_same_v<decltype(&T::OnTriggerEnter), Meet>, kTriggerEnter) |
      own(std::is_same_v<decltype(&T::OnTriggerExit), Meet>, kTriggerExit) |
      own(std::is_same_v<decltype(&T::OnCollisionEnter), Meet>, kCollisionEnter));
}

// Base for game components: supplies the copy used by Instantiate.
template <class T>
class Behaviour : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};

template <class T>
void Component::Invoke(void (T::*method)(), double seconds) {
  T* self = static_cast<T*>(this);
  ScheduleInvoke([self, method] { (self->*method)(); }, seconds);
}

}  // namespace engine
