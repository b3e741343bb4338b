#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/world.h"

namespace engine {

namespace {

// An unturned pose (b = 0, a > 0) has angle 0 with b's sign, as atan2 gives it, without the call.
float AngleOf(const Affine& m) { return m.b == 0 && m.a > 0 ? m.b : std::atan2(m.b, m.a); }

// A pose without its scale: what a body follows. Zero angles skip the trigonometry, bit for bit.
Affine Frame(const Affine& m) {
  const float angle = AngleOf(m);
  Affine f;
  f.a = angle == 0 ? 1.f : std::cos(angle);
  f.b = angle == 0 ? angle : std::sin(angle);
  f.c = -f.b;
  f.d = f.a;
  f.tx = m.tx;
  f.ty = m.ty;
  f.tz = m.tz;
  return f;
}

// The turn of the body that follows a pose: AngleOf(Frame(m)), which an unturned pose (the usual
// one) has as b, with no trigonometry.
float TurnOf(const Affine& m) { return m.b == 0 && m.a > 0 ? m.b : AngleOf(Frame(m)); }

// What a pose hands on to the shapes of a body that sits where it sits, turned by `angle`: the
// pose with that turn taken out and no translation (an unturned pose keeps its numbers). The
// body's own position never enters a shape, so a shape's centre is exactly its offset from the
// body and the same in every step, wherever the body is.
Affine Unturned(const Affine& m, float angle) {
  Affine u = m;
  u.tx = u.ty = u.tz = 0;
  if (angle == 0) return u;
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  u.a = cs * m.a + sn * m.b;
  u.b = cs * m.b - sn * m.a;
  u.c = cs * m.c + sn * m.d;
  u.d = cs * m.d - sn * m.c;
  return u;
}

// The pose of `o`, at or below the body's object, in the body's frame: the body's unturned pose
// followed by the local poses down to `o`.
Affine InBody(const GameObject& bodyObject, const Affine& bodyUnturned, const GameObject& o) {
  if (&o == &bodyObject || !o.parent()) return bodyUnturned;
  return InBody(bodyObject, bodyUnturned, *o.parent())
      .Then(Affine::FromTransform(o.transform, /*fold=*/false));
}

}  // namespace

// Two colliders whose fixtures touch. A collider leaves every pair it is in as it unregisters,
// so the pointers never dangle.
struct PhysicsWorld::Pair {
  Collider* a;  // the one registered first
  Collider* b;
  bool trigger;
};

// An overlap is a state: it begins when a pair first touches after a step and ends when a step
// finds it no longer touching. Box2D's own begin and end follow fixtures, which a shape change
// rebuilds (an end, then a begin within one step), so they only mark the pairs to look at when
// the step is over: a pair's calls are the difference between how it was after the last step
// and how it is after this one.
struct PhysicsWorld::Impl final : b2ContactListener {
  World* world;
  b2World b2{b2Vec2(0, 0)};
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::uint32_t nextColliderId = 1;

  struct Touch {
    Pair pair;
    int contacts = 0;         // touching fixture contacts now
    bool was = false;         // touching after the last step
    bool wasTrigger = false;  // and whether as a trigger
    bool marked = false;      // in `changed`
  };
  // By the two registration numbers, the first one's in the high half: the order the calls go
  // out in depends on the scene's history only, never on where objects sit in memory.
  static std::uint64_t Key(const Collider& a, const Collider& b) {
    return std::uint64_t{a.id_} << 32 | b.id_;
  }
  using Touches = std::unordered_map<std::uint64_t, Touch>;
  Touches touches;
  std::vector<std::uint64_t> changed;  // keys whose contacts began or ended since the last step
  // The nodes of ended touches, for the next ones to begin in: no allocation per overlap.
  std::vector<Touches::node_type> spare;

  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Pair pair;
  };
  std::vector<Event> events;       // found by the last step
  std::vector<Event> dispatching;  // being sent; an unregistered collider's are blanked

