#pragma once
// The world: loaded scenes and their objects, time, the frame loop, delayed calls, routines,
// physics, input, drawing and audio. One World drives the whole game.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/routine.h"

namespace engine {

class PhysicsWorld;
class Camera;
class ParticleSystem;
class UiSystem;

// The four ways of loading a scene, numbered as the game's callers number them.
enum class LoadType : int {
  BackgroundReplace = 0,  // loads over a frame, then replaces every loaded scene
  BackgroundOnTop = 1,    // loads over a frame, then joins the loaded scenes
  AtOnceOnTop = 2,        // at the start of the next frame, joins the loaded scenes
  AtOnceReplace = 3,      // at the start of the next frame, replaces every loaded scene
};

class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  // A new object of this scene, a root when parent is null.
  GameObject& Create(std::string name, GameObject* parent = nullptr);
  // A template: an object tree kept by the scene for Instantiate, never shown itself.
  GameObject& CreateTemplate(std::string name);
  std::vector<GameObject*> roots() const;

 private:
  friend class World;
  World* world_;
  std::string name_;
};

using SceneBuilder = std::function<void(Scene&)>;

struct TimeState {
  double timeScale = 1.0;               // 0 pauses game time
  double fixedDeltaTime = 0.02;         // physics step length, in game time
  double maximumDeltaTime = 1.0 / 3.0;  // longest frame the game clock accepts (real seconds)
  int targetFrameRate = 60;
  // Read-only for components (written by the frame loop):
  double time = 0;  // game time since start
  double realtimeSinceStartup = 0;
  double deltaTime = 0;  // this frame's length in game time (the physics step's, inside one)
  double unscaledDeltaTime = 0;  // this frame's length in real time
  double fixedTime = 0;          // game time of the physics steps taken
  long frameCount = 0;
  bool inFixedStep = false;
};

struct ScreenInfo {
  int width = 1080;  // pixels
  int height = 1920;
};

class World {
 public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- scenes ----
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Unknown names log a line and load nothing.
  void LoadScene(const std::string& name, LoadType type = LoadType::AtOnceReplace);
  bool LoadPending() const { return !pendingLoads_.empty(); }
  Scene* ActiveScene() const { return active_; }
  Scene* FindScene(const std::string& name) const;
  std::vector<std::string> LoadedSceneNames() const;
  // The object (a root, or the root of its tree) survives every replace load.
  void DontDestroyOnLoad(GameObject& object);

