// Damaged save files of a real player (best score 284, 1234 coins) against the game's own schema,
// on real files: whatever the main copy holds, the backup's progress survives the load and the
// first save after it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/local_settings.h"
#include "platform/safe_file.h"
#include "platform/synced_store.h"
#include "platform/temp_dir.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"

namespace player_data {
namespace {

namespace fs = std::filesystem;
namespace keys = player_data::keys;
using Json = nlohmann::json;

// The folder holds synced.json and its .bak copy. A test spoils one or both behind the store's
// back, then loads them through a new SyncedStore.
class SaveFaults : public platform::testing::TempDirTest {
 protected:
  std::string Synced() const { return Path("synced.json"); }
  // A player's folder as play leaves it: both copies hold the same progress.
  Json MakePlayer() {
    platform::SyncedStore store(SyncedSchema(), Synced());
    store.Load();
    store.Set("highScore", 284);
    store.Set("CoinWallet", 1234);
    store.Set("GoldSkin", 1);
    // This one Save has to leave a usable backup too, since most tests spoil the main copy
    // straight afterwards and expect the backup to supply the progress.
    store.Save();
    std::string text, error;
    EXPECT_EQ(platform::ReadWholeFile(Synced(), &text, &error), platform::ReadStatus::Ok) << error;
    return Json::parse(text);
  }
  // Overwrites the file directly instead of going through SyncedStore, so the backup beside it
  // stays as it was.
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Counts the files that were moved out of the way, over the whole life of the folder. A test
  // that loops over cases has to compare with an earlier count.
  int SetAside() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      n += e.path().filename().string().find(".bad-") != std::string::npos;
    return n;
  }
  // Loads the folder as the game does, saves once, and loads it again.
  void ExpectProgressKept(const std::string& what) {
    {
      platform::SyncedStore store(SyncedSchema(), Synced());
      store.Load();
      EXPECT_EQ(store.values().Currency("CoinWallet"), 1234) << what;
      EXPECT_EQ(store.values().GetInt("highScore"), 284) << what;
      store.Save();
    }
    // A second store sees only what is on disk. Loading again shows that the save after the
    // recovery wrote the recovered progress and not the damage.
    platform::SyncedStore again(SyncedSchema(), Synced());
    again.Load();
    EXPECT_EQ(again.values().Currency("CoinWallet"), 1234) << what << ": after the first save";
    EXPECT_EQ(again.values().GetInt("highScore"), 284) << what << ": after the first save";
    EXPECT_EQ(again.values().GetInt("GoldSkin"), 1) << what;
  }
};

TEST_F(SaveFaults, NumbersOutOfRangeAndSchemaBreaksAreDamageAndTheBackupIsUsed) {
  struct Case {
    const char* name;
    std::function<void(Json&)> spoil;
  };
  auto ledger = [](Json& doc) -> Json& {
    return doc["currency"]["CoinWallet"]["devices"].begin().value();
  };
  const Case cases[] = {
      {"a coin ledger adding 1e19",
       [&](Json& d) {
         ledger(d) = {1e19, 0};
       }},
      {"a coin ledger adding 1e300",
       [&](Json& d) {
         ledger(d) = {1e300, 0};
       }},
      {"a coin ledger subtracting 1e19",
       [&](Json& d) {
         ledger(d) = {1234, -1e19};
       }},
      {"a ledger of this device alone that spent more than it banked",
       [&](Json& d) {
         ledger(d) = {1145, -5000};
       }},
      {"the same, in the older form of a ledger entry",
       [&](Json& d) {
         ledger(d) = {{"add", 1145}, {"sub", -5000}};
       }},
      {"an empty device id", [](Json& d) { d["device"] = ""; }},
      {"a device id with spaces", [](Json& d) { d["device"] = "my phone"; }},
      {"a device id that is a number", [](Json& d) { d["device"] = 7; }},
      {"an empty ledger device",
       [&](Json& d) { d["currency"]["CoinWallet"]["devices"][""] = ledger(d); }},
      {"a negative best score", [](Json& d) { d["values"]["highScore"]["v"] = -284; }},
      {"a best score beyond 32 bits", [](Json& d) { d["values"]["highScore"]["v"] = 1e12; }},
      {"a best score with a fraction", [](Json& d) { d["values"]["highScore"]["v"] = 284.5; }},
      {"a flag that is 2",
       [](Json& d) {
         d["values"]["EasterEgg"] = {{"v", 2}, {"t", 5}};
       }},
      {"a duration beyond a float",
       [](Json& d) {
         d["values"]["rocketPowerupTime"] = {{"v", 1e39}, {"t", 5}};
       }},
      {"a negative duration",
       [](Json& d) {
         d["values"]["rocketPowerupTime"] = {{"v", -5}, {"t", 5}};
       }},
      {"a negative stamp", [](Json& d) { d["values"]["highScore"]["t"] = -1; }},
      {"a stamp beyond 63 bits",
       [](Json& d) { d["values"]["highScore"]["t"] = 18446744073709551615ull; }},
      {"a string for a number", [](Json& d) { d["values"]["highScore"]["v"] = "284"; }},
      // Within 32 bits, but beyond what play reaches: sums made of them would overflow.
      {"a career level past the last level",
       [](Json& d) {
         d["values"]["CareerLevel"] = {{"v", 2147483647}, {"t", 5}};
       }},
      {"a score quest claimed 2^31 - 1 times",
       [](Json& d) {
         d["values"]["ScoreQuestLevel"] = {{"v", 2147483647}, {"t", 5}};
       }},
      {"a rank rating past the top rank",
       [](Json& d) {
         d["values"]["EloLevel"] = {{"v", 2147483647}, {"t", 5}};
       }},
      {"a quest target of 0",
       [](Json& d) {
         d["values"]["BirdsToSlay"] = {{"v", 0}, {"t", 5}};
       }},
      {"an ownership flag of 7", [](Json& d) { d["values"]["GoldSkin"]["v"] = 7; }},
  };
  for (const Case& c : cases) {
    Json doc = MakePlayer();
    c.spoil(doc);
    Put(Synced(), doc.dump(1));
    const int before = SetAside();
    log_.clear();
    ExpectProgressKept(c.name);
    EXPECT_EQ(SetAside() - before, 1) << c.name << ": the damaged main copy is kept aside";
    EXPECT_TRUE(Logged("is damaged")) << c.name;
  }
}

// A duration between two steps of the upgrade ladder, or past its top, would have no price in the
// shop: it snaps down to the ladder, in the file and in the cloud's copy alike.
TEST_F(SaveFaults, ADurationOffTheUpgradeLadderSnapsToIt) {
  const struct {
    double stored, read;
  } cases[] = {{12.0, 10.0}, {13.5, 10.0}, {5.3, 5.0}, {7.75, 7.5}, {1.0, 5.0}, {8.5, 8.5}};
  for (const auto& c : cases) {
    Json doc = MakePlayer();
    doc["values"]["rocketPowerupTime"] = {{"v", c.stored}, {"t", 5}};
    Put(Synced(), doc.dump());
    platform::SyncedStore store(SyncedSchema(), Synced());
    store.Load();
    EXPECT_EQ(store.Get("rocketPowerupTime"), c.read) << c.stored;
    EXPECT_EQ(store.values().Currency("CoinWallet"), 1234) << c.stored;
    platform::VariableSet cloud(SyncedSchema(), "");
    ASSERT_TRUE(cloud.FromJson(doc.dump()));
    EXPECT_EQ(cloud.Get("rocketPowerupTime"), c.read) << c.stored;
  }
  EXPECT_EQ(SetAside(), 0) << "not damage: the rest of the copy holds";
}

// The settings' counters have the range play reaches: beyond it the file is damaged and its second
// copy stands in; adding to one at its top stays there instead of wrapping.
TEST_F(SaveFaults, SettingsCountersBeyondPlayAreDamageAndNeverWrap) {
  const std::string path = Path("settings.json");
  {
    platform::LocalSettings settings(path, SettingsRanges());
    settings.SetInt(keys::SlayedEnemies, 3);
    settings.SetInt(keys::RoundsPlayed, 4);
    ASSERT_TRUE(settings.Write());
  }
  std::string text, error;
  ASSERT_EQ(platform::ReadWholeFile(path, &text, &error), platform::ReadStatus::Ok);
  for (const char* spoiled : {"2147483647", "-1"}) {
    Json doc = Json::parse(text);
    doc["values"][keys::SlayedEnemies]["value"] = Json::parse(spoiled);
    Put(path, doc.dump());
    log_.clear();
    platform::LocalSettings settings(path, SettingsRanges());
    EXPECT_EQ(settings.GetInt(keys::SlayedEnemies), 3) << spoiled;
    EXPECT_EQ(settings.GetInt(keys::RoundsPlayed), 4) << spoiled;
    EXPECT_TRUE(Logged("is damaged")) << spoiled;
  }
  platform::LocalSettings settings(path, SettingsRanges());
  settings.SetInt(keys::SlayedEnemies, 2147483647);
  const int top = settings.GetInt(keys::SlayedEnemies);
  EXPECT_LT(top, 2147483647) << "held at the top of its range";
  settings.AddInt(keys::SlayedEnemies, 1);
  EXPECT_EQ(settings.GetInt(keys::SlayedEnemies), top);
  settings.AddInt(keys::PickedScore, 2147483647);
  settings.AddInt(keys::PickedScore, 2147483647);
  EXPECT_GT(settings.GetInt(keys::PickedScore), 0);
}

// The coin counter never shows a negative or overflowed total, whatever the ledger holds.
TEST_F(SaveFaults, TheBalanceIsNeverNegativeWhenBothCopiesHoldHugeAmounts) {
  Json doc = MakePlayer();
  doc["currency"]["CoinWallet"]["devices"].begin().value() = {1e19, 0};
  Put(Synced(), doc.dump());
  Put(Synced() + ".bak", doc.dump());
  platform::SyncedStore store(SyncedSchema(), Synced());
  store.Load();
  EXPECT_GE(store.values().Currency("CoinWallet"), 0);
  EXPECT_EQ(store.values().Currency("CoinWallet"), 0) << "neither copy is usable: a fresh start";
  EXPECT_EQ(SetAside(), 2);
}

TEST_F(SaveFaults, UnknownKeysAreDroppedAndLoggedOnce) {
  Json doc = MakePlayer();
  for (int i = 0; i < 1000; ++i) doc["values"]["junk" + std::to_string(i)] = {{"v", i}, {"t", 1}};
  // Not even shaped like a value, yet it counts as an unknown key and not as damage. With the 1000
  // entries above it makes the 1001 in the log.
  doc["values"]["junk-text"] = "not even a value";
  Put(Synced(), doc.dump(1));
  {
    platform::SyncedStore store(SyncedSchema(), Synced());
    store.Load();
    EXPECT_EQ(store.values().Currency("CoinWallet"), 1234);
    int lines = 0;
    // Each matching line adds 1, so this proves one summary line instead of one line per key.
    for (const auto& l : log_) lines += l.find("unknown keys") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Logged("dropped 1001 unknown keys")) << (log_.empty() ? "" : log_.front());
    store.Save();
  }
  EXPECT_EQ(SetAside(), 0) << "unknown keys are not damage";
  std::string text, error;
  ASSERT_EQ(platform::ReadWholeFile(Synced(), &text, &error), platform::ReadStatus::Ok);
  EXPECT_EQ(text.find("junk"), std::string::npos) << "dropped keys are not written again";
  // The bound is 16 * 1024 = 16384 bytes. A thousand junk entries of more than 20 bytes each would
  // exceed it.
  EXPECT_LT(text.size(), 16u << 10);
}

