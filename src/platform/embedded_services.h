#pragma once
// The desktop's game-services platform: one SQLite database holding the local account, its cloud
// save slot, the achievements and the leaderboards. Two data folders that share one database are
// two devices of one account. Database work runs on a worker thread of its own; every result is
// handed to the main thread through `toMainThread` before anybody sees it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_services.h"
#include "platform/synced_store.h"

struct sqlite3;

namespace platform {

class EmbeddedGameServices final : public GameServicesPlatform {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  struct Config {
    std::string databasePath;
    int busyTimeoutMs =
        3000;  // longer than this behind another process's write counts as a failure
    std::string playerName = "Player";
    // A database locked by another program at the start is tried again at the first save at
    // least this long after the last try.
    int retryAfterMs = 30000;
    MillisClock clock = WallClockMillis;
  };
  EmbeddedGameServices(SyncedStore& store, Config config, Poster toMainThread);
  // Finishes every queued request (a last upload included), then closes the database.
  ~EmbeddedGameServices() override;

  void Start(const StartOptions& options) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsSignedIn() const override { return signedIn_; }
  bool CloudSavingOn() const override { return options_.cloudSaving; }
  std::vector<AchievementState> Achievements() const override { return achievements_; }
  void UnlockAchievement(const std::string& platformId) override;
  void SubmitScore(const std::string& leaderboardPlatformId, std::int64_t score) override;

  // Waits until every request queued so far has run on the worker. Results it posted still need
  // the main thread to run them.
  void Flush();
  long uploads() const { return uploads_; }
  // True while the database was locked at the start and is to be tried again.
  bool WaitingForDatabase() const { return waitingForDatabase_; }

  // Reads of the database for tools and tests; they run on the worker and wait.
  std::optional<std::int64_t> BestScore(const std::string& leaderboardPlatformId);
  std::optional<std::string> CloudSlot();

 private:
  using Job = std::function<void()>;
  void Enqueue(Job job);
  void WorkerLoop();
  void Post(std::function<void()> call);
  // Worker side.
  enum class Opened { Ok, Damaged, Busy, Failed };
  Opened OpenDatabase(std::string* error);
  // What the worker found when it opened the database and signed in, for the main thread.
  struct Connection {
    bool signedIn = false;
    bool busy = false;
    std::vector<AchievementState> achievements;
    std::string slot;
    bool haveSlot = false;
  };
  Connection Connect();
  // Moves a damaged database (and its journal files) aside; false when it could not.
  bool SetDatabaseAside(const std::string& why);
  bool SignInLocalAccount(std::string* error);
  bool ReadSlot(std::string* data, std::string* error);
  bool UploadMerged(const std::string& localJson, std::string* error);
  std::vector<AchievementState> ReadAchievements(std::string* error);
  void Fail(const std::string& what, const std::string& error);
  // Main side: a connection's results.
  void Connected(const Connection& c);
  void RetryIfDue();

  SyncedStore& store_;
  Config config_;
  Poster post_;
  StartOptions options_;
  bool started_ = false;

  // Main thread.
  bool initialized_ = false;
  bool signedIn_ = false;
  std::vector<AchievementState> achievements_;
  long uploads_ = 0;
  bool waitingForDatabase_ = false;
  std::int64_t retryAtMs_ = 0;

  // Worker thread.
  sqlite3* db_ = nullptr;
  std::string accountId_;
  bool dbFailed_ = false;
  bool toldBusy_ = false;
  bool uploadFailing_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool running_ = false;  // a job is running on the worker
  bool stopping_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread worker_;
};

}  // namespace platform
