#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/world.h"

namespace engine {

namespace {

// Nothing in the game is pushed by physics: contacts are reported, never resolved.
class Listener final : public b2ContactListener {
 public:
  void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
};

// Pose of an object without its scale: what a body follows.
Affine Frame(const GameObject& o) {
  const Affine m = o.PlanarToWorld();
  const float angle = std::atan2(m.b, m.a);
  Affine f;
  f.a = std::cos(angle);
  f.b = std::sin(angle);
  f.c = -f.b;
  f.d = f.a;
  f.tx = m.tx;
  f.ty = m.ty;
  f.tz = m.tz;
  return f;
}

float AngleOf(const Affine& m) { return std::atan2(m.b, m.a); }

}  // namespace

// Two colliders whose fixtures touch, keyed by their registration numbers: the order the calls
// go out in depends on the scene's history only, never on where objects sit in memory.
struct PhysicsWorld::Pair {
  std::uint64_t idA, idB;  // idA < idB
  Collider* a;
  AliveWatch aw;
  Collider* b;
  AliveWatch bw;
  bool trigger;
  bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

struct PhysicsWorld::Impl {
  World* world;
  b2World b2{b2Vec2(0, 0)};
  Listener listener;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::uint64_t nextColliderId = 1;
  // What touched after the last step, sorted; the calls are the difference to the step before.
  std::vector<Pair> touching;
  std::vector<Pair> found;  // the step's pairs as they are gathered; kept for its capacity
  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Pair pair;
  };
  std::vector<Event> events;
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) {
  impl_->world = &world;
  impl_->b2.SetContactListener(&impl_->listener);
  impl_->b2.SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive us by a moment during teardown; make sure they hold nothing of ours.
  for (Collider* c : impl_->colliders) {
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->registered_ = false;
  }
  for (Rigidbody* r : impl_->bodies) {
    r->body_ = nullptr;
    r->registered_ = false;
  }
  impl_->b2.SetContactListener(nullptr);
}

int PhysicsWorld::bodyCount() const { return impl_->b2.GetBodyCount(); }
int PhysicsWorld::fixtureCount() const {
  int n = 0;
  for (const b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.registered_) return;
  rb.registered_ = true;
  impl_->bodies.push_back(&rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (!rb.registered_) return;
  rb.registered_ = false;
  for (Collider* c : impl_->colliders)
    if (c->attachedTo_ == &rb) DestroyFixture(*c);
  if (rb.body_) impl_->b2.DestroyBody(static_cast<b2Body*>(rb.body_));
  rb.body_ = nullptr;
  std::erase(impl_->bodies, &rb);
}

void PhysicsWorld::Register(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.id_ = impl_->nextColliderId++;
  impl_->colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  DestroyFixture(c);
  std::erase(impl_->colliders, &c);
}

void PhysicsWorld::DestroyFixture(Collider& c) {
  if (c.fixture_) {
    auto* f = static_cast<b2Fixture*>(c.fixture_);
    f->GetBody()->DestroyFixture(f);  // its overlaps end only if the next step finds them gone
    c.fixture_ = nullptr;
  }
  if (c.ownBody_) {
    impl_->b2.DestroyBody(static_cast<b2Body*>(c.ownBody_));
    c.ownBody_ = nullptr;
  }
  c.attachedTo_ = nullptr;
}

void PhysicsWorld::SyncBodies() {
  for (Rigidbody* rb : impl_->bodies) {
    const GameObject& o = rb->gameObject();
    const bool want = o.activeInHierarchy() && rb->enabled;
    auto* body = static_cast<b2Body*>(rb->body_);
    if (!want) {
      if (body) {
        for (Collider* c : impl_->colliders)
          if (c->attachedTo_ == rb) DestroyFixture(*c);
        impl_->b2.DestroyBody(body);
        rb->body_ = nullptr;
      }
      continue;
    }
    const Affine f = Frame(o);
    if (!body) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(f.tx, f.ty);
      def.angle = AngleOf(f);
      def.fixedRotation = true;
      def.gravityScale = 0;
      def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
      body = impl_->b2.CreateBody(&def);
      rb->body_ = body;
    } else if (f.tx != rb->writtenPosition_.x || f.ty != rb->writtenPosition_.y ||
               AngleOf(f) != rb->writtenAngle_) {
      body->SetTransform(b2Vec2(f.tx, f.ty), AngleOf(f));  // moved by code
    }
    rb->writtenPosition_ = {f.tx, f.ty};
    rb->writtenAngle_ = AngleOf(f);
  }
}

void PhysicsWorld::SyncColliders() {
  for (Collider* c : impl_->colliders) {
    const GameObject& o = c->gameObject();
    Rigidbody* rb = o.activeInHierarchy() && c->enabled ? c->attachedRigidbody() : nullptr;
    const bool want = o.activeInHierarchy() && c->enabled && (!rb || rb->body_);
    if (!want) {
      DestroyFixture(*c);
      continue;
    }

    // The shape in the frame of the body it hangs on.
    const Affine world = o.PlanarToWorld();
    const Affine frame = rb ? Frame(rb->gameObject()) : Frame(o);
    const Affine rel = frame.Inverse().Then(world);
    const float sx = std::sqrt(rel.a * rel.a + rel.b * rel.b);
    const float sy = std::sqrt(rel.c * rel.c + rel.d * rel.d);
    const Vec2 centre = rel.Apply(c->offset);
    const float angle = AngleOf(rel);
    float key[8] = {centre.x, centre.y, angle, sx, sy, 0, 0, c->isTrigger ? 1.f : 0.f};
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      key[5] = box->size.x;
      key[6] = box->size.y;
    } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
      key[5] = circle->radius;
      key[6] = -1;
    }

