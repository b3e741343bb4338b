/*
 * Keeps an account, a cloud save slot, achievements and scores in a local SQLite database, in the
 * role of an online game service. Calls queue jobs for one worker thread, the sole user of db_
 * until it is joined; results return through Post and change signedIn_ and achievements_ on the
 * poster's side. Start must come first: it loads the store, installs the uploader that runs at
 * saves, and queues the connection. A damaged database is moved aside and replaced, a locked one
 * is retried from later saves, and after other failures play goes on with local data.
 */
#include "platform/embedded_services.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <future>

#include "engine/log.h"
#include "platform/safe_file.h"

namespace platform {
namespace {

// Run at every open, so each statement must be harmless when its table exists. CHECK (id = 1)
// limits account and cloud_save to a single row, and the primary keys of achievements and
// leaderboard are what the upserts below conflict on.
constexpr const char* kSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS account (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  player_id TEXT NOT NULL,
  name TEXT NOT NULL,
  created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cloud_save (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  data TEXT NOT NULL,
  updated_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS damaged_cloud_save (
  kept_ms INTEGER NOT NULL,
  data TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS achievements (
  id TEXT PRIMARY KEY,
  unlocked INTEGER NOT NULL DEFAULT 0,
  unlocked_ms INTEGER
);
CREATE TABLE IF NOT EXISTS leaderboard (
  board TEXT NOT NULL,
  player_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  submitted_ms INTEGER NOT NULL,
  PRIMARY KEY (board, player_id)
);
)sql";

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare is not reported here: Step returns its code, so callers check one place. The
  // statement must be destroyed before db is closed, because sqlite3_close refuses while
  // statements remain.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  // Parameters count from 1, whereas the columns in Text and Int count from 0. SQLITE_TRANSIENT
  // makes SQLite copy the text, which is needed because callers pass temporaries that are gone
  // before Step runs.
  Statement& Bind(int i, const std::string& s) {
    sqlite3_bind_text(stmt_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return ok() ? sqlite3_step(stmt_) : rc_; }
  // Copies the text, since SQLite's pointer is valid only until the next step or finalise. NULL
  // reads as an empty string.
  std::string Text(int col) const {
    const auto* p = sqlite3_column_text(stmt_, col);
    return p ? reinterpret_cast<const char*>(p) : "";
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// SQLite's integrity reports run over several lines; the log takes one line per event.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool Damage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}
bool Locked(int code) {
  code &= 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// error may be null, as the rollbacks pass it, when an earlier message should stand. SQLite
// allocates msg, so it is released with sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

}  // namespace

EmbeddedGameServices::EmbeddedGameServices(SyncedStore& store, Config config, Poster toMainThread)
    : store_(store), config_(std::move(config)), post_(std::move(toMainThread)) {
  // Started in the body, once the members are initialised. The database itself is not opened until
  // Start queues the connection.
  worker_ = std::thread([this] { WorkerLoop(); });
}

EmbeddedGameServices::~EmbeddedGameServices() {
  // The uploader captures this, so it is removed before anything is torn down, and no save can
  // queue further work.
  store_.SetUploader({});
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker empties the queue before it returns, so uploads and scores already requested still
  // reach the database. Only after the join may this thread close db_.
  worker_.join();
  *alive_ = false;
  if (db_) sqlite3_close(db_);
}

void EmbeddedGameServices::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void EmbeddedGameServices::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Testing the queue rather than stopping_ is what lets the remaining jobs finish during
      // shutdown.
      if (jobs_.empty()) return;  // stopping, and everything queued has run
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop, so Flush cannot find the queue empty while a job is in
      // hand but not yet marked as running.
      running_ = true;
    }
    // Runs without the lock, so other threads can queue work during a slow database call.
    job();
    std::lock_guard lock(mutex_);
    running_ = false;
  }
}

// The call may be run after this object is gone. The wrapper holds only a weak pointer to the flag
// and drops the call once the flag is false or destroyed.
void EmbeddedGameServices::Post(std::function<void()> call) {
  std::weak_ptr<bool> alive = alive_;
  post_([alive, call = std::move(call)] {
    if (auto a = alive.lock(); a && *a) call();
  });
}

void EmbeddedGameServices::Flush() {
  {
    // Nothing queued and nothing running: every request so far has run (the frame loop flushes
    // every frame, mostly with nothing to wait for).
    std::lock_guard lock(mutex_);
    if (jobs_.empty() && !running_) return;
  }
  // Jobs run in order, so when this marker runs everything queued before it has finished. Results
  // have then been handed to the poster, though not necessarily run. Calling this from a job would
  // make the worker wait for itself.
  std::promise<void> done;
  auto future = done.get_future();
  Enqueue([&done] { done.set_value(); });
  future.wait();
}

// Leaves db_ null, which the later jobs test before touching the database.
void EmbeddedGameServices::Fail(const std::string& what, const std::string& error) {
  dbFailed_ = true;
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  engine::Log("game services: " + what + " (" + OneLine(error) + "); playing on local data");
}

EmbeddedGameServices::Opened EmbeddedGameServices::OpenDatabase(std::string* error) {
  namespace fs = std::filesystem;
  // A second attempt within Connect, or a later retry, may find a handle still open from the
  // attempt before.
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::error_code ec;
  const fs::path path(config_.databasePath);
  // Only a regular file is opened: a pipe or a device in its place would block the start.
  const fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    *error = fs::is_directory(status) ? "it is a folder" : "not a regular file";
    return Opened::Failed;
  }
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (sqlite3_open_v2(config_.databasePath.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = db_ ? sqlite3_errmsg(db_) : "cannot open";
    return Opened::Failed;
  }
  // Statements wait up to this long for another program's lock before they return SQLITE_BUSY,
  // which failed() below turns into Busy.
  sqlite3_busy_timeout(db_, config_.busyTimeoutMs);
  // Takes the message as an argument but reads the code from db_, so it must be called before
  // another statement replaces that code.
  auto failed = [&](std::string why) {
    *error = OneLine(std::move(why));
    const int code = sqlite3_errcode(db_);
    return Damage(code) ? Opened::Damaged : Locked(code) ? Opened::Busy : Opened::Failed;
  };
  // A damaged file opens fine and fails at its first read; quick_check finds it at once.
  {
    Statement check(db_, "PRAGMA quick_check");
    if (check.Step() != SQLITE_ROW) return failed(check.Error());
    if (check.Text(0) != "ok") {
      *error = OneLine(check.Text(0));
      return Opened::Damaged;
    }
  }  // finished here: an open statement would hold a read transaction
  std::string why;
  // With write-ahead logging, FULL syncs the log at each commit, so a committed save survives a
  // power cut.
  if (!Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", &why) ||
      !Exec(db_, kSchemaSql, &why))
    return failed(why);
  return Opened::Ok;
}

bool EmbeddedGameServices::SetDatabaseAside(const std::string& why) {
  // Closed first, so that this connection no longer holds the files about to be renamed.
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  const std::string& db = config_.databasePath;
  // An empty result is treated as a failed move. The damaged file then stays where it is and the
  // database is given up.
  const std::string aside = SetAside(db);
  if (aside.empty()) {
    Fail(db + " is damaged and cannot be moved aside", why);
    return false;
  }
  // Its journals belong to it: a new database must never replay them.
  for (const char* journal : {"-wal", "-journal"})
    ::rename((db + journal).c_str(), (aside + journal).c_str());
  // The -shm file is only an index of the -wal file that SQLite can rebuild, so it is removed
  // rather than kept.
  std::remove((db + "-shm").c_str());
  engine::Log("game services: " + db + " is damaged (" + OneLine(why) + "); kept as " + aside +
              ", starting a new one with the local copy");
  return true;
}

// Runs on the worker and collects everything in a Connection, which Connected applies after it is
// posted back. A default Connection means not signed in, with nothing loaded.
EmbeddedGameServices::Connection EmbeddedGameServices::Connect() {
  Connection c;
  std::string error;
  Opened opened = OpenDatabase(&error);
  if (opened == Opened::Damaged) {
    if (!SetDatabaseAside(error)) return c;
    // Tried once more on a fresh file. A second Damaged result counts as a failure, so there is no
    // loop.
    opened = OpenDatabase(&error);
  }
  // Separates a passing lock from a lasting failure. Busy closes the handle and sets c.busy so
  // that a later save tries again; other results go to Fail.
  auto notNow = [&](Opened why, const std::string& what) {
    if (why != Opened::Busy) return Fail(what, error);
    if (db_) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
    c.busy = true;
    // Logged only the first time, since each retry may find the lock still there.
    if (!toldBusy_)
      engine::Log("game services: " + config_.databasePath + " is locked by another program (" +
                  OneLine(error) + "); trying again later");
    toldBusy_ = true;
  };
  if (opened != Opened::Ok) {
    notNow(opened, "cannot open " + config_.databasePath);
    return c;
  }
  // The database stays open here, but signedIn_ stays false, so uploads, unlocks and scores are
  // not queued.
  if (!options_.autoSignIn) return c;
  if (!SignInLocalAccount(&error)) {
    notNow(Locked(sqlite3_errcode(db_)) ? Opened::Busy : Opened::Failed, "sign-in failed");
    return c;
  }
  c.signedIn = true;
  c.achievements = ReadAchievements(&error);
  if (options_.autoCloudLoad) {
    c.haveSlot = ReadSlot(&c.slot, &error);
    if (!c.haveSlot) engine::Log("game services: cloud load failed (" + OneLine(error) + ")");
  }
  return c;
}

bool EmbeddedGameServices::SignInLocalAccount(std::string* error) {
  // IMMEDIATE takes the write lock at the start, so two programs creating the account at once
  // cannot each end up with a different id.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  {
    // If row 1 exists the insert is ignored and the new id discarded. Reading the row back gives
    // the stored id in both cases.
    Statement insert(
        db_, "INSERT OR IGNORE INTO account (id, player_id, name, created_ms) VALUES (1, ?, ?, ?)");
    insert.Bind(1, NewDeviceId()).Bind(2, config_.playerName).Bind(3, WallClockMillis());
    if (insert.Step() != SQLITE_DONE) {
      *error = insert.Error();
      Exec(db_, "ROLLBACK", nullptr);
      return false;
    }
    Statement read(db_, "SELECT player_id FROM account WHERE id = 1");
    if (read.Step() != SQLITE_ROW) {
      *error = read.Error();
      Exec(db_, "ROLLBACK", nullptr);
      return false;
    }
    // SubmitScore and BestScore use this as the player's key. The block ends here so that both
    // statements are finalised before COMMIT.
    accountId_ = read.Text(0);
  }
  return Exec(db_, "COMMIT", error);
}

bool EmbeddedGameServices::ReadSlot(std::string* data, std::string* error) {
  Statement read(db_, "SELECT data FROM cloud_save WHERE id = 1");
  const int rc = read.Step();
  if (rc == SQLITE_ROW) {
    *data = read.Text(0);
    return true;
  }
  // No row is a success with empty data, which Connected takes as a sign to upload the local copy.
  if (rc == SQLITE_DONE) {
    data->clear();
    return true;
  }
  *error = read.Error();
  return false;
}

// Merges the device's copy into the slot inside one write transaction, so an upload never wipes
// what another device uploaded since this one last loaded.
bool EmbeddedGameServices::UploadMerged(const std::string& localJson, std::string* error) {
  // Parsed before the transaction begins, so bad local data never takes the write lock or touches
  // the slot.
  VariableSet uploaded(store_.values().schema(), "");
  if (!uploaded.FromJson(localJson)) {
    *error = "the local copy does not parse";
    return false;
  }
  // Taking the write lock before reading keeps other programs from changing the slot between the
  // read and the write below.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  std::string slot;
  if (!ReadSlot(&slot, error)) {
    Exec(db_, "ROLLBACK", nullptr);
    return false;
  }
  VariableSet merged(store_.values().schema(), uploaded.deviceId());
  if (!slot.empty() && !merged.FromJson(slot)) {
    // The old text is inserted in the same transaction as its replacement, so a rollback undoes
    // both.
    Statement keep(db_, "INSERT INTO damaged_cloud_save (kept_ms, data) VALUES (?, ?)");
    keep.Bind(1, WallClockMillis()).Bind(2, slot);
    keep.Step();
    engine::Log(
        "game services: the cloud save slot was damaged; kept aside in the database and replaced");
    // The failed parse may have left values behind, so merging starts again from an empty set.
    merged = VariableSet(store_.values().schema(), uploaded.deviceId());
  }
  merged.Merge(uploaded);
  Statement write(
      db_,
      "INSERT INTO cloud_save (id, data, updated_ms) VALUES (1, ?, ?) "
      "ON CONFLICT (id) DO UPDATE SET data = excluded.data, updated_ms = excluded.updated_ms");
  write.Bind(1, merged.ToJson()).Bind(2, WallClockMillis());
  if (write.Step() != SQLITE_DONE) {
    *error = write.Error();
    Exec(db_, "ROLLBACK", nullptr);
    return false;
  }
  return Exec(db_, "COMMIT", error);
}

std::vector<AchievementState> EmbeddedGameServices::ReadAchievements(std::string* error) {
  std::vector<AchievementState> out;
  Statement read(db_, "SELECT id, unlocked FROM achievements ORDER BY id");
  int rc;
  while ((rc = read.Step()) == SQLITE_ROW) out.push_back({read.Text(0), read.Int(1) != 0});
  // Rows read before an error are still returned.
  if (rc != SQLITE_DONE && error) *error = read.Error();
  return out;
}

void EmbeddedGameServices::Start(const StartOptions& options) {
  if (started_) return;
  started_ = true;
  options_ = options;
  // Loaded before the connection is queued, so the cloud copy has local values to merge into.
  if (!store_.loaded()) store_.Load();
  // Returning true means the upload was queued, not that it succeeded. While signed out, each call
  // is a chance to retry a locked database.
  store_.SetUploader([this](const VariableSet& local) {
    if (!signedIn_) {
      RetryIfDue();
      return false;
    }
    if (!options_.cloudSaving) return false;
    // Serialised here so that the worker gets its own snapshot and never reads the store's live
    // values.
    std::string json = local.ToJson();
    Enqueue([this, json = std::move(json)] {
      if (!db_) return;
      std::string error;
      if (UploadMerged(json, &error)) {
        uploadFailing_ = false;
        Post([this] { ++uploads_; });
      } else {
        // Said once, not at every save, until an upload goes through again.
        if (!uploadFailing_)
          engine::Log("game services: upload failed (" + OneLine(error) +
                      "); trying again at each save");
        uploadFailing_ = true;
        Post([this] { store_.MarkChanged(); });  // try again at the next save
      }
    });
    return true;
  });

  Enqueue([this] {
    Connection c = Connect();
    Post([this, c = std::move(c)] {
      // Raised whether or not the database opened, so listeners are not left waiting. Connected
      // comes before OnCloudLoadComplete, so its handlers see the merged values. A retry goes
      // through Connected alone and raises neither event again.
      initialized_ = true;
      OnInitializeComplete.Raise();
      Connected(c);
      if (options_.autoCloudLoad) OnCloudLoadComplete.Raise();
    });
  });
}

void EmbeddedGameServices::Connected(const Connection& c) {
  if (c.busy) {
    waitingForDatabase_ = true;
    // With the clock at 10000 and retryAfterMs at 30000, saves before 40000 do not try to connect.
    retryAtMs_ = config_.clock() + config_.retryAfterMs;
    store_.MarkChanged();  // so that the next save asks again, and then uploads
  }
  if (c.signedIn) {
    signedIn_ = true;
    achievements_ = c.achievements;
    OnSignedInChanged.Raise(true);
  }
  // haveSlot is false when the read failed. An empty slot is a different case and leads to an
  // upload.
  if (!options_.autoCloudLoad || !c.haveSlot) return;
  if (c.slot.empty()) {
    store_
        .MarkChanged();  // a new or empty database gets the local copy now, not at the next change
  } else {
    VariableSet cloud(store_.values().schema(), "");
    if (cloud.FromJson(c.slot)) {
      store_.MergeFromCloud(cloud);
    } else {
      engine::Log("game services: the cloud save slot is damaged; keeping the local copy");
      store_.MarkChanged();
    }
  }
  // What the cloud lacks goes up now rather than at the next change.
  if (signedIn_ && store_.changedSinceUpload()) store_.Save();
}

void EmbeddedGameServices::RetryIfDue() {
  if (!waitingForDatabase_ || config_.clock() < retryAtMs_) return;
  // Cleared before queuing, so saves made while the attempt runs do not queue another. If the
  // database is still locked, Connected sets it again with a new time.
  waitingForDatabase_ = false;
  Enqueue([this] {
    Connection c = Connect();
    Post([this, c = std::move(c)] { Connected(c); });
  });
}

void EmbeddedGameServices::UnlockAchievement(const std::string& platformId) {
  if (!signedIn_) return;
  Enqueue([this, platformId] {
    if (!db_) return;
    // coalesce keeps the first unlock time: a stored 1000 stays 1000 when the call repeats at
    // 2000, and only a NULL takes the new time.
    Statement up(db_,
                 "INSERT INTO achievements (id, unlocked, unlocked_ms) VALUES (?, 1, ?) "
                 "ON CONFLICT (id) DO UPDATE SET unlocked = 1, "
                 "unlocked_ms = coalesce(achievements.unlocked_ms, excluded.unlocked_ms)");
    up.Bind(1, platformId).Bind(2, WallClockMillis());
    if (up.Step() != SQLITE_DONE) {
      engine::Log("game services: unlock failed (" + up.Error() + ")");
      return;
    }
    // The list in memory changes only after the row is written, so a failed unlock is not shown as
    // done.
    Post([this, platformId] {
      for (auto& a : achievements_)
        if (a.id == platformId) {
          a.unlocked = true;
          return;
        }
      achievements_.push_back({platformId, true});
    });
  });
}

void EmbeddedGameServices::SubmitScore(const std::string& leaderboardPlatformId,
                                       std::int64_t score) {
  if (!signedIn_) return;
  Enqueue([this, leaderboardPlatformId, score] {
    if (!db_) return;
    // Only the best score is kept: with 900 stored, submitting 700 leaves 900. submitted_ms still
    // moves to the latest submission.
    Statement up(
        db_,
        "INSERT INTO leaderboard (board, player_id, score, submitted_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (board, player_id) DO UPDATE SET score = max(leaderboard.score, "
        "excluded.score), "
        "submitted_ms = excluded.submitted_ms");
    up.Bind(1, leaderboardPlatformId).Bind(2, accountId_).Bind(3, score).Bind(4, WallClockMillis());
    if (up.Step() != SQLITE_DONE)
      engine::Log("game services: score not submitted (" + up.Error() + ")");
  });
}

std::optional<std::int64_t> EmbeddedGameServices::BestScore(
    const std::string& leaderboardPlatformId) {
  std::promise<std::optional<std::int64_t>> result;
  auto future = result.get_future();
  // Capturing by reference works because the caller blocks in get() until the job has set the
  // result. Scores submitted earlier are ahead in the queue and so are counted. Like Flush, this
  // must not be called from a job.
  Enqueue([&] {
    if (!db_) return result.set_value(std::nullopt);
    Statement read(db_, "SELECT score FROM leaderboard WHERE board = ? AND player_id = ?");
    read.Bind(1, leaderboardPlatformId).Bind(2, accountId_);
    if (read.Step() == SQLITE_ROW) return result.set_value(read.Int(0));
    result.set_value(std::nullopt);
  });
  return future.get();
}

std::optional<std::string> EmbeddedGameServices::CloudSlot() {
  std::promise<std::optional<std::string>> result;
  auto future = result.get_future();
  Enqueue([&] {
    std::string data, error;
    // An empty string means the slot holds nothing yet, while nullopt means there is no database
    // or the read failed.
    if (db_ && ReadSlot(&data, &error)) return result.set_value(data);
    result.set_value(std::nullopt);
  });
  return future.get();
}

}  // namespace platform
