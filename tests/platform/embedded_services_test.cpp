/*
 * Exercises game services kept in an SQLite database that several devices share, together with the
 * local JSON store a device saves to. A Device joins a store to its services and queues their
 * results, and its event list stays empty until Pump runs that queue. A change travels from the
 * store through Save to an upload that is merged into the cloud slot, where another Device picks
 * it up at its start. Later tests spoil or lock the database first, then check that local data
 * survives and that the services recover where they can.
 */
#include "platform/embedded_services.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/save_report.h"
#include "temp_dir.h"

namespace platform {
namespace {

// Built on first use and shared from then on, so the stores and the parsed cloud slots agree on
// names and merge policies. The tests lean on two of these: Ledger combines the changes made on
// both sides, and Highest keeps the larger value.
const Schema& TestSchema() {
  static const Schema schema({
      {"CoinWallet", VariableType::Currency, MergePolicy::Ledger, 0},
      {"highScore", VariableType::Int, MergePolicy::Highest, 0},
      {"EloLevel", VariableType::Int, MergePolicy::Latest, 0},
  });
  return schema;
}

// One device: its data folder's copy and the platform over a shared database. Results reach the
// "main thread" when the test pumps them.
struct Device {
  // The store is loaded before the services are built on it, so Start already finds the local copy
  // in memory. The callbacks capture this, so a Device must stay at the address where it was
  // constructed.
  Device(const std::string& dataDir, const std::string& database, int busyTimeoutMs = 3000)
      : store(TestSchema(), dataDir + "/synced.json") {
    store.Load();
    EmbeddedGameServices::Config config{database};
    config.busyTimeoutMs = busyTimeoutMs;
    services = std::make_unique<EmbeddedGameServices>(
        store, config, [this](std::function<void()> f) { posted.push_back(std::move(f)); });
    subs.push_back(services->OnInitializeComplete.Add([this] { events.push_back("initialized"); }));
    subs.push_back(services->OnSignedInChanged.Add(
        [this](bool in) { events.push_back(in ? "signed-in" : "signed-out"); }));
    subs.push_back(services->OnCloudLoadComplete.Add([this] { events.push_back("cloud-loaded"); }));
  }
  // Flush comes first so that finished work has posted its results. The queue is moved out before
  // it runs, because a callback may post again and would otherwise grow the vector being iterated.
  // Three rounds cover the chains these tests create; anything posted later waits for the next
  // Pump.
  void Pump() {
    for (int i = 0; i < 3; ++i) {  // a result may queue more work
      services->Flush();
      auto calls = std::move(posted);
      posted.clear();
      for (auto& c : calls) c();
    }
  }
  // Start and Pump in one step, for tests that do not care about the gap between them.
  void Start(StartOptions options = {}) {
    services->Start(options);
    Pump();
  }
  std::int64_t Coins() const { return store.values().Currency("CoinWallet"); }
  // Set is given a double, which holds whole numbers exactly up to 2^53, far above the amounts
  // used here.
  void SetCoins(std::int64_t v) { store.Set("CoinWallet", double(v)); }

