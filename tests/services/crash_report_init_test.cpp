/*
 * Checks that CrashReportInit asks the crash reporter about its dependencies once, and starts it
 * only when the answer is Available; for the other two statuses tried it logs one line instead.
 * FakeReporter takes the place of the platform's reporter and answers from a thread of its own, so
 * the test waits for the answer before it reads what the callback left behind. The services and
 * the log sink are global, so the fixture saves both and puts them back.
 */
#include "services/crash_report_init.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/crash_reporter.h"
#include "platform/services.h"

namespace {

using platform::DependencyStatus;

// Answers with a set status on a thread of its own; `answered` is ready once the callback returned.
class FakeReporter final : public platform::CrashReporter {
 public:
  explicit FakeReporter(DependencyStatus status) : status_(status) {}
  // Destroying a thread that is still joinable ends the program, so it is joined first.
  ~FakeReporter() override {
    if (worker_.joinable()) worker_.join();
  }
  void CheckAndFixDependencies(CheckDone done) override {
    ++checks;
    // Good for one call per reporter: the promise can be fulfilled only once.
    worker_ = std::thread([this, done = std::move(done)] {
      callbackThread = std::this_thread::get_id();
      done(status_);
      // Set after the callback has returned. Waiting on the future therefore also makes the plain
      // thread ids written before it visible to the test's thread.
      answered_.set_value();
    });
  }
  bool DefaultInstance() override {
    ++defaultInstanceCalls;
    defaultInstanceThread = std::this_thread::get_id();
    return true;
  }
  bool WaitForAnswer() {
    // The limit turns an answer that never comes into a failure instead of a hang. The future can
    // be taken only once, so call this once.
    return answered_.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  }

  int checks = 0;
  std::atomic<int> defaultInstanceCalls{0};
  std::thread::id callbackThread, defaultInstanceThread;

 private:
  DependencyStatus status_;
  std::promise<void> answered_;
  std::thread worker_;
};

struct InitCase {
  DependencyStatus status;
  int defaultInstanceCalls;
  const char* logLine;  // "" when nothing is logged
};

class CrashReportInitTest : public ::testing::TestWithParam<InitCase> {
 protected:
  void SetUp() override {
    saved_ = platform::Current();
    previousSink_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    platform::Current() = saved_;
    engine::SetLogSink(previousSink_);
  }
  platform::Services saved_;
  std::vector<std::string> log_;  // appended under the log's own lock, from any thread
  std::function<void(std::string_view)> previousSink_;
};

TEST_P(CrashReportInitTest, StartsReportingOnlyWhenAvailable) {
  const InitCase& c = GetParam();
  // Declared before the world and so destroyed after it.
  FakeReporter reporter(c.status);
  platform::Current().crashReporter = &reporter;
  engine::World world;
  world.RegisterScene("Boot", [](engine::Scene& s) {
    s.Create("CrashReporting").AddComponent<services::CrashReportInit>();
  });
  world.LoadScene("Boot");
  world.Step(1.0 / 60.0);

  ASSERT_EQ(reporter.checks, 1);
  ASSERT_TRUE(reporter.WaitForAnswer());
  EXPECT_NE(reporter.callbackThread, std::this_thread::get_id());
  EXPECT_EQ(reporter.defaultInstanceCalls.load(), c.defaultInstanceCalls);
  // Without a call the id was never set, and there is nothing to compare.
  if (c.defaultInstanceCalls) {
    EXPECT_EQ(reporter.defaultInstanceThread, reporter.callbackThread);
  }
  const std::vector<std::string> expected =
      *c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{};
  // The whole log is compared, so an extra line fails too.
  EXPECT_EQ(log_, expected);
  // Later frames start nothing more.
  world.Step(1.0 / 60.0);
  EXPECT_EQ(reporter.checks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, CrashReportInitTest,
    ::testing::Values(
        InitCase{DependencyStatus::Available, 1, ""},
        InitCase{DependencyStatus::UnavailablePermission, 0,
                 "Could not resolve all crash reporter dependencies: UnavailablePermission; crash "
                 "reports "
                 "are off"},
        InitCase{
            DependencyStatus::UnavailableUpdateRequired, 0,
            "Could not resolve all crash reporter dependencies: UnavailableUpdateRequired; crash "
            "reports are off"}));

}  // namespace
