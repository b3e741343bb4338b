#pragma once
// The game-services platform: start-up with sign-in and cloud load, the cloud save slot of the
// synced variables, achievements and leaderboards. Every event reaches its handlers on the main
// thread. Failures are never reported to the player: the game runs on its local data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/event.h"

namespace platform {

struct StartOptions {
  bool cloudSaving = true;
  bool autoSignIn = true;
  bool autoCloudLoad = true;
};

struct AchievementState {
  std::string id;  // platform id
  bool unlocked = false;
};

class GameServicesPlatform {
 public:
  virtual ~GameServicesPlatform() = default;

  // Once. Then, on the main thread: OnInitializeComplete; OnSignedInChanged(true) when the
  // automatic sign-in worked; OnCloudLoadComplete once the cloud copy was merged into the local
  // one (also when there was none to load or the load failed, so that nobody waits for ever).
  virtual void Start(const StartOptions& options) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSignedIn() const = 0;
  virtual bool CloudSavingOn() const = 0;

  // The platform's achievement list as of sign-in (and the unlocks since).
  virtual std::vector<AchievementState> Achievements() const = 0;
  // No completion is reported; not signed in: nothing happens.
  virtual void UnlockAchievement(const std::string& platformId) = 0;
  virtual void SubmitScore(const std::string& leaderboardPlatformId, std::int64_t score) = 0;

  Event<> OnInitializeComplete;
  Event<> OnCloudLoadComplete;
  Event<bool> OnSignedInChanged;
};

}  // namespace platform
