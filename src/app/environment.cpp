/*
 * Builds the stores, services and platform helpers of one run, owns them, and publishes plain
 * pointers to them in platform::Current(). The stores are loaded first, since the game services
 * are built on the synced one. Results from the services and the ads come back as callbacks that
 * post to the attached world, through a pointer and a mutex shared with this object. A caller
 * attaches a world and starts the services, and detaches before that world is destroyed.
 */
#include "app/environment.h"

#include <SDL.h>

#include "engine/world.h"
#include "platform/app_quit.h"
#include "platform/crash_reporter.h"
#include "platform/embedded_services.h"
#include "platform/installed_apps.h"
#include "platform/links.h"
#include "platform/local_settings.h"
#include "platform/notifications.h"
#include "platform/reachability.h"
#include "platform/safe_file.h"
#include "platform/services.h"
#include "platform/share_sheet.h"
#include "platform/synced_store.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"

#ifdef __EMSCRIPTEN__
#include "backend/web/browser.h"
#endif

namespace app {

Environment::Environment(const EnvironmentPaths& paths, platform::AdsMode ads,
                         platform::DesktopAds::Clock adsClock) {
  // What a process killed in the middle of a write left behind; nothing of ours is writing yet.
  for (const std::string& folder : {paths.dataDir, paths.dataDir + "/screenshots"})
    platform::RemoveStaleTemporaryFiles(folder);
  synced_ = std::make_unique<platform::SyncedStore>(player_data::SyncedSchema(),
                                                    SyncedPath(paths.dataDir));
  synced_->Load();
  settings_ = std::make_unique<platform::LocalSettings>(SettingsPath(paths.dataDir),
                                                        player_data::SettingsRanges());
  settings_->Load();
  notifications_ = std::make_unique<platform::DesktopNotifications>(paths.dataDir);
  crashReporter_ = std::make_unique<platform::DesktopCrashReporter>(paths.dataDir);

  platform::EmbeddedGameServices::Config config;
  config.databasePath =
      paths.servicesDb.empty() ? DefaultDatabase(paths.dataDir) : paths.servicesDb;
  // The worker hands its results to whichever world is attached, or drops them when none is.
  services_ = std::make_unique<platform::EmbeddedGameServices>(
      *synced_, config, [mutex = worldMutex_, world = world_](std::function<void()> call) {
        // Held through the Post, so DetachWorld waits for one under way and the world cannot go in
        // the middle of it. The lambda owns copies of both shared pointers, so the mutex and the
        // slot last as long as the callback does.
        std::lock_guard lock(*mutex);
        if (*world) (*world)->Post(std::move(call));
      });

  platform::DesktopAds::Config adsConfig;
  adsConfig.mode = ads;
  adsConfig.clock = std::move(adsClock);
  ads_ = std::make_unique<platform::DesktopAds>(
      adsConfig, [mutex = worldMutex_, world = world_](std::function<void()> call) {
        // Same slot and lock as the services' callback, so one AttachWorld or DetachWorld switches
        // both.
        std::lock_guard lock(*mutex);
        if (*world) (*world)->Post(std::move(call));
      });

#ifdef __EMSCRIPTEN__
  shareSheet_ = std::make_unique<backend::web::BrowserShareSheet>();
  links_ = std::make_unique<backend::web::BrowserLinks>();
  reachability_ = std::make_unique<backend::web::BrowserReachability>();
#else
  // SDL's clipboard needs its video part, which the program opens before the environment.
  shareSheet_ = std::make_unique<platform::DesktopShareSheet>(
      [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  links_ = std::make_unique<platform::DesktopLinks>();
  reachability_ = std::make_unique<platform::DesktopReachability>();
#endif

  appQuit_ = std::make_unique<platform::DesktopAppQuit>();
  installedApps_ = std::make_unique<platform::DesktopInstalledApps>();

  // These are borrowed pointers; the unique_ptr members keep ownership. `world` is left for
  // AttachWorld to set.
  platform::Services& s = platform::Current();
  s.dataDir = paths.dataDir;
  s.cacheDir = paths.cacheDir;
  s.synced = synced_.get();
  s.settings = settings_.get();
  s.gameServices = services_.get();
  s.notifications = notifications_.get();
  s.crashReporter = crashReporter_.get();
  s.ads = ads_.get();
  s.shareSheet = shareSheet_.get();
  s.reachability = reachability_.get();
  s.appQuit = appQuit_.get();
  s.links = links_.get();
  s.installedApps = installedApps_.get();
}

// The order matters. With the world detached first, answers from the last uploads are dropped
// instead of posted; the services then finish while synced_, which they were built on, is still
// alive.
Environment::~Environment() {
  DetachWorld();
  WriteSettings();
  services_.reset();  // finishes the queued uploads
  platform::Current() = {};
}

// Writes through the shared slot, so the callbacks made in the constructor see the change.
void Environment::AttachWorld(engine::World* world) {
  std::lock_guard lock(*worldMutex_);
  *world_ = world;
  platform::Current().world = world;
}

void Environment::DetachWorld() {
  std::lock_guard lock(*worldMutex_);
  *world_ = nullptr;
  platform::Current().world = nullptr;
}

// Kept out of the constructor, where no world is attached yet: an answer that arrives before
// AttachWorld is dropped.
void Environment::StartServices() {
  services_->Start({/*cloudSaving=*/true, /*autoSignIn=*/true, /*autoCloudLoad=*/true});
}

void Environment::WriteSettings() { settings_->Write(); }

void Environment::FlushServices() { services_->Flush(); }

}  // namespace app