  void Contact(b2Contact* ct, bool begins) {
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    // Box2D keeps the user data as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b) return;
    if (b->id_ < a->id_) std::swap(a, b);
    const std::uint64_t key = Key(*a, *b);
    auto it = touches.find(key);
    if (it == touches.end()) {
      if (!begins) return;
      it = Add(key, Touch{{a, b, false}});
      ++a->pairs_;
      ++b->pairs_;
    }
    Touch& t = it->second;
    t.contacts += begins ? 1 : -1;
    if (begins) t.pair.trigger = fa->IsSensor() || fb->IsSensor();
    if (!t.marked) {
      t.marked = true;
      changed.push_back(key);
    }
  }
  void BeginContact(b2Contact* contact) override { Contact(contact, true); }
  void EndContact(b2Contact* contact) override { Contact(contact, false); }
  // Nothing in the game is pushed by physics: contacts are reported, never resolved.
  void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }

  Touches::iterator Add(std::uint64_t key, const Touch& t) {
    if (spare.empty()) return touches.emplace(key, t).first;
    Touches::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped() = t;
    return touches.insert(std::move(node)).position;
  }
  void Forget(Touches::iterator it) {
    --it->second.pair.a->pairs_;
    --it->second.pair.b->pairs_;
    spare.push_back(touches.extract(it));
  }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) {
  impl_->world = &world;
  impl_->b2.SetContactListener(impl_.get());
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
  if (impl_->nextColliderId == UINT32_MAX) {
    // Out of numbers (after four billion colliders): number the live ones again, in the order
    // they came, which keeps every pair's order.
    std::uint32_t id = 1;
    for (Collider* live : impl_->colliders) live->id_ = id++;
    impl_->nextColliderId = id;
    Impl::Touches renumbered;
    impl_->changed.clear();
    for (auto& [key, t] : impl_->touches) {
      const std::uint64_t now = Impl::Key(*t.pair.a, *t.pair.b);
      if (t.marked) impl_->changed.push_back(now);
      renumbered.emplace(now, t);
    }
    impl_->touches = std::move(renumbered);
  }
  c.id_ = impl_->nextColliderId++;
  impl_->colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  DestroyFixture(c);
  std::erase(impl_->colliders, &c);
  // A destroyed collider's overlaps end unheard, on both sides.
  const auto in = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
  for (auto it = impl_->touches.begin(); c.pairs_ > 0 && it != impl_->touches.end();) {
    auto next = std::next(it);
    if (in(it->second.pair)) impl_->Forget(it);
    it = next;
  }
  std::erase_if(impl_->events, [&](const Impl::Event& e) { return in(e.pair); });
  for (Impl::Event& e : impl_->dispatching)
    if (in(e.pair)) e.pair.a = e.pair.b = nullptr;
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
  c.madeValid_ = false;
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
    rb->planar_ = o.PlanarToWorld();
    const Affine& f = rb->planar_;  // where the body sits: the pose's translation
    const float angle = TurnOf(f);
    rb->unturned_ = Unturned(f, angle);
    if (!body) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(f.tx, f.ty);
      def.angle = angle;
      def.fixedRotation = true;
      def.gravityScale = 0;
      def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
      body = impl_->b2.CreateBody(&def);
      rb->body_ = body;
    } else if (f.tx != rb->writtenPosition_.x || f.ty != rb->writtenPosition_.y ||
               angle != rb->writtenAngle_) {
      body->SetTransform(b2Vec2(f.tx, f.ty), angle);  // moved by code
    }
    rb->writtenPosition_ = {f.tx, f.ty};
    rb->writtenAngle_ = angle;
  }
}

// What the shape of a collider on `rb` is made from, when the collider sits on the body's object or
// one of its children: the body's turn and scale, the child's own pose, the collider's settings.
// (Where the body is cancels out.) Bit for bit: a number that did not change at all (a NaN
// included) needs no new look. False when the shape hangs further down and is not cached.
bool PhysicsWorld::MadeFrom(const Collider& c, const Rigidbody& rb, Collider::Made& made) {
  const GameObject& o = c.gameObject();
  const GameObject& bo = rb.gameObject();
  if (&o != &bo && o.parent() != &bo) return false;
  static const Transform kUnmoved;
  const Transform& t = &o == &bo ? kUnmoved : o.transform;
  const Affine& p = rb.planar_;
  const Vec2 shape = c.ShapeKey();
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  made = {bits(p.a),
          bits(p.b),
          bits(p.c),
          bits(p.d),
          bits(t.localPosition.x),
          bits(t.localPosition.y),
          bits(t.localEulerAngles.z),
          bits(t.localScale.x),
          bits(t.localScale.y),
          bits(c.offset.x),
          bits(c.offset.y),
          bits(shape.x),
          bits(shape.y),
          c.isTrigger ? 1u : 0u};
  return true;
}

