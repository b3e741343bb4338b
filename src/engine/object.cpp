/*
 * Keeps the object tree and derives world placement from it. Matrices are multiplied down from the
 * root on every call and not cached, while visibility is cached in activeInHierarchy_ and pushed
 * down the tree when an object's own flag or its parent changes. Attaching a component or changing
 * a parent raises the world's hierarchyVersion_. While a tree is being cloned, copied Refs enter a
 * thread-local record, through which they are later moved to the copy.
 */
#include "engine/object.h"

#include <cmath>

#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------- Affine

Affine Affine::FromTransform(const Transform& t, bool fold) {
  // Most objects are not turned at all: a zero angle skips the trigonometry with the same bits
  // (cos 0 is 1 and sin keeps the zero's sign).
  const auto cosOf = [](float degrees) {
    return degrees == 0 ? 1.f : std::cos(degrees * kDegToRad);
  };
  const float rz = t.localEulerAngles.z * kDegToRad;
  // Turning about y or x folds the object edge-on.
  const float sx = t.localScale.x * (fold ? cosOf(t.localEulerAngles.y) : 1.f);
  const float sy = t.localScale.y * (fold ? cosOf(t.localEulerAngles.x) : 1.f);
  const float cs = rz == 0 ? 1.f : std::cos(rz);
  const float sn = rz == 0 ? rz : std::sin(rz);
  Affine m;
  // (a, b) is where the local x axis lands and (c, d) the y axis. Scale 2 by 3 turned 90 degrees
  // gives about (0, 2) and (-3, 0).
  m.a = cs * sx;
  m.b = sn * sx;
  m.c = -sn * sy;
  m.d = cs * sy;
  m.tx = t.localPosition.x;
  m.ty = t.localPosition.y;
  m.tz = t.localPosition.z;
  return m;
}

// Applies l first, then this one. With this at scale 2 and x 10, a point at l's x of 3 lands on 2
// * 3 + 10 = 16. Depth is only added, never scaled.
Affine Affine::Then(const Affine& l) const {
  Affine m;
  m.a = a * l.a + c * l.b;
  m.b = b * l.a + d * l.b;
  m.c = a * l.c + c * l.d;
  m.d = b * l.c + d * l.d;
  m.tx = a * l.tx + c * l.ty + tx;
  m.ty = b * l.tx + d * l.ty + ty;
  m.tz = tz + l.tz;
  return m;
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  Affine m;
  if (std::fabs(det) < 1e-12f) {  // folded flat: keep the translation at least
    m.tx = -tx;
    m.ty = -ty;
    m.tz = -tz;
    return m;
  }
  const float inv = 1.f / det;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the axes already inverted above. For scale 2 at x 10, m.a is 0.5 and m.tx is -5, which
  // takes 16 back to 3.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.tz = -tz;
  return m;
}

// ---------------------------------------------------------------- RefBase

namespace {
thread_local RefBase::CloneRecord* cloneRecord = nullptr;
}

// Records nest like a stack: each remembers the one it covers, so a clone started inside another
// gets its own list.
RefBase::CloneRecord::CloneRecord() : outer_(cloneRecord) { cloneRecord = this; }

RefBase::CloneRecord::~CloneRecord() {
  // Remap may already have put the outer record back, in which case there is nothing to undo.
  if (cloneRecord == this) cloneRecord = outer_;
}

void RefBase::CloneRecord::Remap(const ObjectMap& map) {
  cloneRecord = outer_;  // setting a Ref records nothing, but stop before anything else runs
  for (RefBase* r : refs_)
    if (r->remap_) r->remap_(*r, map);
  refs_.clear();
}

void RefBase::Record() {
  // Refs made outside a clone, or without a remap function, are not recorded.
  if (remap_ && cloneRecord) cloneRecord->refs_.push_back(this);
}

