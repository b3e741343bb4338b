#pragma once
// The base of every component. The engine calls the virtual hooks below; see DESIGN.md's engine
// contract for exactly when.
#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"

namespace engine {

class GameObject;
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
  Component(const Component& o) : enabled(o.enabled) {}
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
  friend class World;
  void ScheduleInvoke(std::function<void()> call, double seconds);

  GameObject* object_ = nullptr;
  AliveToken alive_ = std::make_shared<bool>(true);
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable sent and not yet matched by OnDisable
  bool destroyed_ = false;
};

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
