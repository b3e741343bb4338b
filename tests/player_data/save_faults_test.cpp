// Damaged save files of a real player (best score 284, 1234 coins) against the game's own schema,
// on real files: whatever the main copy holds, the backup's progress survives the load and the
// first save after it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/local_settings.h"
#include "platform/safe_file.h"
#include "platform/synced_store.h"
#include "platform/temp_dir.h"
#include "player_data/synced_variables.h"

namespace player_data {
namespace {

namespace fs = std::filesystem;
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
  // MakePlayer changes coins from a single device, so the first ledger entry is the one that holds
  // them. The explicit Json& return type matters: without it the lambda would return a copy and
  // the damage would never reach the document.
  auto ledger = [](Json& doc) -> Json& {
    return doc["currency"]["CoinWallet"]["devices"].begin().value();
  };
  const Case cases[] = {
      {"a coin ledger adding 1e19", [&](Json& d) { ledger(d)["add"] = 1e19; }},
      {"a coin ledger adding 1e300", [&](Json& d) { ledger(d)["add"] = 1e300; }},
      {"a coin ledger subtracting 1e19", [&](Json& d) { ledger(d)["sub"] = -1e19; }},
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
         // MakePlayer does not set this flag, so the entry is added whole. Its stamp is valid,
         // which leaves the value 2 as the only thing wrong.
         d["values"]["EasterEgg"] = {{"v", 2}, {"t", 5}};
       }},
      {"a duration beyond a float",
       [](Json& d) {
         // The largest float is about 3.4e38, so 1e39 is a valid double that the variable's type
         // cannot hold.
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
  };
  for (const Case& c : cases) {
    // The folder is not emptied between cases. MakePlayer loads what the last case left and stores
    // the same progress again, so every case starts with two good copies.
    Json doc = MakePlayer();
    c.spoil(doc);
    Put(Synced(), doc.dump(1));
    const int before = SetAside();
    // Without this, the "is damaged" line of an earlier case would satisfy the check below.
    log_.clear();
    ExpectProgressKept(c.name);
    EXPECT_EQ(SetAside() - before, 1) << c.name << ": the damaged main copy is kept aside";
    EXPECT_TRUE(Logged("is damaged")) << c.name;
  }
}

// The coin counter never shows a negative or overflowed total, whatever the ledger holds.
TEST_F(SaveFaults, TheBalanceIsNeverNegativeWhenBothCopiesHoldHugeAmounts) {
  Json doc = MakePlayer();
  doc["currency"]["CoinWallet"]["devices"].begin().value()["add"] = 1e19;
  Put(Synced(), doc.dump());
  // The backup gets the same damage, so there is nothing to fall back on. Both files are set
  // aside, which is the 2 expected at the end.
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
  for (int i = 0; i < 40000; ++i)
    doc["values"]["unknownKeyNumber" + std::to_string(i)] = {{"v", i}, {"t", 1}};
  const std::string text = doc.dump();
  // Unknown keys alone are dropped without calling the file damaged, so the text must really pass
  // the limit for size to be the cause.
  ASSERT_GT(text.size(), platform::kMaxSaveFileBytes);
  Put(Synced(), text);
  ExpectProgressKept("a valid copy over the size limit");
  EXPECT_EQ(SetAside(), 1);
  EXPECT_TRUE(Logged("too large"));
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
