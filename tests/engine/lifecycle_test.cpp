// When components are called: creation, start, the stages of a frame, hiding and destruction.
#include "engine/physics.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::LoadType;

// Steps a World through frames of fixed length and compares the calls its components receive with
// exact expected lists. Recorders, routines, scene builders and the draw logger below append to
// one shared log, which is how drawing and coroutine stages can be ordered against component
// hooks. Hooks act from inside a call, so a test can spawn, load or destroy in the middle of a
// frame and see at which stage the effect lands. The log is often cleared between phases, and an
// expectation then covers just the calls made since.
class DrawLogger final : public engine::RenderPort {
 public:
  explicit DrawLogger(Log& log) : log_(&log) {}
  void Render(const engine::DrawList&) override { log_->push_back("Draw"); }
  bool CapturePng(const std::string&) override { return false; }

 private:
  Log* log_;
};

// Runs as far as the first co_await when started, then resumes once after the next frame's Update
// stage and once after that frame's draw. It keeps a reference to the recorder across both waits,
// so the recorder has to live until the last note.
engine::Routine NextThenEnd(Recorder& r) {
  r.Note("RoutineFirst");
  co_await engine::NextFrame();
  r.Note("RoutineNext");
  co_await engine::EndOfFrame();
  r.Note("RoutineEnd");
}

TEST_F(WorldTest, FrameRunsLoadsStartsPhysicsUpdatesDelayedLateDrawEndOfFrameDestroyInOrder) {
  DrawLogger drawer(log);
  world.SetRenderPort(&drawer);
  // The default StepFrames length is also 1/64, a value that binary floating point holds exactly,
  // so no rounding can add or lose a step.
  world.Time().fixedDeltaTime = 1.0 / 64;  // one physics step per frame
  world.RegisterScene("Extra", [&](engine::Scene& s) {
    log.push_back("Build");
    s.Create("b").AddComponent<Recorder>(log);
  });
  Record(Make("a"), [&](Recorder& r, std::string_view call, GameObject*) {
    if (call == "Start") {
      // The delay of 0.01 is shorter than one frame of 0.015625, so it has run out by the time
      // frame 2 reaches its delayed calls.
      r.Invoke(&Recorder::Ping, 0.01);  // due in the second frame
      r.StartRoutine(NextThenEnd(r));
      // A load asked for during Start is held until the next frame begins, which is why Build
      // opens the second list. Loading on top keeps "a" alive beside the new scene.
      world.LoadScene("Extra", LoadType::AtOnceOnTop);
    }
    // Destruction is asked for at stage (4), yet the remaining stages still run for the object and
    // its two final calls close the frame.
    if (call == "Update" && world.Time().frameCount == 2) world.Destroy(r.gameObject());
  });
  // Adding a component to a shown object makes these two calls at once; Start waits for the first
  // frame.
  EXPECT_EQ(log, Log({"a.Awake", "a.OnEnable"}));
  log.clear();

  StepFrames(1);
  EXPECT_EQ(
      log, Log({"a.Start", "a.RoutineFirst", "a.FixedUpdate", "a.Update", "a.LateUpdate", "Draw"}));
  log.clear();

  StepFrames(1);
  EXPECT_EQ(log, Log({"Build", "b.Awake", "b.OnEnable", "b.Start",  // (1) (2)
                      "a.FixedUpdate", "b.FixedUpdate",             // (3)
                      "a.Update", "b.Update",                       // (4)
                      "a.Invoke", "a.RoutineNext",                  // (5)
                      "a.LateUpdate", "b.LateUpdate",               // (6)
                      "Draw",                                       // (7)
                      "a.RoutineEnd",                               // (8)
                      "a.OnDisable", "a.OnDestroy"}));              // (9)
  // The drawer is a local and dies before the fixture's world does, so the world must let go of it
  // here.
  world.SetRenderPort(nullptr);
}