TEST_F(SaveFaults, AFileOverTheSizeLimitIsDamage) {
  Json doc = MakePlayer();
  for (int i = 0; i < 120000; ++i)
    doc["values"]["unknownKeyNumber" + std::to_string(i)] = {{"v", i}, {"t", 1}};
  const std::string text = doc.dump();
  ASSERT_GT(text.size(), platform::kMaxCopyBytes);
  Put(Synced(), text);
  ExpectProgressKept("a valid copy over the size limit");
  EXPECT_EQ(SetAside(), 1);
  EXPECT_TRUE(Logged("too large"));
}

// A ledger an older version wrote: one entry per device in the long form, pretty-printed, over a
// megabyte. It loads, the next save writes it compact, and that copy reads back whole.
TEST_F(SaveFaults, AnOldLedgerOfManyDevicesLoadsAndIsWrittenCompact) {
  Json doc = MakePlayer();
  Json& devices = doc["currency"]["CoinWallet"]["devices"];
  const std::string me = doc["device"].get<std::string>();
  devices[me] = {{"add", 1234}, {"sub", 0}};
  std::int64_t expected = 1234;
  for (int i = 0; i < 18000; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "%032x", 0x10000 + i);
    const int add = 10 + i % 50, sub = -(i % 7);
    devices[id] = {{"add", add}, {"sub", sub}};
    expected += add + sub;
  }
  const std::string old = doc.dump(1);
  ASSERT_GT(old.size(), platform::kMaxSaveFileBytes);
  Put(Synced(), old);
  std::map<std::string, platform::LedgerEntry> before;
  {
    platform::SyncedStore store(SyncedSchema(), Synced());
    store.Load();
    EXPECT_EQ(store.values().Currency("CoinWallet"), expected);
    EXPECT_EQ(store.values().GetInt("highScore"), 284);
    before = store.values().ledgers().at("CoinWallet");
    store.Save();
  }
  EXPECT_EQ(SetAside(), 0);
  std::string text, error;
  ASSERT_EQ(platform::ReadWholeFile(Synced(), &text, &error, platform::kMaxCopyBytes),
            platform::ReadStatus::Ok)
      << error;
  EXPECT_LT(text.size(), old.size() * 3 / 4);
  EXPECT_EQ(text.find('\n'), std::string::npos) << "written compact";
  platform::SyncedStore again(SyncedSchema(), Synced());
  again.Load();
  EXPECT_EQ(again.values().Currency("CoinWallet"), expected);
  const auto& after = again.values().ledgers().at("CoinWallet");
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [device, e] : before) {
    ASSERT_TRUE(after.count(device)) << device;
    EXPECT_EQ(after.at(device).additions, e.additions) << device;
    EXPECT_EQ(after.at(device).subtractions, e.subtractions) << device;
  }
}