void PhysicsWorld::SyncColliders() {
  for (Collider* c : impl_->colliders) {
    const GameObject& o = c->gameObject();
    const bool shown = o.activeInHierarchy() && c->enabled;
    Rigidbody* rb = shown ? c->attachedRigidbody() : nullptr;
    if (!shown || (rb && !rb->body_)) {
      DestroyFixture(*c);
      continue;
    }

    // When nothing the shape is made from changed since the last step, the shape did not
    // either: no pose to recompute.
    Collider::Made made;
    const bool cacheable = rb && MadeFrom(*c, *rb, made);
    if (cacheable && c->madeValid_ && c->fixture_ && c->attachedTo_ == rb && made == c->madeFrom_)
      continue;
    c->madeValid_ = false;

    // The shape in the frame of the body it hangs on; the body's pose is this step's, from
    // SyncBodies (a body exists only for a rigid body synced in this step). A collider without
    // a rigid body has a body of its own where its object is.
    const Affine world = rb ? Affine{} : o.PlanarToWorld();
    const float turn = TurnOf(world);
    const Affine rel = rb ? InBody(rb->gameObject(), rb->unturned_, o) : Unturned(world, turn);
    const float sx = std::sqrt(rel.a * rel.a + rel.b * rel.b);
    const float sy = std::sqrt(rel.c * rel.c + rel.d * rel.d);
    const Vec2 centre = rel.Apply(c->offset);
    const float angle = AngleOf(rel);
    const Vec2 shape = c->ShapeKey();
    const float key[8] = {centre.x, centre.y, angle,   sx,
                          sy,       shape.x,  shape.y, c->isTrigger ? 1.f : 0.f};

    b2Body* body = rb ? static_cast<b2Body*>(rb->body_) : static_cast<b2Body*>(c->ownBody_);
    // Taking a turning body's turn out of its pose leaves rounding in the last bits, which
    // changes as it turns; only a real change rebuilds the fixture. (A rebuild costs a new
    // contact search, but ends no overlap that still holds: the calls come from what touches.)
    const auto close = [](float a, float b) {
      return std::abs(a - b) <= 1e-4f * std::max(1.f, std::max(std::abs(a), std::abs(b)));
    };
    const bool same =
        c->fixture_ && c->attachedTo_ == rb && std::equal(key, key + 8, c->shapeKey_, close);
    // A shape that is not all numbers is never the same as itself: it is looked at every step.
    const auto remember = [&] {
      if (!cacheable || !std::all_of(key, key + 8, [](float v) { return std::isfinite(v); }))
        return;
      c->madeFrom_ = made;
      c->madeValid_ = true;
    };
    if (!rb && c->ownBody_ && c->fixture_ && same) {
      // A fixed collider: follow its object if code moved it.
      if (body->GetPosition().x != world.tx || body->GetPosition().y != world.ty ||
          body->GetAngle() != turn)
        body->SetTransform(b2Vec2(world.tx, world.ty), turn);
      continue;
    }
    if (same) {
      remember();
      continue;
    }

    DestroyFixture(*c);
    if (!rb) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(world.tx, world.ty);
      def.angle = turn;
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
    remember();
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
    if (!o.parent()) {  // a root's own position is its world position
      o.transform.localPosition.x = p.x;
      o.transform.localPosition.y = p.y;
    } else {
      o.SetPosition({p.x, p.y, o.Position().z});
    }
    rb->velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    rb->writtenPosition_ = {p.x, p.y};
  }
  SendChangedPairs();
}

// In the order of the pairs' keys, an end before a begin of one pair, as a walk over the sorted
// lists of what touched before and after would find them.
void PhysicsWorld::SendChangedPairs() {
  using Event = Impl::Event;
  std::vector<std::uint64_t>& changed = impl_->changed;
  std::sort(changed.begin(), changed.end());
  for (const std::uint64_t key : changed) {
    auto it = impl_->touches.find(key);
    if (it == impl_->touches.end()) continue;  // its collider has gone
    Impl::Touch& t = it->second;
    t.marked = false;
    const bool now = t.contacts > 0;
    if (t.was && (!now || t.wasTrigger != t.pair.trigger)) {
      // Gone, or a trigger that turned solid (or back) in between, which begins anew.
      if (t.wasTrigger) impl_->events.push_back({Event::TriggerExit, t.pair});
    }
    if (now && (!t.was || t.wasTrigger != t.pair.trigger))
      impl_->events.push_back(
          {t.pair.trigger ? Event::TriggerEnter : Event::CollisionEnter, t.pair});
    t.was = now;
    t.wasTrigger = t.pair.trigger;
    if (!now) impl_->Forget(it);
  }
  changed.clear();
}