  SyncedStore store;
  // Members are destroyed in reverse order, so the queue and the store, both declared before the
  // services, are still alive while the services shut down.
  std::vector<std::function<void()>> posted;
  std::unique_ptr<EmbeddedGameServices> services;
  std::vector<std::string> events;
  std::vector<Subscription> subs;
};

using EmbeddedServices = testing::TempDirTest;

TEST_F(EmbeddedServices, StartsSignsInAndLoadsInThatOrderOnTheMainThread) {
  Device d(Path("phone"), Path("services.db"));
  // Calls the services directly, not Device::Start, because that would pump at once and hide the
  // moment when nothing has been raised yet.
  d.services->Start({});
  EXPECT_TRUE(d.events.empty()) << "nothing is raised before the main thread runs the results";
  d.Pump();
  EXPECT_EQ(d.events, (std::vector<std::string>{"initialized", "signed-in", "cloud-loaded"}));
  EXPECT_TRUE(d.services->IsSignedIn());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(EmbeddedServices, TheSwitchesDecideWhatHappens) {
  struct Case {
    // Filled by position: cloud saving, sign-in, cloud load. The first case shows that
    // "cloud-loaded" is raised even when nobody is signed in.
    StartOptions options;
    std::vector<std::string> events;
    bool signedIn;
  };
  const Case cases[] = {
      {{true, false, true}, {"initialized", "cloud-loaded"}, false},
      {{true, true, false}, {"initialized", "signed-in"}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder and a database per case, so nothing uploaded by one case can be loaded by the next.
    Device d(Path("dev" + std::to_string(n)), Path("services" + std::to_string(n) + ".db"));
    ++n;
    d.Start(c.options);
    EXPECT_EQ(d.events, c.events);
    EXPECT_EQ(d.services->IsSignedIn(), c.signedIn);
  }
  // Cloud saving off: saves stay on the device.
  Device d(Path("off"), Path("off.db"));
  d.Start({false, true, true});
  d.SetCoins(10);
  d.store.Save();
  d.Pump();
  EXPECT_EQ(d.services->uploads(), 0);
  // A slot that was not written and an empty one count as the same result here.
  EXPECT_EQ(d.services->CloudSlot().value_or(""), "");
}

// The upload count goes 1 at the start, 2 after the new score, and stays 2 when Save finds nothing
// changed. The phone is gone before the tablet starts, so the score of 500 can reach it only
// through the database.
TEST_F(EmbeddedServices, SavesUploadOnlyWhatChangedAndCloudLoadMerges) {
  {
    Device phone(Path("phone"), Path("services.db"));
    phone.Start();
    EXPECT_EQ(phone.services->uploads(), 1) << "a new database gets the local copy at once";
    phone.store.Set("highScore", 500);
    phone.store.Save();
    phone.Pump();
    EXPECT_EQ(phone.services->uploads(), 2);
    phone.store.Save();  // nothing changed since
    phone.Pump();
    EXPECT_EQ(phone.services->uploads(), 2);
  }
  Device tablet(Path("tablet"), Path("services.db"));
  // Set before Start, so the load has two differing values to merge.
  tablet.store.Set("highScore", 300);
  tablet.Start();
  EXPECT_EQ(tablet.store.values().GetInt("highScore"), 500) << "the higher cloud value wins";
}

// Both devices start from 50; one goes to 150 and the other to 20. The slot must combine the
// changes, 50 + 100 - 30 = 120, where overwriting would leave 20 and keeping the larger value
// would leave 150.
TEST_F(EmbeddedServices, TwoDevicesInOneProcessShareCoins) {
  Device a(Path("a"), Path("services.db")), b(Path("b"), Path("services.db"));
  a.Start();
  a.SetCoins(50);
  a.store.Save();
  a.Pump();
  b.Start();
  ASSERT_EQ(b.Coins(), 50);
  a.SetCoins(a.Coins() + 100);
  b.SetCoins(b.Coins() - 30);
  // Each uploads without having seen the other's change: the slot merges, it does not overwrite.
  a.store.Save();
  a.Pump();
  b.store.Save();
  b.Pump();
  // Reopens the first device's folder, whose store last held 150, so 120 proves that the cloud
  // load corrected it.
  Device a2(Path("a"), Path("services.db"));
  a2.Start();
  EXPECT_EQ(a2.Coins(), 120);
}

// Two real processes, each a device with its own data folder, one account.
TEST_F(EmbeddedServices, TwoProcessesAreTwoDevicesOfOneAccount) {
  const char* tool = ORBELIA_DEVICE_TOOL;
  // Runs the tool through the shell and returns what it printed. Paths are wrapped in single
  // quotes so that spaces survive, while the command stays outside them so that "earn 50" arrives
  // as two arguments.
  auto run = [&](const std::string& device, const std::string& command) {
    std::string cmd;  // appended piece by piece: GCC 12 warns falsely on chains of operator+
    for (const std::string& part :
         {std::string("'"), std::string(tool), std::string("' '"), Path(device), std::string("' '"),
          Path("services.db"), std::string("' "), command})
      cmd += part;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[128] = {};
    // Reads until the tool closes its output or 127 bytes have arrived. If popen failed, the
    // length is 0 and the status -1, which WIFEXITED does not accept, so the check below fails.
    const size_t n = p ? std::fread(buf, 1, sizeof buf - 1, p) : 0;
    const int status = p ? pclose(p) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return std::string(buf, n);
  };
  // The balance moves 0 + 50 = 50, then + 100 = 150, then - 30 = 120, with the two devices taking
  // turns. The last two calls show that both ended on the same amount.
  EXPECT_EQ(run("phone", "earn 50"), "coins=50\n");
  EXPECT_EQ(run("tablet", "show"), "coins=50\n");
  EXPECT_EQ(run("phone", "earn 100"), "coins=150\n");
  EXPECT_EQ(run("tablet", "spend 30"), "coins=120\n");
  EXPECT_EQ(run("phone", "show"), "coins=120\n");
  EXPECT_EQ(run("tablet", "show"), "coins=120\n");
}

TEST_F(EmbeddedServices, AchievementsAndBestScoresLiveInTheDatabase) {
  {
    Device d(Path("phone"), Path("services.db"));
    d.Start();
    d.services->UnlockAchievement("ach_rank_3");
    d.services->SubmitScore("board", 700);
    // The lower score arrives last on purpose: the best must remain 700 and not become the latest.
    d.services->SubmitScore("board", 400);
    d.Pump();
    EXPECT_EQ(d.services->BestScore("board"), 700);
    ASSERT_EQ(d.services->Achievements().size(), 1u);
  }
  // The first Device has been destroyed by now, so what this one reports was not kept in the
  // earlier object's memory.
  Device again(Path("phone"), Path("services.db"));
  again.Start();
  const auto list = again.services->Achievements();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "ach_rank_3");
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_EQ(again.services->BestScore("board"), 700);
}

TEST_F(EmbeddedServices, NotSignedInSendsNothing) {
  Device d(Path("phone"), Path("services.db"));
  d.Start({true, false, false});
  d.services->UnlockAchievement("x");
  d.services->SubmitScore("board", 10);
  d.Pump();
  EXPECT_TRUE(d.services->Achievements().empty());
  // nullopt means that no score is recorded, which is different from a recorded score of 0.
  EXPECT_EQ(d.services->BestScore("board"), std::nullopt);
}

// An unusable path must not stop the game: the start still finishes, "cloud-loaded" is still
// raised for whoever waits on it, and the coins still reach the local file.
TEST_F(EmbeddedServices, ABadDatabaseLeavesThePlayerOnLocalData) {
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> spoil;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& db) { std::filesystem::create_directories(db); }},
      // Never opened: reading a pipe would wait for a writer for ever.
      {"a named pipe", [](const std::string& db) { ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string db = Path("bad" + std::to_string(n) + ".db");
    const std::string data = Path("dev" + std::to_string(n++));
    c.spoil(db);
    // Emptied per case, so a line logged for the folder cannot satisfy the check for the pipe.
    log_.clear();
    Device d(data, db);
    d.SetCoins(25);
    d.Start();
    EXPECT_FALSE(d.services->IsSignedIn()) << c.name;
    EXPECT_EQ(d.events, (std::vector<std::string>{"initialized", "cloud-loaded"})) << c.name;
    EXPECT_TRUE(Logged("game services")) << c.name;
    d.store.Save();
    d.Pump();
    EXPECT_EQ(d.Coins(), 25) << c.name;
    // A second store on the same file proves that the value is on disk and not only in the first
    // store's memory.
    SyncedStore reread(TestSchema(), data + "/synced.json");
    reread.Load();
    EXPECT_EQ(reread.values().Currency("CoinWallet"), 25)
        << c.name << ": saved locally all the same";
  }
}

// Adds a comparison result, 0 or 1, per line, so a line holding the text twice still counts once.
int LogLinesWith(const std::vector<std::string>& log, const std::string& part) {
  int n = 0;
  for (const auto& l : log) n += l.find(part) != std::string::npos;
  return n;
}

// Locked by another program at the start: one line, and a later save tries again (after the
// retry interval on the services' clock) and then signs in and uploads.
TEST_F(EmbeddedServices, ADatabaseLockedAtTheStartIsTriedAgainLater) {
  const std::string db = Path("services.db");
  {
    Device first(Path("first"), db);  // creates the tables
    first.Start();
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  // The transaction stays open on this connection, and so does its lock, until the ROLLBACK
  // further down.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::int64_t now = 1000;
  SyncedStore store(TestSchema(), Path("second") + "/synced.json");
  store.Load();
  std::vector<std::function<void()>> posted;
  EmbeddedGameServices::Config config{db};
  // Short, so that an attempt against the lock gives up quickly instead of slowing the test.
  config.busyTimeoutMs = 50;
  config.retryAfterMs = 30000;
  // The clock reads a local variable, so the test moves time forward by adding to it and does not
  // have to sleep.
  config.clock = [&now] { return now; };
  EmbeddedGameServices services(store, config,
                                [&](std::function<void()> f) { posted.push_back(std::move(f)); });
  auto pump = [&] {
    for (int i = 0; i < 3; ++i) {
      services.Flush();
      auto calls = std::move(posted);
      posted.clear();
      for (auto& c : calls) c();
    }
  };
  services.Start({});
  pump();
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_TRUE(services.WaitingForDatabase());
  store.Set("CoinWallet", 70);
  // The clock goes from 1000 to 4000, only 3000 ms after the failed start and well inside the
  // 30000 ms interval.
  for (int i = 0; i < 3; ++i) {  // saves within the retry interval ask nothing of the database
    now += 1000;
    store.Save();
    pump();
  }
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_EQ(LogLinesWith(log_, "game services"), 1) << "one line for the lock";

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // The clock now reads 34000, which is past 1000 + 30000, so this Save is allowed to try the
  // database again.
  now += 30000;
  store.Save();
  pump();
  EXPECT_TRUE(services.IsSignedIn());
  EXPECT_FALSE(services.WaitingForDatabase());
  VariableSet slot(TestSchema(), "");
  ASSERT_TRUE(slot.FromJson(services.CloudSlot().value_or("")))
      << "the local copy went up once signed in";
  EXPECT_EQ(slot.Currency("CoinWallet"), 70);
  // Still one line: neither the waiting saves nor the recovery logged another.
  EXPECT_EQ(LogLinesWith(log_, "game services"), 1);
}

// Returns -1 when the slot cannot be parsed, so a broken slot is not mistaken for an empty wallet.
std::int64_t SlotCoins(const std::string& slotJson) {
  VariableSet slot(TestSchema(), "");
  return slot.FromJson(slotJson) ? slot.Currency("CoinWallet") : -1;
}

// Looks at one folder level and matches on the file name alone, so text in the parent path does
// not count.
int FilesWith(const std::filesystem::path& dir, const std::string& part) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().find(part) != std::string::npos;
  return n;
}

// A damaged database is kept aside, a new one starts, and the device's copy goes up to it at once:
// sign-in, achievements and the cloud copy work again from this start on.
TEST_F(EmbeddedServices, ADamagedDatabaseIsSetAsideAndRebuiltWithTheLocalCopy) {
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> spoil;
  };
  auto junk = [](const std::string& db, size_t bytes) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string data(bytes, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    std::ofstream(db, std::ios::binary) << data;
  };
  // One page of a real database overwritten: the leaderboard's, so the cloud slot still reads.
  auto badPage = [this](const std::string& db) {
    {
      // Builds a database with the real tables and fifty boards, then closes it, so the raw write
      // below does not compete with an open connection.
      Device d(Path("maker"), db);
      d.Start();
      for (int i = 0; i < 50; ++i) d.services->SubmitScore("board" + std::to_string(i), 100 + i);
      d.Pump();
    }
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    int root = 0, pageSize = 0;
    sqlite3_exec(
        h, "SELECT rootpage FROM sqlite_master WHERE name = 'leaderboard'",
        [](void* r, int, char** v, char**) {
          *static_cast<int*>(r) = std::atoi(v[0]);
          return 0;
        },
        &root, nullptr);
    // The page size is read from the file because the byte offset of the damaged page depends on
    // it.
    sqlite3_exec(
        h, "PRAGMA page_size",
        [](void* r, int, char** v, char**) {
          *static_cast<int*>(r) = std::atoi(v[0]);
          return 0;
        },
        &pageSize, nullptr);
    sqlite3_close(h);
    // Page 1 holds the file header and the schema, so spoiling it would damage the whole database
    // and not a single table. The check also catches a query that found no row and left 0.
    ASSERT_GT(root, 1);
    // Opening for both reading and writing keeps the existing content; output alone would truncate
    // the file.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so with 4096-byte pages the root page 5 would begin at byte 4 *
    // 4096 = 16384.
    f.seekp(std::streamoff(root - 1) * pageSize);
    f << std::string(size_t(pageSize), '\x5a');
  };
  const Case cases[] = {
      {"random bytes", [&](const std::string& db) { junk(db, 8192); }},
      {"50 MB of junk", [&](const std::string& db) { junk(db, 50u << 20); }},
      {"one bad page", badPage},
  };
  int n = 0;
  for (const Case& c : cases) {
    // One folder per case, because the count of set-aside files below must not include those of
    // earlier cases.
    const std::string folder = Path("case" + std::to_string(n++));
    std::filesystem::create_directories(folder);
    const std::string db = folder + "/services.db";
    c.spoil(db);
    log_.clear();
    Device d(folder + "/phone", db);
    d.SetCoins(1234);
    // Saved before Start, so the local copy already exists when the damage is discovered.
    d.store.Save();
    d.Start();
    EXPECT_TRUE(d.services->IsSignedIn()) << c.name;
    EXPECT_EQ(FilesWith(folder, "services.db.bad-"), 1)
        << c.name << ": the damaged database is kept";
    EXPECT_EQ(LogLinesWith(log_, "damaged"), 1) << c.name;
    for (const auto& l : log_) EXPECT_EQ(l.find('\n'), std::string::npos) << c.name << ": " << l;
    EXPECT_EQ(SlotCoins(d.services->CloudSlot().value_or("")), 1234)
        << c.name << ": the local copy went up at once";
    // Goes through the rebuilt database, which shows that it accepts new writes and not just the
    // first upload.
    d.services->UnlockAchievement("ach_rank_1");
    d.Pump();
    EXPECT_EQ(d.services->Achievements().size(), 1u) << c.name;
  }
}

// The report reads the database as the game would: one it would set aside is not shown as merged,
// and the reason stays on one line.
TEST_F(EmbeddedServices, TheSaveReportNamesADamagedDatabase) {
  const std::string db = Path("services.db");
  {
    Device d(Path("phone"), db);
    d.Start();
    for (int i = 0; i < 50; ++i) d.services->SubmitScore("board" + std::to_string(i), i);
    d.Pump();
  }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  int root = 0;
  sqlite3_exec(
      h, "SELECT rootpage FROM sqlite_master WHERE name = 'leaderboard'",
      [](void* r, int, char** v, char**) {
        *static_cast<int*>(r) = std::atoi(v[0]);
        return 0;
      },
      &root, nullptr);
  sqlite3_close(h);
  {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // Relies on 4096-byte pages, SQLite's usual default, where the test above asks the database
    // for its page size.
    f.seekp(std::streamoff(root - 1) * 4096);
    f << std::string(4096, '\x5a');
  }
  const std::string report =
      SaveReport(TestSchema(), Path("phone/synced.json"), Path("phone/settings.json"), db);
  const auto at = report.find("\"cloud\": ");
  ASSERT_NE(at, std::string::npos) << report;
  // Cuts out the report from the "cloud" key to the end of that line, so the checks below cannot
  // match other parts of it.
  const std::string cloud = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(cloud.find("damaged database"), std::string::npos) << cloud;
  EXPECT_EQ(cloud.find("merged\""), std::string::npos) << cloud;
  // Searches for a backslash followed by n, the form a line break takes inside a JSON string. A
  // real line break would already have ended the extracted text.
  EXPECT_EQ(cloud.find("\\n"), std::string::npos) << "one line: " << cloud;
}

// An empty file is a valid empty database: the local copy goes up at the start, not only after
// the next change.
TEST_F(EmbeddedServices, AnEmptyDatabaseGetsTheLocalCopyAtOnce) {
  const std::string db = Path("services.db");
  // Opening for output creates the file, and closing it at once leaves it at zero bytes.
  std::ofstream(db).close();
  {
    // Stands for earlier play without any services: it leaves a saved file that nobody has
    // uploaded yet. The Device below changes nothing after loading it, so the upload has to come
    // from Start itself.
    SyncedStore before(TestSchema(), Path("phone") + "/synced.json");
    before.Load();
    before.Set("CoinWallet", 1234);
    before.Set("highScore", 284);
    before.Save();
  }
  Device d(Path("phone"), db);
  d.Start();
  EXPECT_TRUE(d.services->IsSignedIn());
  VariableSet slot(TestSchema(), "");
  ASSERT_TRUE(slot.FromJson(d.services->CloudSlot().value_or("")));
  EXPECT_EQ(slot.Currency("CoinWallet"), 1234);
  EXPECT_EQ(slot.GetInt("highScore"), 284);
}

TEST_F(EmbeddedServices, ADamagedCloudSlotIsKeptAndTheLocalCopyWins) {
  const std::string db = Path("services.db");
  {
    Device d(Path("a"), db);
    d.Start();
    d.SetCoins(40);
    d.store.Save();
    d.Pump();
  }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // The database stays valid and only the JSON inside the row is broken, so this is caught when
  // the slot is parsed and the database need not be replaced.
  ASSERT_EQ(sqlite3_exec(h, "UPDATE cloud_save SET data = '{broken'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  Device d(Path("a"), db);
  d.Start();
  EXPECT_EQ(d.Coins(), 40);
  // A new amount shows that the slot can be written again after the damage; 40 alone would only
  // prove that the local copy was kept.
  d.SetCoins(45);
  d.store.Save();
  d.Pump();
  VariableSet slot(TestSchema(), "");
  ASSERT_TRUE(slot.FromJson(d.services->CloudSlot().value_or("")));
  EXPECT_EQ(slot.Currency("CoinWallet"), 45);
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  int kept = 0;
  sqlite3_exec(
      h, "SELECT count(*) FROM damaged_cloud_save",
      [](void* k, int, char** v, char**) {
        *static_cast<int*>(k) = std::atoi(v[0]);
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(h);
  // One row: the broken text was put aside a single time, although a later save wrote to the slot
  // again.
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace platform