// Two devices buy the same things before they meet: after the merge each thing is owned once and
// paid for once, the other payment comes back with one line in each device's log, and a device's
// wallet plus the price of what it owns is what the account banked.
TEST_F(SaveFaults, ThingsBoughtOnTwoDevicesArePaidForOnce) {
  platform::SyncedStore phone(SyncedSchema(), Path("phone.json"));
  platform::SyncedStore tablet(SyncedSchema(), Path("tablet.json"));
  phone.Load();
  tablet.Load();
  phone.Set("CoinWallet", 2000);
  tablet.MergeFromCloud(phone.values());
  ASSERT_EQ(tablet.values().Currency("CoinWallet"), 2000);
  struct Buy {
    const char* item;
    const char* flag;  // set to 1 by the purchase, or null for an upgrade step
    int price;
  };
  const Buy both[] = {{"GoldSkin", "GoldSkin", 500},
                      {"SpicyBlue", "SpicyBlue", 300},
                      {"rocketPowerupTime-5.5", nullptr, 100}};
  auto buy = [](platform::SyncedStore& s, const Buy& b) {
    s.Set("CoinWallet", double(s.values().Currency("CoinWallet") - b.price));
    s.RecordPurchase("CoinWallet", b.item, b.price);
    if (b.flag) s.Set(b.flag, 1);
    s.Save();
  };
  for (const Buy& b : both) {
    buy(phone, b);
    buy(tablet, b);
  }
  buy(tablet, {"MatteSkin", "MatteSkin", 250});  // bought on one device only: no refund
  log_.clear();
  platform::VariableSet cloud = phone.values();
  cloud.Merge(tablet.values());
  phone.MergeFromCloud(cloud);
  tablet.MergeFromCloud(cloud);
  const std::int64_t owned = 500 + 300 + 100 + 250;
  EXPECT_EQ(phone.values().Currency("CoinWallet"), 2000 - owned);
  EXPECT_EQ(tablet.values().Currency("CoinWallet"), 2000 - owned);
  int lines = 0;
  for (const auto& l : log_) lines += l.find("paid for on two devices") != std::string::npos;
  EXPECT_EQ(lines, 3 * 2) << "one line for each item in each device's log";
  // Merging the same copies again gives nothing more back and says nothing.
  log_.clear();
  phone.MergeFromCloud(tablet.values());
  tablet.MergeFromCloud(phone.values());
  EXPECT_EQ(phone.values().Currency("CoinWallet"), 2000 - owned);
  EXPECT_FALSE(Logged("paid for on two devices"));
  // The record survives the device's copy on disk.
  phone.Save();
  platform::SyncedStore reread(SyncedSchema(), Path("phone.json"));
  reread.Load();
  EXPECT_EQ(reread.values().Currency("CoinWallet"), 2000 - owned);
}

