#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("safe-file-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    engine::SetLogSink(previous_);
    fs::remove_all(dir_);
  }
  static void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Get(const fs::path& p) {
    std::string text, error;
    ReadWholeFile(p.string(), &text, &error);
    return text;
  }
  int BadCopies() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      n += e.path().filename().string().find(".bad-") != std::string::npos;
    return n;
  }
  // Our file format for these tests: "value=<n>\n".
  static bool ParseValue(const std::string& text, long* out) {
    if (text.rfind("value=", 0) != 0 || text.empty() || text.back() != '\n') return false;
    try {
      size_t used = 0;
      *out = std::stol(text.substr(6), &used);
      return used == text.size() - 7;
    } catch (...) {
      return false;
    }
  }

  fs::path dir_;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previous_;
};

TEST_F(SafeFileTest, WritesWholeFilesAndCreatesFolders) {
  const fs::path p = dir_ / "a" / "b" / "save.txt";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(p.string(), "hello", &error)) << error;
  EXPECT_EQ(Get(p), "hello");
  ASSERT_TRUE(WriteFileAtomically(p.string(), "hi", &error)) << error;
  EXPECT_EQ(Get(p), "hi");
  for (const auto& e : fs::directory_iterator(p.parent_path()))
    EXPECT_EQ(e.path().filename(), "save.txt") << "no temporary file is left behind";
}

TEST_F(SafeFileTest, ReportsAFolderThatCannotBeMade) {
  Put(dir_ / "plain", "x");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically((dir_ / "plain" / "save.txt").string(), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SafeFileTest, ADamagedCopyIsKeptAsideAndTheOtherCopyLoads) {
  SafeFile file((dir_ / "save.txt").string());
  ASSERT_TRUE(file.Save("value=41\n"));
  ASSERT_TRUE(file.Save("value=42\n"));
  struct Case {
    const char* name;
    bool damageMain, damageBackup;
    SafeFile::Loaded expected;
    int keptAside;  // the copies that were read and found damaged
  };
  const Case cases[] = {
      {"main damaged", true, false, SafeFile::Loaded::Backup, 1},
      {"backup damaged", false, true, SafeFile::Loaded::Main, 0},  // never needed, so never read
      {"both damaged", true, true, SafeFile::Loaded::Fresh, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(file.Save("value=42\n"));
    if (c.damageMain) Put(file.path(), "value=4");  // truncated
    if (c.damageBackup) Put(file.backupPath(), "\x01garbage");
    const int badBefore = BadCopies();
    log_.clear();
    long value = -1;
    EXPECT_EQ(file.Load([&](const std::string& t) { return ParseValue(t, &value); }), c.expected)
        << c.name;
    if (c.expected != SafeFile::Loaded::Fresh) {
      EXPECT_EQ(value, 42) << c.name;
    }
    EXPECT_EQ(BadCopies() - badBefore, c.keptAside)
        << c.name << ": every damaged copy read is kept";
    EXPECT_EQ(int(log_.size()), c.keptAside) << c.name;
  }
}

TEST_F(SafeFileTest, NoFileAtAllIsAFreshStartWithoutComplaint) {
  SafeFile file((dir_ / "never.txt").string());
  bool called = false;
  EXPECT_EQ(file.Load([&](const std::string&) { return called = true; }), SafeFile::Loaded::Fresh);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log_.empty());
}

// A process killed at any moment of a save leaves a file that loads, holding the value before or
// after that save, never less than what an earlier save made durable.
TEST_F(SafeFileTest, KillsDuringSavesNeverLoseOrCorruptTheFile) {
  const std::string path = (dir_ / "save.txt").string();
  std::mt19937 rng(1234);
  long lastSeen = 0;
  for (int round = 0; round < 300; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SafeFile file(path);
      long value = 0;
      file.Load([&](const std::string& t) { return ParseValue(t, &value); });
      bool told = false;
      for (;;) {
        ++value;
        file.Save("value=" + std::to_string(value) + "\n");
        if (!told) {
          (void)!::write(ready[1], "x", 1);
          told = true;
        }
      }
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the child has finished one save
    ::close(ready[0]);
    // Let it run into a later save for a varying while, then kill it wherever it is.
    volatile unsigned sink = 0;
    for (unsigned spin = std::uniform_int_distribution<unsigned>(0, 400000)(rng); spin > 0; --spin)
      sink = sink + 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    SafeFile file(path);
    long value = -1;
    const SafeFile::Loaded from =
        file.Load([&](const std::string& t) { return ParseValue(t, &value); });
    ASSERT_NE(from, SafeFile::Loaded::Fresh) << "round " << round;
    ASSERT_GT(value, lastSeen) << "round " << round << ": a finished save was lost";
    lastSeen = value;
  }
  EXPECT_EQ(BadCopies(), 0);
  // Each kill mid-write left a temporary file; the next start's clean-up leaves none.
  RemoveStaleTemporaryFiles(dir_.string());
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// A temporary file is left by every process killed mid-save; the start removes those of processes
// that are gone (and its own pid's, from a process before a restart), never a live writer's.
TEST_F(SafeFileTest, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string save = (dir_ / "synced.json").string();
  Put(save, "value=1\n");
  Put(save + ".tmp-" + std::to_string(dead), "half a save");
  Put(save + ".bak.tmp-" + std::to_string(dead), "half a save");
  Put(TemporaryName(save), "from a process with this pid before a restart");
  Put(save + ".tmp-" + std::to_string(::getppid()), "a live writer's");
  Put((dir_ / "notes.tmp-abc").string(), "not ours");
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir_.string()), 3);
  EXPECT_FALSE(fs::exists(save + ".tmp-" + std::to_string(dead)));
  EXPECT_FALSE(fs::exists(TemporaryName(save)));
  EXPECT_TRUE(fs::exists(save + ".tmp-" + std::to_string(::getppid())));
  EXPECT_TRUE(fs::exists(dir_ / "notes.tmp-abc"));
  EXPECT_EQ(Get(save), "value=1\n");
  EXPECT_EQ(RemoveStaleTemporaryFiles((dir_ / "missing").string()), 0);
}