    b2Body* body = rb ? static_cast<b2Body*>(rb->body_) : static_cast<b2Body*>(c->ownBody_);
    // The relative pose is recomputed from world poses each step, so it wobbles in the last bits
    // as the body moves; only a real change rebuilds the fixture. (A rebuild costs a new contact
    // search, but ends no overlap that still holds: the calls come from what touches.)
    const auto close = [](float a, float b) {
      return std::abs(a - b) <= 1e-4f * std::max({1.f, std::abs(a), std::abs(b)});
    };
    const bool same =
        c->fixture_ && c->attachedTo_ == rb && std::equal(key, key + 8, c->shapeKey_, close);
    if (!rb && c->ownBody_ && c->fixture_ && same) {
      // A fixed collider: follow its object if code moved it.
      if (body->GetPosition().x != frame.tx || body->GetPosition().y != frame.ty ||
          body->GetAngle() != AngleOf(frame))
        body->SetTransform(b2Vec2(frame.tx, frame.ty), AngleOf(frame));
      continue;
    }
    if (same) continue;

    DestroyFixture(*c);
    if (!rb) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(frame.tx, frame.ty);
      def.angle = AngleOf(frame);
      body = impl_->b2.CreateBody(&def);
      c->ownBody_ = body;
    }
    b2PolygonShape poly;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (key[6] < 0) {
      circle.m_p.Set(centre.x, centre.y);
      circle.m_radius = std::max(0.001f, key[5] * std::max(sx, sy));
      fd.shape = &circle;
    } else {
      const float hx = std::max(0.001f, 0.5f * key[5] * sx);
      const float hy = std::max(0.001f, 0.5f * key[6] * sy);
      poly.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), angle);
      fd.shape = &poly;
    }
    fd.isSensor = c->isTrigger;
    fd.density = 1;
    fd.filter.categoryBits = c->categoryBits;
    fd.filter.maskBits = c->maskBits;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&fd);
    c->attachedTo_ = rb;
    std::copy(key, key + 8, c->shapeKey_);
  }
}

void PhysicsWorld::Step(float dt) {
  SyncBodies();
  SyncColliders();
  // A world without bodies (the menus) has nothing to step, and the step's own timers are most
  // of what it would cost.
  if (impl_->b2.GetBodyCount() > 0) impl_->b2.Step(dt, 4, 2);
  for (Rigidbody* rb : impl_->bodies) {
    auto* body = static_cast<b2Body*>(rb->body_);
    if (!body) continue;
    GameObject& o = rb->gameObject();
    const b2Vec2 p = body->GetPosition();
    o.SetPosition({p.x, p.y, o.Position().z});
    rb->velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    rb->writtenPosition_ = {p.x, p.y};
  }
  FindChangedPairs();
}

