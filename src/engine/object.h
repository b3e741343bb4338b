#pragma once
// Game objects: a name, a tag, a shown flag, a parent, ordered children, a transform and
// components.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Scene;

// Local pose relative to the parent. Rotations are degrees about x, y and z; in this 2D engine z
// turns the object, while x and y fold it (a turn about y narrows it by its cosine, as a card
// flipping edge-on), which is how flip animations read on screen.
struct Transform {
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};
};

// A 2D affine map with a passed-through z, from an object's local space to world space.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
  float tx = 0, ty = 0, tz = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Then(const Affine& local) const;  // this ∘ local
  Affine Inverse() const;
  // Without `fold`, turns about x and y are left out (see GameObject::PlanarToWorld).
  static Affine FromTransform(const Transform& t, bool fold = true);
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Transform transform;

  // The tag changes only through SetTag, so the world's index of objects by tag stays whole.
  const std::string& tag() const { return tag_; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  void SetTag(std::string_view tag);

  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  // Shown flags.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool shown);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;          // nullptr when out of range
  GameObject* Find(std::string_view path) const;  // child by name; "a/b" walks down
  const std::vector<GameObject*>& children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsTemplate() const { return template_; }
  bool IsDestroyed() const { return destroyed_; }
  bool IsChildOf(const GameObject& ancestor) const;
  GameObject& Root();

  // World-space pose.
  Affine LocalToWorld() const;
  // The pose without the folds of turns about x and y: what colliders follow. A flip about y
  // mirrors a picture; the shape that meets other shapes stays as it is.
  Affine PlanarToWorld() const;
  Vec3 Position() const;
  void SetPosition(Vec3 worldPosition);
  Vec3 LossyScale() const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  // On this object or below it; shown objects only unless includeHidden.
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  AliveWatch Watch() const { return alive_; }
  // Free-form id, stable for the object's life: a tie-breaker for drawing order.
  unsigned long id() const { return id_; }

 private:
  friend class World;
  friend class Scene;
  Component& AttachComponent(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class F>
  void ForEachInTree(F&& f);

  World* world_;
  std::string tag_ = "Untagged";
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  AliveToken alive_ = std::make_shared<bool>(true);
  unsigned long id_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyed_ = false;
};

// The part of Ref that cloning sees. While World::Instantiate copies a tree, every Ref copied with
// it is recorded; once the whole tree exists each recorded Ref is pointed at the copy of its target
// (a target outside the tree stays). So a reference field needs no RemapReferences of its own, and
// a new one cannot be forgotten there.
class RefBase {
 public:
  // Collects the Refs copied from Begin to Remap on this thread; Remap moves them and stops.
  class CloneRecord {
   public:
    CloneRecord();
    ~CloneRecord();
    CloneRecord(const CloneRecord&) = delete;
    CloneRecord& operator=(const CloneRecord&) = delete;
    void Remap(const ObjectMap& map);

   private:
    friend class RefBase;
    std::vector<RefBase*> refs_;
    CloneRecord* outer_;
  };

 protected:
  using RemapFn = void (*)(RefBase&, const ObjectMap&);
  RefBase() = default;
  RefBase(const RefBase& o) : remap_(o.remap_) { Record(); }
  RefBase& operator=(const RefBase& o) {
    remap_ = o.remap_;
    return *this;
  }
  ~RefBase() { Forget(); }
  // Set together with the target, where its type is complete, so a copy needs no complete type.
  RemapFn remap_ = nullptr;

 private:
  void Record();
  void Forget();
};

// A reference to an object or component that may be destroyed: it reads as null afterwards. Copied
// with a tree by Instantiate, it points into the copy when its target belongs to the copied tree.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* p) { Set(p); }  // NOLINT: implicit, so a Ref is assigned like a pointer
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  T* get() const { return (ptr_ && !watch_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT: implicit, so a Ref reads like a pointer

 private:
  void Set(T* p) {
    ptr_ = p;
    watch_ = p ? p->Watch() : AliveWatch{};
    remap_ = p ? &RemapThis : nullptr;
  }
  static void RemapThis(RefBase& base, const ObjectMap& map);
  T* ptr_ = nullptr;
  AliveWatch watch_;
};

// A list of references, assigned from a list of pointers.
template <class T>
class RefList : public std::vector<Ref<T>> {
 public:
  RefList() = default;
  RefList(const std::vector<T*>& ps)
      : std::vector<Ref<T>>(ps.begin(), ps.end()) {}  // NOLINT: implicit
  RefList(std::initializer_list<T*> ps) : std::vector<Ref<T>>(ps.begin(), ps.end()) {}
};

// Maps each object of a template tree to its copy; used by Ref and RemapReferences.
class ObjectMap {
 public:
  void Add(const GameObject* from, GameObject* to) { map_[from] = to; }
  // The copy of `o` when `o` belongs to the copied tree, else `o` itself.
  GameObject* operator()(GameObject* o) const {
    auto it = map_.find(o);
    return it == map_.end() ? o : it->second;
  }
  template <class T>
  T* operator()(T* component) const;  // the same component on the copied object
  template <class T>
  void Remap(T*& field) const {
    field = (*this)(field);
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> map_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->hooks_ = Component::HooksOf<T>();
  return static_cast<T&>(AttachComponent(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_) {
    if (c->IsDestroyed()) continue;
    // Nothing derives from a final class: only its own type is one, and that needs no cast.
    if constexpr (std::is_final_v<T>) {
      const Component& own = *c;
      if (typeid(own) == typeid(T)) return static_cast<T*>(c.get());
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>(includeHidden)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeHidden) const {
  std::vector<T*> out;
  if (!includeHidden && !activeInHierarchy_) return out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  for (auto* ch : children_) {
    auto sub = ch->GetComponentsInChildren<T>(includeHidden);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
void Ref<T>::RemapThis(RefBase& base, const ObjectMap& map) {
  auto& self = static_cast<Ref<T>&>(base);
  if (T* p = self.get()) self.Set(map(p));
}

template <class T>
T* ObjectMap::operator()(T* component) const {
  if (!component) return nullptr;
  GameObject* from = &component->gameObject();
  GameObject* to = (*this)(from);
  if (to == from) return component;
  // Same type and same position among the object's components of that type.
  int index = 0;
  for (auto& c : from->components()) {
    if (c.get() == component) break;
    if (dynamic_cast<T*>(c.get())) ++index;
  }
  for (auto& c : to->components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && index-- == 0) return t;
  return nullptr;
}

}  // namespace engine

namespace engine {
template <class F>
void GameObject::ForEachInTree(F&& f) {
  f(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(f);
}
}  // namespace engine