// Runs `body` in a child that is killed if it takes longer than a few seconds: a start that
// blocks fails the test instead of hanging it.
bool FinishesInTime(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    // A failed expectation in the child is recorded only in the child's memory, so the exit code
    // has to carry it to the parent. Leaving through _exit skips the fixture's TearDown, which
    // would otherwise delete the folder the parent still uses.
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by the alarm did not exit normally, so WIFEXITED is false and a blocked start
  // counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveFaults, ANamedPipeInPlaceOfASaveNeverBlocksTheStart) {
  MakePlayer();
  fs::remove(Synced());
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo(Synced().c_str(), 0600), 0);
  {
    platform::LocalSettings settings(Path("settings.json"));
    settings.SetInt("SoundSettings", 1);
    ASSERT_TRUE(settings.Write());
  }
  fs::remove(Path("settings.json"));
  // The settings file was written before it is replaced by a pipe, so the value 1 expected below
  // has to survive outside the main file.
  ASSERT_EQ(::mkfifo(Path("settings.json").c_str(), 0600), 0);
  EXPECT_TRUE(FinishesInTime([&] {
    ExpectProgressKept("a pipe as the main copy");
    platform::LocalSettings settings(Path("settings.json"));
    EXPECT_EQ(settings.GetInt("SoundSettings"), 1);
  }));
  // The child shares the folder with the test, so the result of its save can be checked here.
  EXPECT_TRUE(fs::is_regular_file(Synced())) << "the pipe was set aside and a real file saved";
}

}  // namespace
}  // namespace player_data