  // ---- objects ----
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);  // in the active scene
  // A deep copy of `original` (usually a template) in the active scene, at a world position and
  // rotation (degrees), under `parent` when given.
  GameObject& Instantiate(const GameObject& original, Vec3 position, Vec3 rotation = {},
                          GameObject* parent = nullptr);
  // Takes effect at the end of the frame, with the object's children.
  void Destroy(GameObject& object);
  void Destroy(GameObject& object, double seconds);  // scaled game time

  // Shown objects only, in every loaded scene.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;  // first shown object with that name, any depth
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;

  // ---- the frame ----
  // One frame of `realSeconds`: scene loads, starts, physics steps, updates, delayed calls and
  // routine steps, late updates, drawing, end-of-frame routines, destruction.
  void Step(double realSeconds);
  // Runs `call` on the main thread at the start of the next frame. Safe from any thread.
  void Post(std::function<void()> call);
  // Runs the calls posted so far, as the next frame would first: the program settles the
  // services' start-up before a recorded run's first frame.
  void RunPosted() { DrainPosted(); }
  // Asks for a PNG of this frame once it is drawn (needs a render port).
  void CaptureScreenshot(std::string path, std::function<void(bool)> done = {});
  // A short line for the player over everything (a screenshot taken, a link that cannot open),
  // for `seconds` of real time; a new one replaces the last.
  void ShowNotice(std::string text, double seconds = 2.5);
  const std::string& Notice() const { return notice_; }
  // Asks the frame loop to end after this frame (the program then exits cleanly).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  TimeState& Time() { return time_; }
  const TimeState& Time() const { return time_; }
  InputState& Input() { return input_; }
  ScreenInfo& Screen() { return screen_; }
  AudioSystem& Audio() { return audio_; }
  engine::Random& Rng() { return rng_; }
  std::uint64_t seed() const { return seed_; }  // what the generators were seeded with
  engine::Random& EffectsRng() {
    return effectsRng_;
  }  // particles: never perturbs the game's draws
  PhysicsWorld& Physics() { return *physics_; }
  UiSystem& Ui() { return *ui_; }
  const UiSystem& Ui() const { return *ui_; }

  void SetRenderPort(RenderPort* port) { render_ = port; }
  // Off by default. On, Step draws only the frames something reads: one a capture asks for, or
  // one marked by RequestDraw. Drawing never changes play, so a headless run skips the rest.
  void SetDrawOnDemand(bool on) { drawOnDemand_ = on; }
  void RequestDraw() { drawRequested_ = true; }  // the next Step draws, on demand or not
  bool DrewLastFrame() const { return drewLastFrame_; }
  // The camera tagged "MainCamera", else the first shown camera.
  Camera* MainCamera() const;
  // Builds the draw list of the current state (Step does this when a render port is set).
  const DrawList& BuildDrawList();

  // Every live component, in creation order.
  const std::vector<Component*>& AllComponents() const { return components_; }
  long physicsStepCount() const { return physicsSteps_; }
  // Objects alive or waiting for the end of the frame, templates included.
  size_t objectCount() const { return objects_.size(); }
  // Grows whenever an object gains a parent or a component, or a component is destroyed: what a
  // look-up up the hierarchy found stays true while it stands still.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;
  friend struct WaitAwaiter;

  struct PendingLoad {
    std::string name;
    LoadType type;
    long readyFrame;
  };
  struct Invocation {
    double due;
    unsigned long seq;
    AliveWatch alive;
    std::function<void()> call;
  };
  struct RoutineEntry {
    RoutineId id;
    Routine::Handle handle;
    Component* owner;
    bool running = false;
    bool killed = false;
    unsigned long waitSeq = 0;
  };

  GameObject& NewObject(std::string name, Scene* scene, GameObject* parent, bool isTemplate);
  GameObject& CloneTree(const GameObject& src, GameObject* parent, Scene* scene, ObjectMap& map);
  void OnComponentAttached(Component& c);
  void AwakeComponent(Component& c);
  void HoldAwake() { ++awakeHold_; }
  void ReleaseAwake();
  void ActivationChanged(GameObject& root);  // after activeInHierarchy flags of a subtree changed
  void ProcessLoads();
  void PerformLoad(const PendingLoad& load);
  void RunStarts();
  void RunPhysicsSteps();
  void RunInvokes();
  void RunRoutines(bool endOfFrame);
  bool RoutineReady(const RoutineEntry& r, bool endOfFrame, unsigned long seqLimit) const;
  void ResumeRoutine(unsigned long id);
  void KillRoutinesOf(Component& c);
  void KillRoutine(RoutineEntry& r);
  void DestroyNow(GameObject& object);
  void FlushDestroyed();
  void DrainPosted();
  RoutineId StartRoutineFor(Component& owner, Routine routine);
  void StopRoutineFor(Component& owner, RoutineId id);

  std::uint64_t seed_;
  TimeState time_;
  InputState input_;
  ScreenInfo screen_;
  AudioSystem audio_;
  engine::Random rng_;
  engine::Random effectsRng_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<UiSystem> ui_;
  RenderPort* render_ = nullptr;
  bool drawOnDemand_ = false;
  bool drawRequested_ = false;
  bool drewLastFrame_ = false;
  DrawList drawList_;
  struct DrawItem {  // a sprite or particle system in drawing order
    int order;
    float z;
    unsigned long id;
    Component* c;
    ParticleSystem* particles;  // or null: a sprite
  };
  std::vector<DrawItem> drawItems_;

  std::unordered_map<std::string, SceneBuilder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; [0] is the survivors' scene
  Scene* active_ = nullptr;
  std::vector<PendingLoad> pendingLoads_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Those of components_ whose class has code for the hook, in the same order.
  std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
  void CallEvery(const std::vector<Component*>& list, void (Component::*hook)());
  std::vector<Component*> pendingStart_;
  std::vector<Component*> heldAwake_;
  int awakeHold_ = 0;
  std::vector<GameObject*> destroyQueue_;
  bool anyFreed_ = false;
  unsigned long nextObjectId_ = 1;
  std::uint64_t hierarchyVersion_ = 0;

  std::vector<Invocation> invokes_;
  unsigned long invokeSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  unsigned long nextRoutineId_ = 1;
  unsigned long waitSeq_ = 0;

  bool quitRequested_ = false;
  std::string notice_;
  double noticeUntil_ = 0;  // realtimeSinceStartup
  double physicsAccumulator_ = 0;
  long physicsSteps_ = 0;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  struct Capture {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Capture> captures_;

  // The live components of each type asked for, in creation order, kept as components come and
  // go: a look-up by type scans only its own, with no dynamic_cast per component.
  struct TypeIndex {
    bool (*is)(const Component*) = nullptr;
    std::vector<Component*> items;
  };
  mutable std::unordered_map<std::type_index, TypeIndex> byType_;
  template <class T>
  const std::vector<Component*>& ComponentsOf() const;
  template <class T>
  static T* AsType(Component* c);

  // Every object that is not a template, by tag, in creation order (ascending id, as objects_
  // holds them): a look-up by tag walks only its own. Kept on create, SetTag and freeing.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> byTag_;
  void Retag(GameObject& o, std::string_view tag);
};

template <class T>
const std::vector<Component*>& World::ComponentsOf() const {
  auto [it, fresh] = byType_.try_emplace(std::type_index(typeid(T)));
  if (fresh) {
    it->second.is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    for (Component* c : components_)
      if (it->second.is(c)) it->second.items.push_back(c);
  }
  return it->second.items;
}

template <class T>
T* World::AsType(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

template <class T>
T* World::FindObjectOfType() const {
  for (Component* c : ComponentsOf<T>())
    if (c->gameObject().activeInHierarchy()) return AsType<T>(c);
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  for (Component* c : ComponentsOf<T>())
    if (c->gameObject().activeInHierarchy()) out.push_back(AsType<T>(c));
  return out;
}

}  // namespace engine
