// The log file in the data folder: what it holds, and the last three runs kept.
#include "app/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running side by side out of each other's folders.
    dir_ = fs::path(::testing::TempDir()) /
           ("orbelia-log-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The sink in place is kept for TearDown. Each line is copied into a string, since a view need
    // not outlive the call.
    previous_ = engine::SetLogSink([this](std::string_view line) { seen_.emplace_back(line); });
  }
  void TearDown() override {
    // The test's sink captures this, so it must be gone before the fixture is destroyed.
    engine::SetLogSink(previous_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::vector<std::string> seen_;
  std::function<void(std::string_view)> previous_;
};

TEST_F(LogFileTest, EveryLineGoesToTheFileAfterItsHeadAndStillWhereItWentBefore) {
  {
    // The inner block ends the log's life, which closes the file before it is read back below.
    LogFile log;
    std::string why;
    ASSERT_TRUE(log.Open(dir_.string(), "orbelia 9.9, started now\ncommand line: --x", &why))
        << why;
    // Logged before the head is finished, yet expected below the options line: early lines are
    // held back until FinishHead.
    engine::Log("settings: a line");
    log.FinishHead("options: music 70");
    engine::Log("orbelia: a second line");
  }
  engine::Log("after the file closed");
  EXPECT_EQ(Read(dir_ / "orbelia.log"),
            "orbelia 9.9, started now\ncommand line: --x\noptions: music 70\n"
            "orbelia: settings: a line\norbelia: a second line\n");
  EXPECT_EQ(seen_, (std::vector<std::string>{"settings: a line", "orbelia: a second line",
                                             "after the file closed"}));
}

TEST_F(LogFileTest, ADetailGoesToTheFileAloneAndNowhereOnceTheFileIsClosed) {
  // With no file open a detail is dropped: it turns up neither in the file opened next nor in
  // seen_.
  engine::LogDetail("before any file");
  {
    LogFile log;
    std::string why;
    ASSERT_TRUE(log.Open(dir_.string(), "head", &why)) << why;
    log.FinishHead("options");
    engine::LogDetail("audio driver: ALSA lib pcm.c: Unknown PCM default");
    engine::Log("audio unavailable; running silent");
  }
  engine::LogDetail("after the file closed");
  EXPECT_EQ(Read(dir_ / "orbelia.log"),
            "head\noptions\norbelia: audio driver: ALSA lib pcm.c: Unknown PCM default\n"
            "orbelia: audio unavailable; running silent\n");
  EXPECT_EQ(seen_, (std::vector<std::string>{"audio unavailable; running silent"}))
      << "the console sees only the program's own line";
}

TEST_F(LogFileTest, TheLastThreeRunsAreKept) {
  for (int run = 1; run <= 4; ++run) {
    LogFile log;
    // Each pass destroys its log before the next opens, and each Open moves the older files up one
    // number. By run 4, run 3 is in orbelia.1.log, run 2 in orbelia.2.log and run 1 is gone.
    // FinishHead is not called, so a file holds just its head.
    ASSERT_TRUE(log.Open(dir_.string(), "run " + std::to_string(run), nullptr));
  }
  EXPECT_EQ(Read(dir_ / "orbelia.log"), "run 4\n");
  EXPECT_EQ(Read(dir_ / "orbelia.1.log"), "run 3\n");
  EXPECT_EQ(Read(dir_ / "orbelia.2.log"), "run 2\n");
  EXPECT_FALSE(fs::exists(dir_ / "orbelia.3.log"));
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  // Counting every regular file also catches a leftover under some unexpected name.
  EXPECT_EQ(files, LogFile::kKeptRuns);
}

TEST_F(LogFileTest, AFolderThatCannotBeWrittenGivesOneLineAndLoggingGoesOn) {
  LogFile log;
  std::string why;
  // Neither "no" nor "such" exists, and Open is expected to fail rather than create the whole
  // path.
  EXPECT_FALSE(log.Open((dir_ / "no" / "such").string(), "head", &why));
  EXPECT_NE(why.find("orbelia.log"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  // A failed Open must leave the earlier sink working, with the line reaching it once.
  engine::Log("still heard");
  EXPECT_EQ(seen_, (std::vector<std::string>{"still heard"}));
}

}  // namespace
}  // namespace app