TEST_F(WorldTest, OnDemandDrawsOnlyTheFramesThatAreRead) {
  world.SetDrawOnDemand(true);
  StepFrames(3);
  EXPECT_EQ(render.frames, 0);
  EXPECT_FALSE(world.DrewLastFrame());
  world.RequestDraw();
  StepFrames(2);
  EXPECT_EQ(render.frames, 1) << "a request is for the next frame only";
  // A capture asked for during a frame is of that frame, so that frame is drawn.
  bool asked = false;
  // The flag limits the hook to one capture. Without it each of the three frames would ask for one
  // and be drawn.
  Record(Make("shooter"), [&](Recorder&, std::string_view call, GameObject*) {
    if (call == "Update" && !asked) {
      asked = true;
      world.CaptureScreenshot("shot.png");
    }
  });
  StepFrames(3);
  // One frame drawn for the earlier request plus the capturing frame makes 2; the two frames after
  // the capture are not drawn.
  EXPECT_EQ(render.frames, 2);
  EXPECT_EQ(render.captures, std::vector<std::string>{"shot.png"});
  world.SetDrawOnDemand(false);
  StepFrames(2);
  EXPECT_EQ(render.frames, 4);
  EXPECT_TRUE(world.DrewLastFrame());
}

TEST_F(WorldTest, EveryComponentBuiltTogetherIsCreatedBeforeAnyStarts) {
  world.RegisterScene("S", [&](engine::Scene& s) {
    GameObject& x = s.Create("x");
    x.AddComponent<Recorder>(log);
    s.Create("y", &x).AddComponent<Recorder>(log);
    s.Create("z").AddComponent<Recorder>(log);
  });
  world.LoadScene("S");
  // The second frame shows that Start is not repeated.
  StepFrames(2);
  EXPECT_EQ(Only(log, {"Awake", "Start"}),
            Log({"x.Awake", "y.Awake", "z.Awake", "x.Start", "y.Start", "z.Start"}));
  // Instantiate holds creation the same way: the whole copy exists before anything in it is
  // created.
  log.clear();
  GameObject& tpl = world.ActiveScene()->CreateTemplate("t");
  tpl.AddComponent<Recorder>(log, [&](Recorder& r, std::string_view call, GameObject*) {
    if (call == "Awake")
      log.push_back(r.gameObject().Find("child") ? "child present" : "child missing");
  });
  world.ActiveScene()->Create("child", &tpl);
  // The hook looks for the child from within Awake, so waking components while the tree was still
  // being copied would log "child missing". The template's own recorder stays silent.
  world.Instantiate(tpl, {});
  EXPECT_EQ(log, Log({"t.Awake", "child present", "t.OnEnable"}));
}

TEST_F(WorldTest, ObjectMadeDuringUpdateIsCreatedAtOnceAndStartsNextFrameBeforeItsFirstUpdate) {
  world.Time().fixedDeltaTime = 0;  // keeps physics steps out of this log
  GameObject& existing = Make("existing");
  // The hook adds components while the world is going through its Update calls; the newcomers must
  // not join the pass already under way.
  Record(Make("spawner"), [&](Recorder&, std::string_view call, GameObject*) {
    if (call == "Update" && world.Time().frameCount == 2) {
      Record(Make("late"));
      Record(existing);  // a component added to an object that was already there
    }
  });
  StepFrames(3);
  // The order follows the age of the components, not of their objects: "existing" is the oldest
  // object, but its recorder was added last and so is called last.
  EXPECT_EQ(
      Only(log, {"Awake", "Start", "Update", "LateUpdate"}),
      Log({"spawner.Awake", "spawner.Start", "spawner.Update", "spawner.LateUpdate",  // frame 1
           "spawner.Update", "late.Awake", "existing.Awake", "spawner.LateUpdate",    // frame 2
           "late.Start", "existing.Start", "spawner.Update", "late.Update", "existing.Update",
           "spawner.LateUpdate", "late.LateUpdate", "existing.LateUpdate"}));  // frame 3
}

