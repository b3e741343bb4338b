// The loading screen, the program's first scene: the title over the sky while the game services
// start; without internet a notice first, and the start-up 6 s later. Once the cloud copy is
// merged the start menu loads behind the transition.
//
// Layout (UI units of the 1080 x 1920 canvas, y up from each anchor):
//   title glow and "Orbelia"   top edge, 250 below it (where the start menu has its title)
//   spinner and "Loading"      centre, 520 and 640 below it (the spinner turns about its centre)
//   no-internet notice          centre, 180 below it, 900 x 330, hidden unless offline
//   version label               bottom edge, 60 above it
// The title stays in view for at least 1.2 s before the fade (the loader's hold).
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "scenes/backdrop.h"
#include "scenes/kit.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "services/crash_report_init.h"
#include "services/game_services.h"
#include "services/notifications.h"
#include "services/services_startup.h"
#include "shell/load_scene_on_services_event.h"
#include "shell/loading_scene.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;

constexpr float kTitleHold = 1.2f;

// Turns a UI element steadily, in real time, so the spinner turns even before time runs.
class Spin final : public engine::Behaviour<Spin> {
 public:
  float degreesPerSecond = -240;
  void Update() override {
    gameObject().transform.localEulerAngles.z +=
        degreesPerSecond * static_cast<float>(Time().unscaledDeltaTime);
  }
};

}  // namespace

void BuildLoading(engine::Scene& scene) {
  MakeMenuBackdrop(scene);
  screen_base::LevelLoaderScript& loader = MakeLevelLoader(scene, kTitleHold);

  auto& canvas = kit::MakeCanvas(scene, "Canvas");
  MakeGameTitle(scene, canvas);

  auto& spinner = kit::UiElement(scene, "Spinner", canvas, Anchor::Center, {0, -520}, {110, 110});
  kit::AddImage(spinner, "ring", Color(0.55f, 0.8f, 1, 0.9f));
  auto& dot = kit::UiElement(scene, "SpinnerDot", spinner, Anchor::Top, {0, -6}, {30, 30});
  kit::AddImage(dot, "circle", Color::White());
  spinner.AddComponent<Spin>();
  auto& loading =
      kit::UiElement(scene, "LoadingText", canvas, Anchor::Center, {0, -640}, {800, 80});
  kit::AddLabel(loading, "Loading", 52, Color(0.8f, 0.87f, 1, 0.9f), true);

  auto& version = kit::UiElement(scene, "Version", canvas, Anchor::Bottom, {0, 60}, {600, 60});
  kit::AddLabel(version, "v" ORBELIA_SCENES_VERSION, 34, Color(0.7f, 0.75f, 0.9f, 0.7f));

  // The notice of a device without internet: the game goes on with the data on this device.
  auto& warning =
      kit::UiElement(scene, "InternetWarning", canvas, Anchor::Center, {0, -180}, {920, 340});
  kit::AddImage(warning, "panel", Color(0.2f, 0.12f, 0.22f, 0.92f)).sliceUnits = kit::kPanelCorner;
  auto& head = kit::UiElement(scene, "Title", warning, Anchor::Top, {0, -40}, {860, 90});
  kit::AddLabel(head, "No internet connection", 58, Color::Rgba255(255, 170, 120), true);
  auto& body = kit::UiElement(scene, "Text", warning, Anchor::Bottom, {0, 45}, {860, 170});
  kit::AddLabel(
      body,
      "You can play on. Your progress is kept on this device and synced when you are back online.",
      40, Color(0.9f, 0.92f, 1, 0.95f));
  warning.SetActive(false);

  // The start-up duties: the one GameServices (it survives scene changes), the daily reminder and
  // the crash reporter.
  auto& servicesObj = scene.Create("GameServices");
  servicesObj.AddComponent<services::GameServices>();
  servicesObj.AddComponent<services::Notifications>();
  servicesObj.AddComponent<services::CrashReportInit>();

  // Hidden until the screen knows whether it is online: then the services start and, once the
  // cloud copy is in, the start menu loads in the background and replaces this screen.
  auto& cloud = scene.Create("CloudObject");
  cloud.SetActive(false);
  auto& mover = cloud.AddComponent<shell::LoadSceneOnServicesEvent>();
  mover.servicesEvent = shell::LoadSceneOnServicesEvent::ServicesEvent::OnCloudLoadComplete;
  mover.sceneName = "StartMenu";
  mover.loadAdditive = false;
  mover.loadAsync = true;
  mover.LevelLoader = &loader.gameObject();
  cloud.AddComponent<services::ServicesStartup>();

  // The start menu's music is made while this screen shows, so that it starts with the menu.
  scene.Create("MusicAhead").AddComponent<engine::AudioPrepare>().clips = {kTitleTheme};

  auto& loadingScene = scene.Create("LoadingScene").AddComponent<shell::LoadingScene>();
  loadingScene.InternetWarning = &warning;
  loadingScene.CloudObject = &cloud;
}

}  // namespace scenes
