/*
 * Follows the start of the program from the loading screen to the start menu, then checks the slow
 * start of a run and the first-play test. With internet the loading screen shows its hidden cloud
 * object at once, without it only after a six-second notice. That object starts the game services
 * and holds a mover that waits for one chosen services event before it loads the next scene. The
 * tests raise these events by hand on the fixture's game services and count frames to see when
 * things happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/world.h"
#include "platform/reachability.h"
#include "player_data/local_settings.h"
#include "run/delay_controller.h"
#include "screen_base/level_loader_script.h"
#include "shell/application_set.h"
#include "shell/load_scene_on_services_event.h"
#include "shell/loading_scene.h"
#include "support/game_fixture.h"

namespace shell {
namespace {

class FixedReachability final : public platform::Reachability {
 public:
  explicit FixedReachability(bool reachable) : reachable_(reachable) {}
  bool InternetReachable() const override { return reachable_; }

 private:
  bool reachable_;
};

// Stands in for the platform package's start-up component: starts the services when it starts,
// and notes whether the scene mover was already listening then.
class StartUpProbe final : public engine::Behaviour<StartUpProbe> {
 public:
  void Start() override {
    auto* services = platform::Current().gameServices;
    // Adds up all three events, so the count works whichever one the mover was told to wait for.
    listenersAtStart =
        static_cast<int>(services->OnInitializeComplete.size() +
                         services->OnCloudLoadComplete.size() + services->OnSignedInChanged.size());
    startedAtFrame = Time().frameCount;
    services->Start({});
  }
  // Still -1 if the component never started, which cannot be mistaken for a count of zero
  // listeners.
  int listenersAtStart = -1;
  long startedAtFrame = -1;
};

using Event = LoadSceneOnServicesEvent::ServicesEvent;

class StartUpTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Starts out false so that a test can see the services being started.
    gameServices_.initialized = false;
    world_->RegisterScene("StartMenu", [](engine::Scene& scene) { scene.Create("MenuMarker"); });
  }
  // The loading screen as a scene: the notice, and the hidden object with the start-up and the
  // mover.
  void BuildLoadingScreen(Event event, std::string sceneName, bool additive = false,
                          bool async = true) {
    // The arguments are copied into the builder because it may run in a later frame, after this
    // function has returned. The pointers it stores, probe_, warning_ and cloud_, are therefore
    // only good once a frame has loaded the scene.
    world_->RegisterScene("Loading", [=, this](engine::Scene& scene) {
      auto& loaderObject = scene.Create("LevelLoader");
      loaderObject.AddComponent<screen_base::LevelLoaderScript>();
      auto& warning = scene.Create("InternetWarning");
      warning.SetActive(false);
      auto& cloud = scene.Create("CloudObject");
      // Hidden before its components are added, so neither of them starts until the loading screen
      // shows the object.
      cloud.SetActive(false);
      // The probe is added ahead of the mover on purpose. A mover that subscribed only in its own
      // Start could then come too late and miss an event raised while the services start.
      probe_ = &cloud.AddComponent<StartUpProbe>();
      auto& mover = cloud.AddComponent<LoadSceneOnServicesEvent>();
      mover.servicesEvent = event;
      mover.sceneName = sceneName;
      mover.loadAdditive = additive;
      mover.loadAsync = async;
      mover.LevelLoader = &loaderObject;
      auto& loading = scene.Create("Loading").AddComponent<LoadingScene>();
      loading.InternetWarning = &warning;
      loading.CloudObject = &cloud;
      warning_ = &warning;
      cloud_ = &cloud;
    });
    world_->LoadScene("Loading");
  }
  bool Loaded(const std::string& name) const {
    const auto names = world_->LoadedSceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  engine::GameObject* warning_ = nullptr;
  engine::GameObject* cloud_ = nullptr;
  StartUpProbe* probe_ = nullptr;
};

TEST_F(StartUpTest, WithInternetTheServicesStartAtOnce) {
  FixedReachability online(true);
  platform::Current().reachability = &online;
  BuildLoadingScreen(Event::OnInitializeComplete, "StartMenu");
  Frames(2);
  EXPECT_FALSE(warning_->activeSelf());
  EXPECT_TRUE(cloud_->activeSelf());
  EXPECT_TRUE(gameServices_.initialized);
  EXPECT_EQ(probe_->listenersAtStart, 1) << "the mover listens before the platform starts";
}

TEST_F(StartUpTest, WithoutInternetTheNoticeStaysSixSecondsBeforeTheStartUp) {
  // A platform without a reachability service is treated like one that is offline, so both runs
  // expect the same times.
  for (bool noService : {false, true}) {
    SCOPED_TRACE(noService ? "no reachability service" : "offline");
    TearDown();
    SetUp();
    FixedReachability offline(false);
    platform::Current().reachability = noService ? nullptr : &offline;
    BuildLoadingScreen(Event::OnInitializeComplete, "StartMenu");
    Frames(2);
    EXPECT_TRUE(warning_->activeSelf());
    EXPECT_FALSE(cloud_->activeSelf());
    Frames(350);  // 5.8 s after the screen opened
    EXPECT_FALSE(cloud_->activeSelf());
    EXPECT_FALSE(gameServices_.initialized);
    // 366 frames since the load, or 6.1 s, just past the six-second wait.
    Frames(14);
    EXPECT_TRUE(cloud_->activeSelf());
    EXPECT_TRUE(gameServices_.initialized);
    EXPECT_TRUE(warning_->activeSelf()) << "the notice stays until the scene changes";
  }
}

TEST_F(StartUpTest, TheNoticeWaitsInGameTime) {
  FixedReachability offline(false);
  platform::Current().reachability = &offline;
  BuildLoadingScreen(Event::OnInitializeComplete, "StartMenu");
  world_->Time().timeScale = 0;
  // Ten seconds of real time, more than the notice needs, but none of it is game time.
  Frames(600);
  EXPECT_FALSE(cloud_->activeSelf());
  world_->Time().timeScale = 1;
  // 370 frames are 6.17 s, so the full wait still has to pass after time runs again.
  Frames(370);
  EXPECT_TRUE(cloud_->activeSelf());
}

// For each event in turn, raises the other two, then the awaited one, and follows the load through
// the transition.
TEST_F(StartUpTest, TheMoverWaitsForItsOwnEventAndThenLoadsOnce) {
  for (Event event :
       {Event::OnInitializeComplete, Event::OnCloudLoadComplete, Event::OnSignedInChanged}) {
    SCOPED_TRACE(static_cast<int>(event));
    TearDown();
    SetUp();
    FixedReachability online(true);
    platform::Current().reachability = &online;
    BuildLoadingScreen(event, "StartMenu");
    Frames(2);
    // The other two events move nothing.
    if (event != Event::OnInitializeComplete) gameServices_.OnInitializeComplete.Raise();
    if (event != Event::OnCloudLoadComplete) gameServices_.OnCloudLoadComplete.Raise();
    if (event != Event::OnSignedInChanged) gameServices_.OnSignedInChanged.Raise(true);
    // Two seconds, enough for a wrongly started one-second transition to finish and show itself.
    Frames(120);
    EXPECT_FALSE(Loaded("StartMenu"));
    switch (event) {
      case Event::OnInitializeComplete:
        gameServices_.OnInitializeComplete.Raise();
        break;
      case Event::OnCloudLoadComplete:
        gameServices_.OnCloudLoadComplete.Raise();
        break;
      case Event::OnSignedInChanged:
        // Raised with false here, although sign-in usually means true: the mover reacts to the
        // change and not to its value.
        gameServices_.OnSignedInChanged.Raise(false);
        break;
    }
    // Checked directly after the event, while the transition has yet to run, so a second event in
    // that time cannot start another load.
    EXPECT_EQ(gameServices_.OnInitializeComplete.size() + gameServices_.OnCloudLoadComplete.size() +
                  gameServices_.OnSignedInChanged.size(),
              0u)
        << "unsubscribed when it fires";
    Frames(30);
    EXPECT_FALSE(Loaded("StartMenu")) << "through the transition";
    // 70 frames in all, 1.17 s after the event.
    Frames(40);
    EXPECT_TRUE(Loaded("StartMenu"));
    EXPECT_FALSE(Loaded("Loading"));
  }
}

TEST_F(StartUpTest, AnEmptySceneNameLogsAndTheLoadingScreenStays) {
  FixedReachability online(true);
  platform::Current().reachability = &online;
  BuildLoadingScreen(Event::OnInitializeComplete, "");
  Frames(2);
  gameServices_.OnInitializeComplete.Raise();
  Frames(120);
  // Exactly one line: the mover gives up once and does not try again in the two seconds.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Scene name was empty, aborting load."), 1);
  EXPECT_TRUE(Loaded("Loading"));
  EXPECT_FALSE(Loaded("StartMenu"));
  EXPECT_FALSE(world_->LoadPending());
  // Find skips inactive objects, so this also shows that the cloud object is still switched on.
  EXPECT_NE(world_->Find("CloudObject"), nullptr);
}

// Additive loading gives type 1 when asynchronous and 2 when not; replacing gives 0 and 3. Only
// the additive types leave the loading screen in place beside the menu.
TEST_F(StartUpTest, TheTwoSwitchesGiveTheLoadType) {
  struct Case {
    bool additive, async;
    int type;
    bool loadingStays;
  };
  for (const Case c : {Case{true, true, 1, true}, Case{true, false, 2, true},
                       Case{false, true, 0, false}, Case{false, false, 3, false}}) {
    SCOPED_TRACE(c.type);
    TearDown();
    SetUp();
    FixedReachability online(true);
    platform::Current().reachability = &online;
    BuildLoadingScreen(Event::OnInitializeComplete, "StartMenu", c.additive, c.async);
    // The mover has to be active before it can be found by type below and before it hears the
    // event.
    Frames(2);
    EXPECT_EQ(world_->FindObjectOfType<LoadSceneOnServicesEvent>()->LoadTypeOf(), c.type);
    gameServices_.OnInitializeComplete.Raise();
    Frames(70);
    EXPECT_TRUE(Loaded("StartMenu"));
    EXPECT_EQ(Loaded("Loading"), c.loadingStays);
  }
}

TEST_F(StartUpTest, NoServicesPlatformMeansNoLoadAndNoCrash) {
  platform::Current().gameServices = nullptr;
  FixedReachability online(true);
  platform::Current().reachability = &online;
  // Built by hand without the probe, which uses the services without checking for null.
  auto& cloud = Object("CloudObject");
  auto& mover = cloud.AddComponent<LoadSceneOnServicesEvent>();
  mover.sceneName = "StartMenu";
  Frames(120);
  EXPECT_FALSE(Loaded("StartMenu"));
}

// ---- slow start and first-play check ----

TEST_F(StartUpTest, TheSlowStartRunsHalfSpeedWithoutEventsForHalfAGameSecond) {
  auto& spawner = Object("EventSpawner");
  auto& delay = Object("Delay");
  // Hidden while eventSpawner is filled in, because the controller switches the spawner off as
  // soon as it is created.
  delay.SetActive(false);
  auto& d = delay.AddComponent<run::DelayController>();
  d.eventSpawner = &spawner;
  delay.SetActive(true);  // created now
  EXPECT_FALSE(spawner.activeSelf());
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.5);
  // The physics step shrinks with the time scale, 0.02 × 0.5 = 0.01, so the number of steps per
  // real second stays the same.
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.01);
  const long stepsBefore = world_->physicsStepCount();
  Frames(57);  // 0.95 s of real time, 0.475 s of game time
  EXPECT_FALSE(spawner.activeSelf());
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.5);
  // 0.475 s of game time in steps of 0.01 s gives 47.5, so the count may come out one step either
  // way.
  EXPECT_NEAR(world_->physicsStepCount() - stepsBefore, 47, 1)
      << "half as long steps at half speed";
  // 61 frames are 1.017 s of real time and 0.508 s of game time, just past the half second.
  Frames(4);
  EXPECT_TRUE(spawner.activeSelf());
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1.0);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
}

TEST_F(StartUpTest, TheSlowStartWaitsWhileTheHelpPagesHoldTime) {
  auto& spawner = Object("EventSpawner");
  auto& delay = Object("Delay");
  delay.SetActive(false);
  auto& d = delay.AddComponent<run::DelayController>();
  d.eventSpawner = &spawner;
  delay.SetActive(true);
  Frames(1);
  world_->Time().timeScale = 0;  // help pages opened
  // The wait is in game time, so however long the help pages stay open, the spawner cannot come on
  // behind them.
  Frames(600);
  EXPECT_FALSE(spawner.activeSelf());
  // The call brings back half speed and not full speed, so the player still gets the slow start
  // after reading.
  d.Delay();  // closing them
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.5);
  // 70 frames at half speed are 0.583 s of game time, enough for a whole new wait.
  Frames(70);
  EXPECT_TRUE(spawner.activeSelf());
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1.0);
}

TEST_F(StartUpTest, ApplicationSetFrameRateAndFirstPlayCheck) {
  world_->Time().targetFrameRate = 30;
  auto& tutorial = Object("Tutorial");
  tutorial.SetActive(false);
  auto& set = Object("ApplicationSet").AddComponent<ApplicationSet>();
  set.tutorial = &tutorial;
  // Checked without a frame in between: the rate is set as soon as the component is created.
  EXPECT_EQ(world_->Time().targetFrameRate, 60);
  // The played case comes first, while the tutorial is still hidden, so an unwanted showing would
  // be noticed. The setting is read again on each call, which is why changing it to 0 is enough
  // below.
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  set.CheckIfTutorialPlayed();
  EXPECT_FALSE(tutorial.activeSelf());
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 0);
  set.CheckIfTutorialPlayed();
  EXPECT_TRUE(tutorial.activeSelf());
}

}  // namespace
}  // namespace shell