// An overlap is a state: it begins when a pair first touches after a step and ends when a step
// finds it no longer touching. Box2D's own begin and end follow fixtures, which a shape change
// rebuilds, so they are not used.
void PhysicsWorld::FindChangedPairs() {
  std::vector<Pair>& now = impl_->found;
  now.clear();
  for (b2Contact* ct = impl_->b2.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    // Box2D keeps the user data as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b) continue;
    if (b->id_ < a->id_) std::swap(a, b);
    now.push_back({a->id_, b->id_, a, a->Watch(), b, b->Watch(), fa->IsSensor() || fb->IsSensor()});
  }
  std::sort(now.begin(), now.end());

  using Event = Impl::Event;
  const std::vector<Pair>& before = impl_->touching;
  size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i] < now[j])) {
      const Pair& gone = before[i++];
      if (gone.trigger) impl_->events.push_back({Event::TriggerExit, gone});
    } else if (i == before.size() || now[j] < before[i]) {
      const Pair& met = now[j++];
      impl_->events.push_back({met.trigger ? Event::TriggerEnter : Event::CollisionEnter, met});
    } else {
      // Still touching; a trigger that turned solid (or back) in between begins anew.
      if (before[i].trigger != now[j].trigger) {
        if (before[i].trigger) impl_->events.push_back({Event::TriggerExit, before[i]});
        impl_->events.push_back(
            {now[j].trigger ? Event::TriggerEnter : Event::CollisionEnter, now[j]});
      }
      ++i;
      ++j;
    }
  }
  std::swap(impl_->touching, now);
}

void PhysicsWorld::DispatchEvents() {
  auto events = std::move(impl_->events);
  impl_->events.clear();
  using Kind = Impl::Event::Kind;
  // The collider's own object hears it, and so does the body's object above it.
  auto send = [](Collider* self, GameObject& other, Kind kind) {
    GameObject& own = self->gameObject();
    GameObject* bodyObject = self->attachedTo_ ? &self->attachedTo_->gameObject() : nullptr;
    auto deliver = [&](GameObject& target) {
      // A hidden object hears no more; the end of an overlap it left by hiding goes to the other.
      if (kind == Kind::TriggerExit && !target.activeInHierarchy()) return;
      auto watch = target.Watch();
      for (size_t i = 0; i < target.components().size(); ++i) {
        if (watch.expired()) return;
        Component* comp = target.components()[i].get();
        if (comp->IsDestroyed()) continue;
        switch (kind) {
          case Kind::TriggerEnter:
            comp->OnTriggerEnter(other);
            break;
          case Kind::TriggerExit:
            comp->OnTriggerExit(other);
            break;
          case Kind::CollisionEnter:
            comp->OnCollisionEnter(other);
            break;
        }
      }
    };
    deliver(own);
    if (bodyObject && bodyObject != &own && own.IsChildOf(*bodyObject)) deliver(*bodyObject);
  };
  for (auto& e : events) {
    Pair& p = e.pair;
    if (p.aw.expired() || p.bw.expired()) continue;
    GameObject& ao = p.a->gameObject();
    GameObject& bo = p.b->gameObject();
    send(p.a, bo, e.kind);
    if (p.aw.expired() || p.bw.expired()) continue;
    send(p.b, ao, e.kind);
  }
}

// ---------------------------------------------------------------- components

void Rigidbody::Awake() { world().Physics().Register(*this); }
void Rigidbody::OnDestroy() { world().Physics().Unregister(*this); }

Vec2 Rigidbody::velocity() const {
  if (body_) {
    const b2Vec2 v = static_cast<b2Body*>(body_)->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void Rigidbody::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) static_cast<b2Body*>(body_)->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Collider::Awake() { world().Physics().Register(*this); }
void Collider::OnDestroy() { world().Physics().Unregister(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled) return rb;
  return nullptr;
}

}  // namespace engine
