#pragma once
// 2D physics over Box2D. Bodies carry no gravity; positions and velocities come from the game.
// Box2D makes no contact between two non-dynamic bodies, so every rigid body here is dynamic with
// its physical response switched off: solid colliders report contact begin, triggers report
// overlap begin and end, and nothing is ever pushed. A collider with no rigid body above it gets
// a fixed body of its own.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Collider;

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o) : Component(o), velocity_(o.velocity_) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }
  void Awake() override;
  void OnDestroy() override;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);

 private:
  friend class PhysicsWorld;
  Vec2 velocity_;
  void* body_ = nullptr;  // b2Body
  Vec2 writtenPosition_;  // where the last step put the object; a difference means code moved it
  float writtenAngle_ = 0;
  bool registered_ = false;
  // The object's pose as this step's sync found it, for the colliders hanging on the body.
  Affine planar_;    // PlanarToWorld
  Affine unturned_;  // planar_ without its translation and turn: what its shapes carry over
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;  // centre, in the object's local space
  // Pairs meet only when each one's category is in the other's mask.
  std::uint16_t categoryBits = 1;
  std::uint16_t maskBits = 0xFFFF;

  void Awake() override;
  void OnDestroy() override;
  // The body the collider is attached to (nearest rigid body up the hierarchy), or null.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider& o)
      : Component(o),
        isTrigger(o.isTrigger),
        offset(o.offset),
        categoryBits(o.categoryBits),
        maskBits(o.maskBits) {}

 private:
  friend class PhysicsWorld;
  void* fixture_ = nullptr;  // b2Fixture
  void* ownBody_ = nullptr;  // b2Body of a collider without a rigid body
  Rigidbody* attachedTo_ = nullptr;
  float shapeKey_[8] = {};  // what the fixture was built from
  std::uint32_t id_ = 0;    // registration number: the order of the overlap calls
  int pairs_ = 0;           // touching pairs it is in
  bool registered_ = false;
  // What the fixture's shape was last found from (see SyncColliders), when that is known.
  using Made = std::array<std::uint32_t, 14>;  // the numbers' bits
  Made madeFrom_ = {};
  bool madeValid_ = false;
  // The nearest rigid body up the hierarchy, enabled or not, as of a hierarchy version.
  mutable Rigidbody* nearestBody_ = nullptr;
  mutable std::uint64_t nearestVersion_ = ~std::uint64_t{0};
  // The overlap hooks its object and its body's object above it have code for, as of a hierarchy
  // version and the body it hung on then.
  mutable std::uint8_t hears_ = 0;
  mutable std::uint64_t hearsVersion_ = ~std::uint64_t{0};
  mutable const Rigidbody* hearsFor_ = nullptr;
  // The shape's own two numbers: a box's size, or a circle's radius and -1.
  virtual Vec2 ShapeKey() const { return {}; }
};

class BoxCollider final : public Collider {
 public:
  Vec2 size{1, 1};
  BoxCollider() = default;
  BoxCollider(const BoxCollider& o) : Collider(o), size(o.size) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

 private:
  Vec2 ShapeKey() const override { return size; }
};

class CircleCollider final : public Collider {
 public:
  float radius = 0.5f;
  CircleCollider() = default;
  CircleCollider(const CircleCollider& o) : Collider(o), radius(o.radius) {}
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<CircleCollider>(*this);
  }

 private:
  Vec2 ShapeKey() const override { return {radius, -1}; }
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();

  // One step: bodies follow the objects, the world steps, objects follow the bodies, and the
  // overlaps and contacts found are queued.
  void Step(float dt);
  // Sends the overlap and contact calls of the last step: an overlap that goes on is one overlap,
  // whatever happens to the fixtures' shapes meanwhile.
  void DispatchEvents();

  int bodyCount() const;
  int fixtureCount() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  struct Impl;
  struct Pair;
  void SendChangedPairs();
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Collider& c);
  void Unregister(Collider& c);
  void SyncBodies();
  void SyncColliders();
  static bool MadeFrom(const Collider& c, const Rigidbody& rb, Collider::Made& made);
  void DestroyFixture(Collider& c);
  static GameObject* BodyAbove(const Collider& c);
  static std::uint8_t HooksOn(const GameObject& o);
  std::uint8_t Hears(const Collider& c) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