TEST_F(WorldTest, StartRunsOnceAndBeforeTheFirstPhysicsStep) {
  world.Time().fixedDeltaTime = 1.0 / 64;
  Record(Make("a"));
  StepFrames(5);
  EXPECT_EQ(Count(log, "a.Start"), 1);
  EXPECT_EQ(Count(log, "a.Awake"), 1);
  const auto start = std::find(log.begin(), log.end(), "a.Start");
  const auto firstStep = std::find(log.begin(), log.end(), "a.FixedUpdate");
  // Both iterators point into the same log, so comparing them compares positions. A missing Start
  // would give the end iterator and fail here.
  EXPECT_LT(start, firstStep);
  EXPECT_EQ(Count(log, "a.FixedUpdate"), 5);
}

// The recorder sits on the child in both cases, so hiding an ancestor has to act on it exactly as
// hiding the object itself does.
struct HideCase {
  const char* name;
  bool hideParent;  // else the object itself
};

class HideTest : public WorldTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideTest, HiddenObjectGetsNoCallsAndShowingAgainResumesWithoutNewCreation) {
  world.Time().fixedDeltaTime = 1.0 / 64;
  GameObject& parent = Make("parent");
  GameObject& child = Make("child", &parent);
  Record(child);
  GameObject& toggled = GetParam().hideParent ? parent : child;
  StepFrames(2);
  log.clear();

  // OnDisable arrives inside this call, before any frame is stepped.
  toggled.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(log, Log({"child.OnDisable"}));
  log.clear();
  StepFrames(4);
  EXPECT_EQ(log, Log{});

  toggled.SetActive(true);
  StepFrames(1);
  // Neither Awake nor Start comes again, and the single FixedUpdate shows that steps passed while
  // hidden are not made up.
  EXPECT_EQ(log, Log({"child.OnEnable", "child.FixedUpdate", "child.Update", "child.LateUpdate"}));
}

