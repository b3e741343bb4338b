// Scene loading: the four load types, what a replace keeps, and unknown names.
#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::LoadType;

// Starts each test with the scene Old loaded and one frame run. Old holds an object that goes with
// its scene and a keeper, with a child, that outlives it.
class SceneTest : public WorldTest {
 protected:
  SceneTest() {
    world.RegisterScene("Old", [&](engine::Scene& s) {
      s.Create("old").AddComponent<Recorder>(log);
      GameObject& keeper = s.Create("keeper");
      keeper.AddComponent<Recorder>(log);
      s.Create("keeperChild", &keeper);
      // Only the parent is marked; the load tests expect the child to survive with it.
      world.DontDestroyOnLoad(keeper);
    });
    world.RegisterScene("New",
                        [&](engine::Scene& s) { s.Create("new").AddComponent<Recorder>(log); });
    world.LoadScene("Old", LoadType::AtOnceReplace);
    // Even an at-once load is only carried out by the next frame, so one has to run before the
    // tests can find anything.
    StepFrames(1);
  }
};

struct LoadCase {
  const char* name;
  LoadType type;
  // Counts the frame in which the scene arrives: with 2, the first frame must still be without it.
  int framesToLoad;
  bool replaces;
};

class LoadTypeTest : public SceneTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTypeTest, EachLoadTypeArrivesWhenItSaysAndReplacesOrJoins) {
  const LoadCase& c = GetParam();
  ASSERT_NE(world.Find("old"), nullptr);
  world.LoadScene("New", c.type);
  EXPECT_TRUE(world.LoadPending());
  // Drops what loading Old has logged, so the counts below start at the request for New.
  log.clear();

  // Does not run at all for the at-once types, whose old scene is then expected to have had 0
  // updates here.
  for (int frame = 1; frame < c.framesToLoad; ++frame) {
    StepFrames(1);
    EXPECT_EQ(world.Find("new"), nullptr) << "frame " << frame;
  }
  // The old scene runs on while a background load is under way.
  EXPECT_EQ(Count(log, "old.Update"), c.framesToLoad - 1);

  StepFrames(1);
  EXPECT_FALSE(world.LoadPending());
  ASSERT_NE(world.Find("new"), nullptr);
  EXPECT_EQ(Count(log, "new.Start"), 1);  // created and started in the frame it arrives
  EXPECT_EQ(Count(log, "new.Update"), 1);
  ASSERT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("keeperChild"), nullptr);
  EXPECT_EQ(Count(log, "keeper.OnDestroy"), 0);
  if (c.replaces) {
    EXPECT_EQ(world.Find("old"), nullptr);
    EXPECT_EQ(Count(log, "old.OnDestroy"), 1);
    EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>({"New"}));
    EXPECT_EQ(world.ActiveScene()->name(), "New");
  } else {
    EXPECT_NE(world.Find("old"), nullptr);
    EXPECT_EQ(Count(log, "old.OnDestroy"), 0);
    EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>({"Old", "New"}));
    // A scene loaded on top joins the list at the end but does not become the active one.
    EXPECT_EQ(world.ActiveScene()->name(), "Old");
    EXPECT_NE(world.FindScene("New"), nullptr);
  }
}

// The types are given as numbers, which ties each value from 0 to 3 to its behaviour: reordering
// the enumerators would fail these cases.
INSTANTIATE_TEST_SUITE_P(
    Engine, LoadTypeTest,
    ::testing::Values(LoadCase{"BackgroundReplace", static_cast<LoadType>(0), 2, true},
                      LoadCase{"BackgroundOnTop", static_cast<LoadType>(1), 2, false},
                      LoadCase{"AtOnceOnTop", static_cast<LoadType>(2), 1, false},
                      LoadCase{"AtOnceReplace", static_cast<LoadType>(3), 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ReplaceDestroysEveryLoadedSceneAndCodeMadeObjectsButNotSurvivors) {
  world.LoadScene("New", LoadType::AtOnceOnTop);
  StepFrames(1);
  Record(Make("madeByCode"));
  GameObject& kept = Make("keptByCode");
  world.DontDestroyOnLoad(kept);
  GameObject& tpl = world.ActiveScene()->CreateTemplate("template");
  engine::Ref<GameObject> tplRef = &tpl;
  log.clear();

  world.LoadScene("New", LoadType::AtOnceReplace);
  StepFrames(1);
  // The entries come in creation order, across both scenes and the object made by code.
  EXPECT_EQ(Only(log, {"OnDestroy"}),
            Log({"old.OnDestroy", "new.OnDestroy", "madeByCode.OnDestroy"}));
  EXPECT_EQ(world.Find("old"), nullptr);
  EXPECT_EQ(world.Find("madeByCode"), nullptr);
  EXPECT_FALSE(tplRef);
  EXPECT_NE(world.Find("keptByCode"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_EQ(Count(log, "new.Awake"), 1);                      // the fresh copy of New
  // The object keptByCode survives as well but carries no Recorder, so it is not counted.
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);  // keeper and the new "new"
}

// An unknown name is dropped in the call itself: nothing is pending afterwards, and even a
// replacing load leaves the current scene alone.
TEST_F(SceneTest, UnknownSceneLoadsNothing) {
  EXPECT_FALSE(world.HasScene("Nowhere"));
  world.LoadScene("Nowhere", LoadType::AtOnceReplace);
  EXPECT_FALSE(world.LoadPending());
  StepFrames(2);
  EXPECT_NE(world.Find("old"), nullptr);
  EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>({"Old"}));
}

TEST_F(SceneTest, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt) {
  // Many objects, so that the ones made during teardown outgrow the world's storage.
  world.RegisterScene("Busy", [&](engine::Scene& s) {
    for (int i = 0; i < 64; ++i)
      s.Create("busy").AddComponent<Recorder>(log,
                                              [&](Recorder&, std::string_view call, GameObject*) {
                                                // Adds an object to the world while it is destroying
                                                // the old ones. The 64 pieces of debris must not
                                                // pass into the new scene.
                                                if (call == "OnDestroy")
                                                  world.CreateObject("debris");
                                              });
  });
  world.LoadScene("Busy", LoadType::AtOnceReplace);
  StepFrames(1);
  world.LoadScene("New", LoadType::AtOnceReplace);
  StepFrames(1);
  EXPECT_EQ(Count(log, "busy.OnDestroy"), 64);
  EXPECT_EQ(world.Find("busy"), nullptr);
  EXPECT_EQ(world.Find("debris"), nullptr);
  EXPECT_NE(world.Find("new"), nullptr);
  StepFrames(1);
}

// Uses a world of its own in an inner block, because the teardown happens in its destructor. The
// log is declared outside, since the recorders still write to it at that point.
TEST(WorldTeardown, ObjectsMadeByOnDestroyAtTeardownAreTornDownToo) {
  Log log;
  {
    engine::World world;
    for (int i = 0; i < 64; ++i)
      world.CreateObject("busy").AddComponent<Recorder>(
          log, [&](Recorder&, std::string_view call, GameObject*) {
            // The debris gets a recorder without a hook, so it logs its own OnDestroy but makes
            // nothing more, and the teardown comes to an end.
            if (call == "OnDestroy") world.CreateObject("debris").AddComponent<Recorder>(log);
          });
    world.Step(0.02);
  }
  EXPECT_EQ(Count(log, "busy.OnDestroy"), 64);
  EXPECT_EQ(Count(log, "debris.OnDestroy"), 64);
}

}  // namespace
}  // namespace enginetest