GameObject* PhysicsWorld::BodyAbove(const Collider& c) {
  GameObject& own = c.gameObject();
  GameObject* bodyObject = c.attachedTo_ ? &c.attachedTo_->gameObject() : nullptr;
  return bodyObject && bodyObject != &own && own.IsChildOf(*bodyObject) ? bodyObject : nullptr;
}

std::uint8_t PhysicsWorld::HooksOn(const GameObject& o) {
  std::uint8_t hooks = 0;
  for (const auto& c : o.components()) hooks |= c->hooks_;
  return hooks;
}

// What a collider's objects have code for holds while the hierarchy stands still (no component
// added, no object destroyed or moved to another parent) and the collider hangs on the same body.
std::uint8_t PhysicsWorld::Hears(const Collider& c) const {
  const std::uint64_t version = impl_->world->hierarchyVersion();
  if (c.hearsVersion_ != version || c.hearsFor_ != c.attachedTo_) {
    const GameObject* bodyObject = BodyAbove(c);
    c.hears_ = HooksOn(c.gameObject()) | (bodyObject ? HooksOn(*bodyObject) : 0);
    c.hearsVersion_ = version;
    c.hearsFor_ = c.attachedTo_;
  }
  return c.hears_;
}

void PhysicsWorld::DispatchEvents() {
  // Swapped, not moved: both lists keep their capacity from step to step.
  std::vector<Impl::Event>& events = impl_->dispatching;
  events.clear();
  std::swap(events, impl_->events);
  using Kind = Impl::Event::Kind;
  // The collider's own object hears it, and so does the body's object above it.
  auto send = [this](Collider* self, GameObject& other, Kind kind) {
    const std::uint8_t hook = kind == Kind::TriggerEnter  ? Component::kTriggerEnter
                              : kind == Kind::TriggerExit ? Component::kTriggerExit
                                                          : Component::kCollisionEnter;
    // Most colliders that meet have no code on either object for it (a pattern's parts).
    if (!(Hears(*self) & hook)) return;
    GameObject& own = self->gameObject();
    GameObject* bodyObject = BodyAbove(*self);
    auto deliver = [&](GameObject& target) {
      // A hidden object hears no more; the end of an overlap it left by hiding goes to the other.
      if (kind == Kind::TriggerExit && !target.activeInHierarchy()) return;
      if (!(HooksOn(target) & hook)) return;
      auto watch = target.Watch();
      for (size_t i = 0; i < target.components().size(); ++i) {
        if (watch.expired()) return;
        Component* comp = target.components()[i].get();
        if (comp->IsDestroyed() || !(comp->hooks_ & hook)) continue;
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
    if (bodyObject) deliver(*bodyObject);
  };
  for (size_t i = 0; i < events.size(); ++i) {  // by index: a call may blank later entries
    if (!events[i].pair.a) continue;
    GameObject& ao = events[i].pair.a->gameObject();
    GameObject& bo = events[i].pair.b->gameObject();
    send(events[i].pair.a, bo, events[i].kind);
    if (!events[i].pair.a) continue;
    send(events[i].pair.b, ao, events[i].kind);
  }
  events.clear();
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
  // The nearest body is kept while the hierarchy stands still; it answers unless it is
  // disabled, when the walk goes on past it.
  const std::uint64_t version = gameObject().world().hierarchyVersion();
  if (version != nearestVersion_) {
    nearestBody_ = nullptr;
    for (GameObject* o = &gameObject(); o && !nearestBody_; o = o->parent())
      nearestBody_ = o->GetComponent<Rigidbody>();
    nearestVersion_ = version;
  }
  if (!nearestBody_ || nearestBody_->enabled) return nearestBody_;
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled) return rb;
  return nullptr;
}

}  // namespace engine