void RefBase::Forget() {
  // A Ref copied during the clone that goes away before the remap (a temporary in a copy
  // constructor, a vector growing) leaves the record.
  if (!cloneRecord) return;
  auto& refs = cloneRecord->refs_;
  // Searched from the back, since a short-lived Ref is usually among the latest recorded.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it)
    if (*it == this) {
      // A reverse iterator's base is one past its element, so the step forward is needed to erase
      // the match itself.
      refs.erase(std::next(it).base());
      return;
    }
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

// Clearing the value tells even those who still share the token that the object is gone.
GameObject::~GameObject() { *alive_ = false; }

void GameObject::SetTag(std::string_view tag) { world_->Retag(*this, tag); }

Component& GameObject::AttachComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
  ++world_->hierarchyVersion_;
  Component& ref = *components_.back();
  // Components of a template are stored but not announced to the world.
  if (!template_) world_->OnComponentAttached(ref);
  return ref;
}

void GameObject::SetActive(bool shown) {
  if (activeSelf_ == shown) return;
  activeSelf_ = shown;
  // A template only remembers the flag; it is never active in the hierarchy.
  if (template_) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy_;
  const bool was = activeInHierarchy_;
  UpdateActiveInHierarchy(parentActive);
  // Showing a child under a hidden parent changes its own flag but not its visibility, so the
  // world hears nothing.
  if (was != activeInHierarchy_) world_->ActivationChanged(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = !template_ && parentActive && activeSelf_;
  for (GameObject* ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  // Parenting an object to itself or to a descendant would close a loop, and the walks up to the
  // root would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Taken before parent_ changes, because it is computed through the old parent.
  const Affine world = LocalToWorld();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  ++world_->hierarchyVersion_;
  if (parent_) {
    parent_->children_.push_back(this);
    scene_ = parent_->scene_;
  }
  if (keepWorldPosition) {
    const Affine parentWorld = parent_ ? parent_->LocalToWorld() : Affine{};
    // Only the position is carried over; the object's own turn and scale stay as they were, so its
    // size in the world may change. World x 16 under a parent at x 10 with scale 2 becomes local x
    // 3.
    const Affine local = parentWorld.Inverse().Then(world);
    transform.localPosition = {local.tx, local.ty, local.tz};
  }
  const bool was = activeInHierarchy_;
  UpdateActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
  if (was != activeInHierarchy_) world_->ActivationChanged(*this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Walks one name per level, taking the first child that matches and is not destroyed, hidden or
// not. An empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* ch : at->children_)
      if (ch->name == part && !ch->destroyed_) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i] == this) return static_cast<int>(i);
  return 0;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Affine GameObject::LocalToWorld() const {
  const Affine local = Affine::FromTransform(transform);
  return parent_ ? parent_->LocalToWorld().Then(local) : local;
}

// Ignores turns about x and y along the whole parent chain, so an object turned edge-on keeps its
// full width here.
Affine GameObject::PlanarToWorld() const {
  const Affine local = Affine::FromTransform(transform, /*fold=*/false);
  return parent_ ? parent_->PlanarToWorld().Then(local) : local;
}

Vec3 GameObject::Position() const {
  const Affine m = LocalToWorld();
  return {m.tx, m.ty, m.tz};
}

void GameObject::SetPosition(Vec3 p) {
  if (!parent_) {
    transform.localPosition = p;
    return;
  }
  const Affine inv = parent_->LocalToWorld().Inverse();
  const Vec2 local = inv.Apply({p.x, p.y});
  // inv.tz is the parent's depth negated: p.z 7 under a parent at 5 gives 2.
  transform.localPosition = {local.x, local.y, p.z + inv.tz};
}

Vec3 GameObject::LossyScale() const {
  const Affine m = LocalToWorld();
  // The x and y scales are the lengths of the world axes, so they lose their sign; z is the
  // product of the local z scales up the chain and keeps it.
  return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d),
          transform.localScale.z * (parent_ ? parent_->LossyScale().z : 1.f)};
}

}  // namespace engine