// With the folder unusable every save fails: the log says so once, each failure is counted for
// the player's notice, and the log says when saving works again.
TEST_F(SafeFileTest, AFailingSaveIsLoggedOnceAndCounted) {
  Put(dir_ / "blocker", "a file where the folder should be");
  SafeFile file((dir_ / "blocker" / "synced.json").string());
  const long before = SaveFailuresSoFar().count;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(file.Save("value=1\n"));
  EXPECT_EQ(SaveFailuresSoFar().count - before, 5);
  EXPECT_EQ(SaveFailuresSoFar().path, file.path());
  EXPECT_NE(SaveFailuresSoFar().error.find("Not a directory"), std::string::npos)
      << SaveFailuresSoFar().error;
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("could not save"), std::string::npos) << log_[0];
  fs::remove(dir_ / "blocker");
  EXPECT_TRUE(file.Save("value=2\n"));
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("works again"), std::string::npos) << log_[1];
}

// A copy that cannot be put in place (a folder stands where it goes) fails only itself: the other
// copy is still saved, and no temporary file is left beside either.
TEST_F(SafeFileTest, ACopyThatCannotBeReplacedLeavesTheOtherSavedAndNoTemporaryFile) {
  const auto temporaries = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      n += e.path().filename().string().find(".tmp-") != std::string::npos;
    return n;
  };
  {
    SafeFile file((dir_ / "a.txt").string());
    fs::create_directories(dir_ / "a.txt.bak" / "inside");
    EXPECT_TRUE(file.Save("value=1\n"));
    EXPECT_EQ(Get(file.path()), "value=1\n");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not write the second copy"), std::string::npos) << log_[0];
    EXPECT_EQ(temporaries(), 0);
    fs::remove_all(dir_ / "a.txt.bak");
    EXPECT_TRUE(file.Save("value=1\n")) << "written again: the second copy did not hold it";
    EXPECT_EQ(Get(file.backupPath()), "value=1\n");
  }
  log_.clear();
  {
    SafeFile file((dir_ / "b.txt").string());
    fs::create_directories(dir_ / "b.txt" / "inside");
    const long before = SaveFailuresSoFar().count;
    EXPECT_FALSE(file.Save("value=2\n"));
    EXPECT_EQ(SaveFailuresSoFar().count - before, 1);
    EXPECT_FALSE(fs::exists(file.backupPath())) << "the second copy waits for the first";
    EXPECT_EQ(temporaries(), 0);
  }
}

// A save of what both copies already hold writes nothing (each write is a new file renamed into
// place, so an unchanged inode means it was left alone); any change to either copy since, or new
// contents, writes both again.
TEST_F(SafeFileTest, ASaveOfWhatBothCopiesHoldWritesNothing) {
  SafeFile file((dir_ / "save.txt").string());
  const auto inodes = [&] {
    struct stat main {
    }, backup{};
    ::stat(file.path().c_str(), &main);
    ::stat(file.backupPath().c_str(), &backup);
    return std::pair{main.st_ino, backup.st_ino};
  };
  struct Case {
    const char* name;
    std::function<void()> meddle;
    const char* save;
    bool writes;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, "value=42\n", false},
      {"new contents", [] {}, "value=43\n", true},
      {"the same again", [] {}, "value=43\n", false},
      {"main removed", [&] { fs::remove(file.path()); }, "value=43\n", true},
      {"backup damaged, same length", [&] { Put(file.backupPath(), "value=44\n"); }, "value=43\n",
       true},
      {"main damaged, same length", [&] { Put(file.path(), "\x01garbage"); }, "value=43\n", true},
      {"back to older contents", [] {}, "value=42\n", true},
  };
  ASSERT_TRUE(file.Save("value=42\n"));
  for (const Case& c : cases) {
    c.meddle();
    const auto before = inodes();
    EXPECT_TRUE(file.Save(c.save)) << c.name;
    const auto after = inodes();
    EXPECT_EQ(after.first != before.first, c.writes) << c.name << ": main copy";
    EXPECT_EQ(after.second != before.second, c.writes) << c.name << ": second copy";
    EXPECT_EQ(Get(file.path()), c.save) << c.name;
    EXPECT_EQ(Get(file.backupPath()), c.save) << c.name;
  }
}

TEST_F(SafeFileTest, OnlyRegularFilesOfASaneSizeAreRead) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string text, error;
  EXPECT_EQ(ReadWholeFile(pipe.string(), &text, &error), ReadStatus::Damaged);  // returns at once
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(ReadWholeFile((dir_ / "folder").string(), &text, &error), ReadStatus::Failed);
  Put(dir_ / "big", std::string(kMaxSaveFileBytes + 1, 'x'));
  EXPECT_EQ(ReadWholeFile((dir_ / "big").string(), &text, &error), ReadStatus::Damaged);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  Put(dir_ / "fits", std::string(kMaxSaveFileBytes, 'x'));
  EXPECT_EQ(ReadWholeFile((dir_ / "fits").string(), &text, &error), ReadStatus::Ok);
  EXPECT_EQ(text.size(), kMaxSaveFileBytes);
}

}  // namespace
}  // namespace platform
