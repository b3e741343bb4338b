#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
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
  static void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Get(const fs::path& p) {
    std::string text, error;
    ReadWholeFile(p.string(), &text, &error);
    return text;
  }
  int BadCopies() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().find(".bad-") != std::string::npos;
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
    EXPECT_EQ(file.Load([&](const std::string& t) { return ParseValue(t, &value); }), c.expected) << c.name;
    if (c.expected != SafeFile::Loaded::Fresh) {
      EXPECT_EQ(value, 42) << c.name;
    }
    EXPECT_EQ(BadCopies() - badBefore, c.keptAside) << c.name << ": every damaged copy read is kept";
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
    for (unsigned spin = std::uniform_int_distribution<unsigned>(0, 400000)(rng); spin > 0; --spin) sink = sink + 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    SafeFile file(path);
    long value = -1;
    const SafeFile::Loaded from = file.Load([&](const std::string& t) { return ParseValue(t, &value); });
    ASSERT_NE(from, SafeFile::Loaded::Fresh) << "round " << round;
    ASSERT_GT(value, lastSeen) << "round " << round << ": a finished save was lost";
    lastSeen = value;
  }
  EXPECT_EQ(BadCopies(), 0);
}

}  // namespace
}  // namespace platform