// The lambda supplies the readable part of each test's name; GoogleTest needs these to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Engine, HideTest,
                         ::testing::Values(HideCase{"Self", false}, HideCase{"Parent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, ObjectBuiltHiddenIsCreatedAtItsFirstShowing) {
  GameObject& parent = Make("parent");
  // Hidden before the child exists, so adding the recorder below triggers no creation calls.
  parent.SetActive(false);
  GameObject& child = Make("child", &parent);
  Record(child);
  StepFrames(3);
  EXPECT_TRUE(log.empty());

  parent.SetActive(true);
  EXPECT_EQ(log, Log({"child.Awake", "child.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(Only(log, {"Awake", "Start", "Update"}),
            Log({"child.Awake", "child.Start", "child.Update"}));
}

TEST_F(WorldTest, ShownInHierarchyNeedsEveryAncestorShown) {
  GameObject& a = Make("a");
  GameObject& b = Make("b", &a);
  GameObject& c = Make("c", &b);
  b.SetActive(false);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  // Swaps which ancestor is hidden: "b" is shown again but "a" is not, so "c" stays hidden
  // although its own flag was true throughout.
  a.SetActive(false);
  b.SetActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  GameObject& parent = Make("parent");
  Record(parent);
  GameObject& child = Make("child", &parent);
  Record(child);
  // These references turn false once their target is destroyed, whereas the plain C++ references
  // above must not be used after that.
  engine::Ref<GameObject> parentRef = &parent;
  engine::Ref<GameObject> childRef = &child;
  StepFrames(1);
  log.clear();

  world.Destroy(parent);
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(log.empty());
  StepFrames(1);
  // The frame still runs for it; the destruction comes last.
  EXPECT_EQ(Only(log, {"Update", "LateUpdate", "OnDestroy"}),
            Log({"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                 "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(world.Find("parent"), nullptr);
  EXPECT_EQ(world.Find("child"), nullptr);
  log.clear();
  StepFrames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(WorldTest, DestroyingOnlyAChildKeepsTheParent) {
  GameObject& parent = Make("parent");
  Make("first", &parent);
  GameObject& second = Make("second", &parent);
  Make("third", &parent);
  world.Destroy(second);
  StepFrames(1);
  // Stops the test on a wrong count, as the lines below dereference what GetChild returns.
  ASSERT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.GetChild(0)->name, "first");
  EXPECT_EQ(parent.GetChild(1)->name, "third");
}

TEST_F(WorldTest, DelayedDestroyCountsScaledGameTime) {
  // Each frame of 0.125 s advances game time by 0.0625 s. Fifteen frames give 0.9375, short of the
  // delay, and the sixteenth reaches exactly 1.0, which already counts as due.
  world.Time().timeScale = 0.5;
  engine::Ref<GameObject> target = &Make("target");
  world.Destroy(*target, 1.0);
  StepFrames(15, 0.125);  // 0.9375 s of game time
  EXPECT_TRUE(target);
  StepFrames(1, 0.125);
  EXPECT_FALSE(target);
}

TEST_F(WorldTest, DisabledComponentGetsNoTicksButTheObjectStaysShown) {
  GameObject& a = Make("a");
  Recorder& r = Record(a);
  r.enabled = false;
  StepFrames(3);
  // Clearing the flag logs no OnDisable, and Start is held back until the component is enabled.
  EXPECT_EQ(log, Log({"a.Awake", "a.OnEnable"}));
  r.enabled = true;
  StepFrames(1);
  EXPECT_EQ(Only(log, {"Start", "Update"}), Log({"a.Start", "a.Update"}));
}

// Every-step and overlap code that a class has from a base above it, as the game's shared ship and
// panel classes give theirs: a template base over Behaviour, and a plain base over Component.
template <class Self>
class TickingBase : public engine::Behaviour<Self> {
 public:
  explicit TickingBase(Log& log) : log_(&log) {}
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnTriggerEnter(GameObject&) override { Note("TriggerEnter"); }

 private:
  // The base depends on the template parameter, so gameObject() is only found when reached through
  // this.
  void Note(const char* call) { log_->push_back(this->gameObject().name + ".Ticking." + call); }
  Log* log_;
};
class Ticking final : public TickingBase<Ticking> {
 public:
  using TickingBase::TickingBase;
};

class PanelBase : public engine::Component {
 public:
  explicit PanelBase(Log& log) : log_(&log) {}
  void Update() override { log_->push_back(gameObject().name + ".Panel.Update"); }

 private:
  Log* log_;
};
class Panel final : public PanelBase {
 public:
  using PanelBase::PanelBase;
  // Copies the complete Panel, including the log pointer, so a copy writes to the same log as its
  // original. Ticking needs no such method because it derives from Behaviour.
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<Panel>(*this);
  }
};

TEST_F(WorldTest, CallsThatAClassHasFromItsBaseReachItAndItsCopiesInCreationOrder) {
  world.Time().fixedDeltaTime = 1.0 / 64;
  GameObject& zone = Make("Zone");
  zone.AddComponent<engine::BoxCollider>().isTrigger = true;
  GameObject& original = world.ActiveScene()->CreateTemplate("Copy");
  original.AddComponent<engine::Rigidbody>();
  original.AddComponent<engine::CircleCollider>().isTrigger = true;
  original.AddComponent<Panel>(log);
  original.AddComponent<Ticking>(log);
  GameObject& first = Make("First");
  first.AddComponent<Ticking>(log);
  first.AddComponent<Panel>(log);
  // The copy is made after "First", so it comes second within each stage although its template was
  // built earlier. The template itself logs nothing.
  world.Instantiate(original, {0, 0, 0});
  StepFrames(1);
  EXPECT_EQ(log, Log({"First.Ticking.FixedUpdate", "Copy.Ticking.FixedUpdate",
                      "Copy.Ticking.TriggerEnter",  // the copy's body met the zone
                      "First.Panel.Update", "Copy.Panel.Update", "First.Ticking.LateUpdate",
                      "Copy.Ticking.LateUpdate"}));
}

}  // namespace
}  // namespace enginetest
