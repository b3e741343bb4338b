#pragma once
// The outside services the game reaches, one process-wide set. The program fills it at start-up
// with the desktop implementations; tests fill it with their own. A service left null is one the
// device does not have, and every caller copes with that.
#include <string>

namespace engine {
class World;
}

namespace platform {

class LocalSettings;
class SyncedStore;
class GameServicesPlatform;
class NotificationService;
class CrashReporter;
class AdsProvider;
class ShareSheet;
class Reachability;
class AppQuit;
class Links;
class InstalledApps;

struct Services {
  engine::World* world = nullptr;  // for handing results to the main thread (World::Post)
  std::string dataDir;             // the player's data folder
  std::string cacheDir;            // the app's cache folder
  SyncedStore* synced = nullptr;   // the device's copy of the synced variables
  LocalSettings* settings = nullptr;
  GameServicesPlatform* gameServices = nullptr;
  NotificationService* notifications = nullptr;
  CrashReporter* crashReporter = nullptr;
  AdsProvider* ads = nullptr;
  ShareSheet* shareSheet = nullptr;
  Reachability* reachability = nullptr;
  AppQuit* appQuit = nullptr;
  Links* links = nullptr;
  InstalledApps* installedApps = nullptr;
};

Services& Current();

}  // namespace platform
