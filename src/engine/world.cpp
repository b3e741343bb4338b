/*
 * Runs a world of scenes, objects and components one frame at a time. Step sets the clocks, then
 * passes control in a fixed order through posted calls, scene loads, starts, physics, input,
 * updates, delayed calls, routines, drawing and freeing. objects_ owns the objects, while the hook
 * lists, the type and tag indexes and the pending queues hold plain pointers into them.
 * Destruction therefore happens in two stages: DestroyNow runs the hooks and marks a tree, and
 * FlushDestroyed purges those pointers before the memory goes. Hooks may create, hide or destroy
 * things at nearly every point, so loops here go by index, by id or over a collected copy.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

World& Component::world() const { return object_->world(); }
TimeState& Component::Time() const { return object_->world().Time(); }
engine::Random& Component::Rng() const { return object_->world().Rng(); }

// A component that has no object yet counts as inactive, so this can be asked before it is
// attached.
bool Component::IsActiveAndEnabled() const {
  return enabled && object_ && object_->activeInHierarchy();
}

// The delay counts in scaled game time, so it stretches or stops with timeScale. The entry carries
// alive_, which RunInvokes checks before calling, so a call does not outlive the component it
// belongs to.
void Component::ScheduleInvoke(std::function<void()> call, double seconds) {
  World& w = world();
  w.invokes_.push_back({w.time_.time + seconds, ++w.invokeSeq_, alive_, std::move(call)});
}

RoutineId Component::StartRoutine(Routine routine) {
  return world().StartRoutineFor(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { world().StopRoutineFor(*this, id); }
void Component::StopAllRoutines() { world().KillRoutinesOf(*this); }

// Records what the routine waits for in its promise, where RoutineReady reads it. The frame number
// keeps a zero-second wait from ending in the frame it began, and `until` is set on the scaled or
// the real clock according to the kind; the other kinds need no time.
void WaitAwaiter::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  World& w = *p.world;
  p.wait.kind = kind;
  p.wait.frame = w.time_.frameCount;
  if (kind == WaitKind::Scaled) p.wait.until = w.time_.time + seconds;
  if (kind == WaitKind::Real) p.wait.until = w.time_.realtimeSinceStartup + seconds;
  // The world stamps its entry with the wait's sequence number when control returns to it.
}

// ---------------------------------------------------------------- Scene

GameObject& Scene::Create(std::string name, GameObject* parent) {
  // A child made under a template becomes a template too, so a template tree never has live parts
  // added through here.
  return world_->NewObject(std::move(name), this, parent, parent && parent->IsTemplate());
}

GameObject& Scene::CreateTemplate(std::string name) {
  return world_->NewObject(std::move(name), this, nullptr, true);
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : world_->objects_)
    if (o->scene_ == this && !o->parent_ && !o->template_ && !o->destroyed_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- World

World::World(std::uint64_t seed)
    : seed_(seed),
      rng_(seed),
      effectsRng_(seed ^ 0x5EEDF00Dull),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      ui_(std::make_unique<UiSystem>(*this)) {
  // Slot 0 is the scene of the survivors. A replacing load cuts the list back to this one entry,
  // and name lookups start at index 1, so it must stay first.
  scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
  scenes_.push_back(std::make_unique<Scene>(*this, "Untitled"));
  active_ = scenes_.back().get();
}

World::~World() {
  // Tear down everything while the world is still whole, so OnDestroy calls can reach it; by
  // index, as objects made by an OnDestroy grow the list.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject& o = *objects_[i]; !o.parent_ && o.scene_) DestroyNow(o);
  // Routine frames go before the objects, so the destructors of their locals run while the
  // components still exist.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  objects_.clear();
  components_.clear();
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  byType_.clear();
  byTag_.clear();
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

void World::LoadScene(const std::string& name, LoadType type) {
  if (!HasScene(name)) {
    Log("no scene named \"" + name + "\"; nothing loaded");
    return;
  }
  const bool background = type == LoadType::BackgroundReplace || type == LoadType::BackgroundOnTop;
  // At once: the start of the next frame. In the background: one frame later still.
  pendingLoads_.push_back({name, type, time_.frameCount + (background ? 2 : 1)});
}

Scene* World::FindScene(const std::string& name) const {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->name() == name) return scenes_[i].get();
  return nullptr;
}

std::vector<std::string> World::LoadedSceneNames() const {
  std::vector<std::string> out;
  for (size_t i = 1; i < scenes_.size(); ++i) out.push_back(scenes_[i]->name());
  return out;
}

// The whole tree moves, from the topmost ancestor down, because a replacing load destroys by root
// and a child cannot survive without its root.
void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.Root();
  root.ForEachInTree([&](GameObject& o) { o.scene_ = scenes_[0].get(); });
}

void World::ProcessLoads() {
  // Only the front is looked at, so loads happen in the order they were asked for: a background
  // load ready in frame 12 holds back a later request that was ready in frame 11.
  while (!pendingLoads_.empty() && pendingLoads_.front().readyFrame <= time_.frameCount) {
    // Copied and removed first, because the hooks run by PerformLoad may ask for another load and
    // grow this list.
    PendingLoad load = pendingLoads_.front();
    pendingLoads_.erase(pendingLoads_.begin());
    PerformLoad(load);
  }
}

void World::PerformLoad(const PendingLoad& load) {
  const bool replace =
      load.type == LoadType::BackgroundReplace || load.type == LoadType::AtOnceReplace;
  if (replace) {
    // By index: objects made by an OnDestroy grow the list and go with the old scenes.
    for (size_t i = 0; i < objects_.size(); ++i)
      if (GameObject& o = *objects_[i]; !o.parent_ && o.scene_ && o.scene_ != scenes_[0].get())
        DestroyNow(o);
    // The old objects are freed before their Scene entries are, as each live object points at its
    // scene.
    FlushDestroyed();
    scenes_.resize(1);
  }
  scenes_.push_back(std::make_unique<Scene>(*this, load.name));
  Scene* scene = scenes_.back().get();
  Scene* previous = replace ? nullptr : active_;
  // Everything is built before anything is created, so fields can point anywhere in the scene.
  active_ = scene;
  // Awake is held back while the builder runs. ReleaseAwake then wakes the components in the order
  // they were attached.
  HoldAwake();
  builders_.at(load.name)(*scene);
  ReleaseAwake();
  // Joining on top keeps the active scene, unless only the survivors' scene was there.
  if (previous && previous != scenes_[0].get()) active_ = previous;
}

// Every object is made here. A parent's scene wins over the scene passed in, so a tree stays
// within one scene. Templates are left out of the tag index and start inactive, which keeps them
// out of the searches and stops their components from waking.
GameObject& World::NewObject(std::string name, Scene* scene, GameObject* parent, bool isTemplate) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.id_ = nextObjectId_++;
  o.scene_ = parent ? parent->scene_ : scene;
  o.template_ = isTemplate;
  if (!isTemplate) byTag_[o.tag_].push_back(&o);  // the newest: last in creation order
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    ++hierarchyVersion_;
  }
  o.activeInHierarchy_ = !isTemplate && (!parent || parent->activeInHierarchy_);
  return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), active_, parent, parent && parent->template_);
}

// Copies parent first, then children, recording each original and its copy in the map. The copy is
// never a template, even when the source is one. The active flags are set before components are
// attached and before the recursion, since both read activeInHierarchy_. Children already marked
// destroyed are skipped.
GameObject& World::CloneTree(const GameObject& src, GameObject* parent, Scene* scene,
                             ObjectMap& map) {
  GameObject& o = NewObject(src.name, scene, parent, false);
  o.SetTag(src.tag_);
  o.transform = src.transform;
  o.activeSelf_ = src.activeSelf_;
  o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
  map.Add(&src, &o);
  for (auto& c : src.components_) o.AttachComponent(c->Clone());
  for (GameObject* child : src.children_)
    if (!child->destroyed_) CloneTree(*child, &o, scene, map);
  return o;
}

// Waking is held until the references point into the copy and its transform is set, so an Awake
// sees the finished object at its final place. Remapping needs the complete map, hence the
// separate pass after CloneTree. With a parent given, the copy joins the parent's scene and not
// the active one.
GameObject& World::Instantiate(const GameObject& original, Vec3 position, Vec3 rotation,
                               GameObject* parent) {
  HoldAwake();
  ObjectMap map;
  RefBase::CloneRecord refs;
  GameObject& copy = CloneTree(original, parent, active_, map);
  refs.Remap(map);
  copy.ForEachInTree([&](GameObject& o) {
    for (auto& c : o.components_) c->RemapReferences(map);
  });
  copy.transform.localEulerAngles = rotation;
  copy.SetPosition(position);
  ReleaseAwake();
  return copy;
}

// Only marks and queues the object; a second call does nothing. Its hooks keep running and
// searches still find it until FlushDestroyed tears it down.
void World::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  destroyQueue_.push_back(&object);
}

// Waits in scaled time through the same queue as delayed calls. The watch guards the raw pointer:
// if the object is gone by then, the call is dropped.
void World::Destroy(GameObject& object, double seconds) {
  auto watch = object.Watch();
  GameObject* target = &object;
  invokes_.push_back(
      {time_.time + seconds, ++invokeSeq_, watch, [this, target] { Destroy(*target); }});
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (auto it = byTag_.find(tag); it != byTag_.end())
    for (GameObject* o : it->second)
      if (o->activeInHierarchy_) out.push_back(o);
  return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  if (auto it = byTag_.find(tag); it != byTag_.end())
    for (GameObject* o : it->second)
      if (o->activeInHierarchy_) return o;
  return nullptr;
}

// Moves the object between tag lists by binary search on its id. For example, an object with id 5
// joining a list of ids 3, 7 and 9 goes between 3 and 7. A list left empty is removed from the
// index. Templates are not indexed, so only their tag changes.
void World::Retag(GameObject& o, std::string_view tag) {
  if (o.tag_ == tag) return;
  if (!o.template_) {
    // Ids grow with creation, so each list stays in the order a scan of objects_ would give.
    const auto byId = [](const GameObject* a, const GameObject* b) { return a->id_ < b->id_; };
    if (auto from = byTag_.find(o.tag_); from != byTag_.end()) {
      auto& list = from->second;
      if (auto at = std::lower_bound(list.begin(), list.end(), &o, byId);
          at != list.end() && *at == &o)
        list.erase(at);
      if (list.empty()) byTag_.erase(from);
    }
    auto to = byTag_.find(tag);
    if (to == byTag_.end()) to = byTag_.emplace(std::string(tag), std::vector<GameObject*>{}).first;
    auto& list = to->second;
    list.insert(std::upper_bound(list.begin(), list.end(), &o, byId), &o);
  }
  o.tag_ = tag;
}

// Scans in creation order, so with duplicate names the oldest active object wins. The cost grows
// with the number of objects, unlike the tag searches.
GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

// ---- component life ----

void World::OnComponentAttached(Component& c) {
  components_.push_back(&c);
  if (c.hooks_ & Component::kFixedUpdate) fixedUpdates_.push_back(&c);
  if (c.hooks_ & Component::kUpdate) updates_.push_back(&c);
  if (c.hooks_ & Component::kLateUpdate) lateUpdates_.push_back(&c);
  for (auto& [type, index] : byType_)
    if (index.is(&c)) index.items.push_back(&c);
  if (awakeHold_ > 0) {
    heldAwake_.push_back(&c);
    return;
  }
  if (c.object_->activeInHierarchy_) AwakeComponent(c);
}

void World::AwakeComponent(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  // Queued before Awake runs, so components attached and woken inside that Awake start after this
  // one.
  pendingStart_.push_back(&c);
  c.Awake();
  // Checked again because Awake may have hidden the object, or an activation change inside it may
  // already have sent OnEnable.
  if (!c.destroyed_ && c.object_->activeInHierarchy_ && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    c.OnEnable();
  }
}

// Holds nest, and only the last release wakes anything. An Awake that instantiates something
// causes a release inside this loop: that inner pass wakes everything still held, skips what is
// already awake and clears the list, so the outer loop then finds size 0 and ends.
void World::ReleaseAwake() {
  if (--awakeHold_ > 0) return;
  // Components may attach more components while being created; those are created in turn.
  for (size_t i = 0; i < heldAwake_.size(); ++i) {
    Component* c = heldAwake_[i];
    if (c->object_->activeInHierarchy_) AwakeComponent(*c);
  }
  heldAwake_.clear();
}

// Tells components about a change of visibility, hidden ones first. enabledNotified_ records
// whether OnEnable was the last notice sent, so the two notices alternate. Each entry is checked
// again before its call, since an earlier hook may have changed it. Hiding also kills the
// component's routines; showing again does not bring them back.
void World::ActivationChanged(GameObject& root) {
  // Collect first: hooks may show or hide other objects.
  std::vector<Component*> shown, hidden;
  root.ForEachInTree([&](GameObject& o) {
    for (auto& c : o.components_) {
      if (o.activeInHierarchy_ && !c->enabledNotified_) shown.push_back(c.get());
      if (!o.activeInHierarchy_ && c->enabledNotified_) hidden.push_back(c.get());
    }
  });
  for (Component* c : hidden) {
    if (!c->enabledNotified_) continue;
    c->enabledNotified_ = false;
    KillRoutinesOf(*c);
    c->OnDisable();
  }
  if (awakeHold_ > 0) return;  // the held creation pass will deal with them
  for (Component* c : shown) {
    if (c->destroyed_ || !c->object_->activeInHierarchy_) continue;
    if (!c->awoken_) {
      AwakeComponent(*c);
    } else if (!c->enabledNotified_) {
      c->enabledNotified_ = true;
      c->OnEnable();
    }
  }
}

// Finished slots are set to null and erased after the loop, so indexes stay valid while a Start
// adds entries. Components that are hidden or disabled keep their slot and are tried again next
// frame.
void World::RunStarts() {
  // Components created by a Start are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->destroyed_ || c->started_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->IsActiveAndEnabled()) continue;  // starts on its first showing
    c->started_ = true;
    pendingStart_[i] = nullptr;
    c->Start();
  }
  std::erase(pendingStart_, nullptr);
}

// ---- the frame ----

void World::Post(std::function<void()> call) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(call));
}

// The list is swapped out under the lock and run outside it. A posted call may therefore post
// another without deadlock, and that one runs in the next frame.
void World::DrainPosted() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(postMutex_);
    calls.swap(posted_);
  }
  for (auto& call : calls) call();
}

void World::CaptureScreenshot(std::string path, std::function<void(bool)> done) {
  captures_.push_back({std::move(path), std::move(done)});
}

void World::Step(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realSeconds;
  time_.realtimeSinceStartup += realSeconds;
  // The frame is capped before it is scaled. With a maximum of 0.1 and a timeScale of 0.5, a real
  // frame of 0.5 s advances game time by 0.05 s, while the real clock gains the full 0.5 s.
  time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  DrainPosted();
  ProcessLoads();       // (1)
  RunStarts();          // (2)
  RunPhysicsSteps();    // (3)
  ui_->ProcessInput();  // (4) buttons first, then every frame
  CallEvery(updates_, &Component::Update);
  RunInvokes();  // (5)
  RunRoutines(false);
  CallEvery(lateUpdates_, &Component::LateUpdate);  // (6)
  // A waiting capture forces a draw even when drawing is on demand, so captures fail through the
  // other branch only when there is no renderer.
  drewLastFrame_ = render_ && (!drawOnDemand_ || drawRequested_ || !captures_.empty());
  // Cleared before drawing, so a request made while the draw list is being built counts for the
  // next frame.
  drawRequested_ = false;
  if (drewLastFrame_) {  // (7)
    render_->Render(BuildDrawList());
    for (auto& cap : captures_) {
      const bool ok = render_->CapturePng(cap.path);
      if (cap.done) cap.done(ok);
    }
  } else {
    for (auto& cap : captures_)
      if (cap.done) cap.done(false);
  }
  captures_.clear();
  RunRoutines(true);  // (8)
  FlushDestroyed();   // (9)
}

// Needing started_ means no hook runs before Start. A component added during the pass is reached
// by the loop but skipped, as it has not started yet.
void World::CallEvery(const std::vector<Component*>& list, void (Component::*hook)()) {
  for (size_t i = 0; i < list.size(); ++i) {  // by index: a call may add components
    Component* c = list[i];
    if (c->started_ && !c->destroyed_ && c->IsActiveAndEnabled()) (c->*hook)();
  }
}

// Turns frame time into whole fixed steps and carries the rest over. With 0.004 s left over, a
// frame of 0.016 s and a step of 0.006 s, three steps run and 0.002 s remains. A frame may run no
// step at all.
void World::RunPhysicsSteps() {
  physicsAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  const double frameDelta = time_.deltaTime;
  // A small tolerance so that 0.3 s made of 0.005 s frames gives exactly 50 steps of 0.006 s.
  while (physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    ++physicsSteps_;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    // FixedUpdate reads the step length as deltaTime; the frame's own value is put back after each
    // step for the code that follows.
    time_.deltaTime = step;
    input_.SetInPhysicsStep(true);
    CallEvery(fixedUpdates_, &Component::FixedUpdate);
    physics_->Step(static_cast<float>(step));
    physics_->DispatchEvents();
    input_.SetInPhysicsStep(false);
    input_.PhysicsStepsRan();  // a deferred back key press goes to one step only
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // The tolerance can let a step run slightly early and leave a tiny negative rest, which is
  // dropped here.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

// Due calls are moved out before any of them runs, so a call may schedule another without
// disturbing the scan, and the new one waits for the next frame even with no delay. Entries due at
// 2.0 (seq 5), 1.5 (seq 9) and 2.0 (seq 3) run as 9, 3, 5.
void World::RunInvokes() {
  const unsigned long limit = invokeSeq_;
  // Earliest due first, then in the order they were asked for.
  std::vector<Invocation> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->seq <= limit && it->due <= time_.time + 1e-9) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
  });
  for (auto& inv : due)
    if (!inv.alive.expired()) inv.call();
}

// ---- routines ----

RoutineId World::StartRoutineFor(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyed_) {
    Log("a routine cannot start on a hidden object: " +
        (owner.object_ ? owner.object_->name : std::string("?")));
    h.destroy();
    return {};
  }
  h.promise().world = this;
  RoutineId id{nextRoutineId_++};
  routines_.push_back({id, h, &owner});
  ResumeRoutine(id.value);
  return id;
}

void World::StopRoutineFor(Component& owner, RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id && r.owner == &owner) KillRoutine(r);
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// A coroutine cannot be destroyed while it is executing, so a routine that stops itself, directly
// or by hiding its object, is only marked; ResumeRoutine destroys it after the step. An empty
// handle tells the callers to erase the entry.
void World::KillRoutine(RoutineEntry& r) {
  if (!r.handle) return;
  if (r.running) {
    r.killed = true;
    return;
  }  // destroyed once its step returns
  r.handle.destroy();
  r.handle = {};
}

void World::KillRoutinesOf(Component& c) {
  bool any = false;
  for (auto& r : routines_)
    if (r.owner == &c && r.handle) {
      KillRoutine(r);
      any = true;
    }
  if (any) std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void World::ResumeRoutine(unsigned long id) {
  auto find = [&]() -> RoutineEntry* {
    for (auto& r : routines_)
      if (r.id.value == id) return &r;
    return nullptr;
  };
  RoutineEntry* r = find();
  if (!r || !r->handle || r->running) return;
  Routine::Handle h = r->handle;
  r->running = true;
  h.resume();
  // The entry is sure to be found: a running routine keeps its handle, and only entries without
  // one are erased.
  r = find();  // the list may have grown while the step ran
  r->running = false;
  // Gives the new wait a number above the limit of the pass under way, so that pass does not count
  // it as ready.
  r->waitSeq = ++waitSeq_;
  // Copied out before the frame is destroyed, as the promise lives in it. It is rethrown last,
  // once the list is in order again.
  std::exception_ptr error = h.promise().error;
  if (h.done() || r->killed) {
    h.destroy();
    r->handle = {};
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
  }
  if (error) std::rethrow_exception(error);
}

bool World::RoutineReady(const RoutineEntry& r, bool endOfFrame, unsigned long seqLimit) const {
  if (!r.handle || r.running || r.waitSeq > seqLimit) return false;
  const WaitRequest& w = r.handle.promise().wait;
  // This comes before the frame check, so an end-of-frame wait begun in Update ends in the same
  // frame.
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (w.frame >= time_.frameCount) return false;  // never twice in the frame the wait began
  switch (w.kind) {
    case WaitKind::Scaled:
      return time_.time + 1e-9 >= w.until;
    case WaitKind::Real:
      return time_.realtimeSinceStartup + 1e-9 >= w.until;
    case WaitKind::NextFrame:
      return true;
    default:
      return false;
  }
}

// Collects ids and not pointers, because each resumed step may add or erase entries. ResumeRoutine
// ignores an id that has gone in the meantime.
void World::RunRoutines(bool endOfFrame) {
  const unsigned long limit = waitSeq_;
  std::vector<unsigned long> ready;
  for (auto& r : routines_)
    if (RoutineReady(r, endOfFrame, limit)) ready.push_back(r.id.value);
  for (unsigned long id : ready) ResumeRoutine(id);
}

// ---- destruction ----

void World::DestroyNow(GameObject& object) {
  object.destroyed_ = true;
  std::vector<GameObject*> tree;
  object.ForEachInTree([&](GameObject& o) { tree.push_back(&o); });
  for (GameObject* o : tree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      KillRoutinesOf(*c);
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
    }
  }
  ++hierarchyVersion_;
  for (GameObject* o : tree)
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
  }
  for (GameObject* o : tree) o->scene_ = nullptr;  // marks it for freeing
  anyFreed_ = true;
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object whose ancestor was torn down earlier in the queue has lost its scene already and
    // is passed over.
    for (GameObject* o : queue)
      if (o->scene_) DestroyNow(*o);
  }
  if (!anyFreed_) return;
  anyFreed_ = false;
  const auto destroyed = [](Component* c) { return c->destroyed_; };
  // Every list of plain pointers is purged before objects_ is, because freeing an object frees its
  // components. The erasing keeps the order, so the lists stay in creation order.
  for (auto* list : {&components_, &fixedUpdates_, &updates_, &lateUpdates_})
    std::erase_if(*list, destroyed);
  for (auto& [type, index] : byType_)
    std::erase_if(index.items, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c && c->destroyed_; });
  std::erase_if(heldAwake_, [](Component* c) { return c->destroyed_; });
  for (auto it = byTag_.begin(); it != byTag_.end();) {
    std::erase_if(it->second, [](const GameObject* o) { return o->scene_ == nullptr; });
    it = it->second.empty() ? byTag_.erase(it) : std::next(it);
  }
  std::erase_if(objects_,
                [](const std::unique_ptr<GameObject>& o) { return o->scene_ == nullptr; });
}

// Prefers an active camera tagged MainCamera, falls back to the first active one, and gives null
// when there is none.
Camera* World::MainCamera() const {
  Camera* first = nullptr;
  for (Component* c : ComponentsOf<Camera>()) {
    auto* cam = static_cast<Camera*>(c);
    if (!c->gameObject().activeInHierarchy()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

}  // namespace engine
