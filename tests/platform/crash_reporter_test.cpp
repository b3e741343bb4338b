/*
 * Exercises the crash reporter from two sides: its dependency check inside this process, and its
 * signal handlers in child processes that are made to die. For the check, each case builds a data
 * folder in a fresh temporary one, and the test waits on a promise for the answer given on the
 * reporter's own thread. For the handlers, a forked child installs them and crashes, and the
 * parent then reads the one report left in the crashes folder. The fixtures make and remove the
 * temporary folders, so no case sees another's files.
 */
#include "platform/crash_reporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::DependencyStatus;
using platform::DesktopCrashReporter;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif

// A guard against a hang, not a timing assumption: the check takes microseconds.
constexpr auto kNoHang = std::chrono::seconds(30);

// mkdtemp replaces the X's in place, so it needs a writable buffer and pattern holds the real path
// afterwards. A failure gives an empty string, which callers must check for before they build
// paths on it.
std::string MakeTempDir() {
  std::string pattern = (fs::path(::testing::TempDir()) / "orbelia-crash-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return "";
  return pattern;
}

struct Answer {
  DependencyStatus status;
  std::thread::id thread;
};

// Turns the callback into a blocking call: the reporter's thread fulfils the promise while the
// caller waits. The callback must run exactly once per check, as a second set_value would throw on
// the worker.
Answer CheckOnWorker(DesktopCrashReporter& reporter) {
  std::promise<Answer> promise;
  auto answer = promise.get_future();
  reporter.CheckAndFixDependencies([&promise](DependencyStatus s) {
    promise.set_value({s, std::this_thread::get_id()});
  });
  if (answer.wait_for(kNoHang) != std::future_status::ready) {
    ADD_FAILURE() << "the check never answered";
    std::abort();  // the promise is on this stack: do not let the worker write into a dead frame
  }
  return answer.get();
}

struct CheckCase {
  const char* name;
  // Returns the data folder to check, made from a fresh temporary folder.
  std::function<std::string(const std::string& tmp)> dataDir;
  DependencyStatus expected;
  const char* says;  // what Problem() tells, in part
  // Set for a case that relies on permission bits, which do not stop root. Such a case is skipped
  // under root, where the folder would turn out to be writable.
  bool needsNonRoot = false;
};
// Test listings show the case's name, not its bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DependencyCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override {
    tmp_ = MakeTempDir();
    ASSERT_FALSE(tmp_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // Owner rights are given back before the removal, because entries cannot be removed from a
    // folder without write permission. Errors go into ec and are dropped: for the link that points
    // to itself, setting permissions fails, and that must not fail the test.
    fs::permissions(tmp_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(tmp_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(tmp_, ec);
  }
  std::string tmp_;
};

TEST_P(DependencyCheck, AnswersOnTheReportersOwnThread) {
  const CheckCase& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root writes through permissions";
  DesktopCrashReporter reporter(c.dataDir(tmp_));
  const Answer a = CheckOnWorker(reporter);
  EXPECT_EQ(a.status, c.expected) << platform::StatusName(a.status);
  EXPECT_NE(a.thread, std::this_thread::get_id());
  if (c.expected == DependencyStatus::Available) {
    EXPECT_TRUE(fs::is_directory(reporter.CrashFolder()));
    EXPECT_TRUE(fs::is_empty(reporter.CrashFolder()));  // the write probe is cleaned up
  }
  // The line the game logs names the cause, not only the status.
  EXPECT_NE(reporter.Problem().find(c.says), std::string::npos) << reporter.Problem();
  // Problem is empty exactly when the status is Available, so a failure cannot go without its
  // reason and a success cannot carry a stale one.
  EXPECT_EQ(reporter.Problem().empty(), c.expected == DependencyStatus::Available);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DependencyCheck,
    ::testing::Values(CheckCase{"Writable", [](const std::string& t) { return t + "/data"; },
                                DependencyStatus::Available, ""},
                      CheckCase{"BelowARegularFile",
                                [](const std::string& t) {
                                  // A regular file stands where a parent folder is needed, so
                                  // nothing can be made below it. This stops root as well, so the
                                  // case needs no skip.
                                  std::ofstream(t + "/file") << "x";
                                  return t + "/file/data";
                                },
                                DependencyStatus::UnavailableInvalid, "cannot make"},
                      CheckCase{"CrashFolderIsAFile",
                                [](const std::string& t) {
                                  fs::create_directories(t + "/data");
                                  std::ofstream(t + "/data/crashes") << "x";
                                  return t + "/data";
                                },
                                DependencyStatus::UnavailableInvalid, "crashes is not a folder"},
                      CheckCase{"CrashFolderIsALoop",
                                [](const std::string& t) {
                                  fs::create_directories(t + "/data");
                                  // The link points to itself, so resolving it ends in an error
                                  // and not in a plain yes or no about being a folder. The
                                  // reporter has to treat that error as an unusable folder too.
                                  fs::create_symlink(t + "/data/crashes", t + "/data/crashes");
                                  return t + "/data";
                                },
                                DependencyStatus::UnavailableInvalid, "crashes"},
                      CheckCase{"NoDataFolderGiven",
                                [](const std::string&) { return std::string(); },
                                DependencyStatus::UnavailableInvalid, "no data folder"},
                      CheckCase{"ReadOnlyCrashFolder",
                                [](const std::string& t) {
                                  fs::create_directories(t + "/data/crashes");
                                  // Read and execute without write: the folder exists and can be
                                  // listed, and only creating a file in it fails. A check that
                                  // stopped at the folder's existence would wrongly answer
                                  // Available.
                                  fs::permissions(t + "/data/crashes",
                                                  fs::perms::owner_read | fs::perms::owner_exec);
                                  return t + "/data";
                                },
                                DependencyStatus::UnavailablePermission, "cannot write", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopCrashReporterTest, EveryQueuedCheckIsAnsweredBeforeTheReporterGoes) {
  const std::string tmp = MakeTempDir();
  ASSERT_FALSE(tmp.empty());
  std::vector<DependencyStatus> answers;  // written by the worker only, read after the join
  std::set<std::thread::id> threads;
  {
    // The reporter is destroyed at the end of this block, straight after the checks are queued. A
    // destructor that dropped waiting work would leave fewer than three answers.
    DesktopCrashReporter reporter(tmp);
    for (int i = 0; i < 3; ++i)
      reporter.CheckAndFixDependencies([&](DependencyStatus s) {
        answers.push_back(s);
        threads.insert(std::this_thread::get_id());
      });
  }
  EXPECT_EQ(answers, std::vector<DependencyStatus>(3, DependencyStatus::Available));
  // One thread served all three checks, which is why the callbacks can fill answers and threads
  // without a lock.
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  fs::remove_all(tmp);
}

TEST(DesktopCrashReporterTest, StatusNamesAreDistinctAndReadable) {
  const DependencyStatus all[] = {DependencyStatus::Available,
                                  DependencyStatus::UnavailableDisabled,
                                  DependencyStatus::UnavailableInvalid,
                                  DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailablePermission,
                                  DependencyStatus::UnavailableUpdating,
                                  DependencyStatus::UnavailableUpdateRequired,
                                  DependencyStatus::UnavailableOther};
  // A set drops duplicates, so two statuses sharing a name would leave 7 entries for 8 statuses.
  std::set<std::string_view> names;
  for (auto s : all) names.insert(platform::StatusName(s));
  EXPECT_EQ(names.size(), std::size(all));
  // A single status named Unknown would still leave the set full, so that name is ruled out
  // separately.
  EXPECT_EQ(names.count("Unknown"), 0u);
  EXPECT_EQ(platform::StatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

// ---- reports written by the signal handlers, seen from the parent after the child died ----

struct CrashCase {
  // The label names the test and must be unique; name is the signal as the report spells it.
  // RaisedSegv and BadWrite share SIGSEGV, so name could not serve for both.
  const char* label;
  const char* name;
  int signal;
  void (*crash)();
  bool asanTakesIt;  // AddressSanitizer handles these itself by default (handle_segv, _sigbus,
                     // _sigfpe)
};
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.label; }

// A file that cannot be opened gives an empty string, so the searches in the caller fail instead
// of this function.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CrashReportDeathTest : public ::testing::TestWithParam<CrashCase> {
 protected:
  void SetUp() override {
    // Forked, so the child writes into the folder made here in the parent.
    GTEST_FLAG_SET(death_test_style, "fast");
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_P(CrashReportDeathTest, WritesAReportAndStillDiesOfTheSignal) {
  const CrashCase& c = GetParam();
  if (kAsan && c.asanTakesIt) GTEST_SKIP() << "AddressSanitizer reports this signal itself";
  // The block runs in the child. Exit code 3 means the handlers were not installed and 4 that the
  // child outlived its crash; both fail, since KilledBySignal accepts only death by that very
  // signal. The handler must therefore write its report and still let the signal kill the process.
  EXPECT_EXIT(
      {
        DesktopCrashReporter reporter(dir_);
        if (!reporter.DefaultInstance() || !reporter.DefaultInstance())
          _exit(3);  // twice is harmless
        c.crash();
        _exit(4);  // not reached when the signal kills
      },
      ::testing::KilledBySignal(c.signal), "");

  std::vector<fs::path> reports;
  for (const auto& e : fs::directory_iterator(dir_ + "/crashes")) reports.push_back(e.path());
  // Exactly one, although the child called DefaultInstance twice: the second call must not lead to
  // a second report.
  ASSERT_EQ(reports.size(), 1u);
  const std::string name = reports[0].filename().string();
  EXPECT_EQ(name.rfind("crash-", 0), 0u) << name;
  EXPECT_EQ(reports[0].extension(), ".txt");
  const std::string text = ReadAll(reports[0]);
  EXPECT_NE(text.find(std::string("signal: ") + c.name), std::string::npos) << text;
  // The newline ties the field to the start of a line, and "20" matches the century of any year
  // from 2000 to 2099.
  EXPECT_NE(text.find("\ntime: 20"), std::string::npos) << text;
  // The position is kept so that the search for an address starts at the trace; one printed
  // earlier in the report does not count.
  const auto trace = text.find("backtrace:\n");
  ASSERT_NE(trace, std::string::npos) << text;
  // backtrace_symbols_fd writes one "<object>(<symbol>+<offset>)[<address>]" line per frame.
  EXPECT_NE(text.find("[0x", trace), std::string::npos) << text;
}

void CrashByAbort() { std::abort(); }
void CrashBySegvSignal() { ::raise(SIGSEGV); }
void CrashByFpeSignal() { ::raise(SIGFPE); }
void CrashByIllSignal() { ::raise(SIGILL); }
void CrashByBusSignal() { ::raise(SIGBUS); }
// A real memory fault, unlike the raised signals: if the handler simply returned, the same write
// would run and fault again. Address 16 is a multiple of 4, so the store is aligned for an int.
void CrashByBadWrite() {
  volatile std::uintptr_t address = 16;  // an unmapped page, hidden from the optimiser
  *reinterpret_cast<volatile int*>(address) = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, CrashReportDeathTest,
    ::testing::Values(CrashCase{"Abort", "SIGABRT", SIGABRT, CrashByAbort, false},
                      CrashCase{"RaisedSegv", "SIGSEGV", SIGSEGV, CrashBySegvSignal, true},
                      CrashCase{"BadWrite", "SIGSEGV", SIGSEGV, CrashByBadWrite, true},
                      CrashCase{"RaisedFpe", "SIGFPE", SIGFPE, CrashByFpeSignal, true},
                      CrashCase{"RaisedIll", "SIGILL", SIGILL, CrashByIllSignal, false},
                      CrashCase{"RaisedBus", "SIGBUS", SIGBUS, CrashByBusSignal, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
