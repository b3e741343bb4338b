#pragma once
// The player's data and the outside services of one run of the program, wired into
// platform::Current() for as long as the Environment lives.
#include <memory>
#include <mutex>
#include <string>

#include "platform/desktop_ads.h"

namespace engine {
class World;
}
namespace platform {
class SyncedStore;
class LocalSettings;
class EmbeddedGameServices;
class DesktopNotifications;
class DesktopCrashReporter;
class ShareSheet;
class Reachability;
class DesktopAppQuit;
class Links;
class DesktopInstalledApps;
}  // namespace platform

namespace app {

struct EnvironmentPaths {
  std::string dataDir;
  std::string cacheDir;
  std::string servicesDb;  // empty: services.db in the data folder
};

class Environment {
 public:
  // Loads the device's stores before anything reads them. `adsClock` empty: the ads provider
  // keeps time on the steady clock.
  explicit Environment(const EnvironmentPaths& paths,
                       platform::AdsMode ads = platform::AdsMode::Sponsor,
                       platform::DesktopAds::Clock adsClock = {});
  // Writes the settings store, lets the game services finish what is queued (a last upload
  // included), and clears platform::Current().
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // Results of the services reach the game through this world's main thread; detach it before
  // the world goes.
  void AttachWorld(engine::World* world);
  void DetachWorld();

  // Starts the game services with cloud saving, automatic sign-in and automatic cloud load.
  void StartServices();
  // The platform's own times to write the settings store: every scene change and quit.
  void WriteSettings();
  // Waits until the services' worker has run every request queued so far; what it answered is
  // then posted to the world, to run at the start of its next frame.
  void FlushServices();

  // The rewarded videos' provider, whose sponsor card the frame loop draws.
  platform::DesktopAds& Ads() { return *ads_; }

  static std::string DefaultDatabase(const std::string& dataDir) {
    return dataDir + "/services.db";
  }
  static std::string SyncedPath(const std::string& dataDir) { return dataDir + "/synced.json"; }
  static std::string SettingsPath(const std::string& dataDir) { return dataDir + "/settings.json"; }

 private:
  std::unique_ptr<platform::SyncedStore> synced_;
  std::unique_ptr<platform::LocalSettings> settings_;
  std::unique_ptr<platform::DesktopNotifications> notifications_;
  std::unique_ptr<platform::DesktopCrashReporter> crashReporter_;
  std::unique_ptr<platform::EmbeddedGameServices> services_;
  std::unique_ptr<platform::DesktopAds> ads_;
  std::unique_ptr<platform::ShareSheet> shareSheet_;
  std::unique_ptr<platform::Reachability> reachability_;
  std::unique_ptr<platform::DesktopAppQuit> appQuit_;
  std::unique_ptr<platform::Links> links_;
  std::unique_ptr<platform::DesktopInstalledApps> installedApps_;
  std::shared_ptr<std::mutex> worldMutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<engine::World*> world_ = std::make_shared<engine::World*>(nullptr);
};

}  // namespace app
