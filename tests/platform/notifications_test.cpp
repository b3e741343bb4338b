/*
 * Checks that notification channels and scheduled reminders are kept on disk and handled correctly
 * at the next start. Each test works in its own folder with a fake clock, and plays a restart by
 * opening another DesktopNotifications over the same folder. Opening is where saved data is
 * loaded, due reminders are logged and then advanced or dropped, and damaged files are set aside.
 * A channel must be registered before anything can be scheduled on it. The captured log lines show
 * what the service reported.
 */
#include "platform/notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/safe_file.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopNotifications;
using platform::NotificationChannel;
using platform::ScheduledNotification;
using TimePoint = platform::NotificationClock::time_point;
using std::chrono::hours;
using std::chrono::minutes;

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (fs::path(::testing::TempDir()) / "orbelia-notif-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previousSink_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    // The installed sink points into this fixture, so the earlier one must be back before the
    // fixture is destroyed.
    engine::SetLogSink(previousSink_);
    fs::remove_all(dir_);
  }

  // A restart: a fresh service over the same folder, reading the shared fake clock.
  DesktopNotifications Open() {
    // The clock reads now_ at each call, so moving now_ also affects services that are already
    // open.
    return DesktopNotifications(dir_, [this] { return now_; });
  }

  static NotificationChannel Channel(std::string id) {
    NotificationChannel c;
    c.id = std::move(id);
    // Built from c.id, because id has been moved from by now.
    c.name = "Name of " + c.id;
    c.description = "About " + c.id;
    return c;
  }
  // A repeat of zero means a one-shot reminder. The channel is always "main", so a test must
  // register that id first for Schedule to accept the note.
  ScheduledNotification Note(std::string title, TimePoint at, hours repeat = hours(0)) const {
    return {std::move(title), "text", at, repeat, {1, 2, 3, 4}, "main"};
  }
  // Counts matching lines, not matches: a line holding the text twice adds one.
  int LinesContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> SetAsideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".bad-") != std::string::npos)
        out.push_back(e.path().string());
    return out;
  }
  // Damaging just the main copy would let the service recover from the second one, so both get the
  // same text.
  void WriteBothCopies(const std::string& text) {
    for (const char* name : {"/notifications.json", "/notifications.json.bak"})
      std::ofstream(dir_ + name) << text;
  }

  std::string dir_;
  // A fixed instant in whole milliseconds: the file stores times as fireTimeMs, so they compare
  // equal after a reload.
  TimePoint now_ = TimePoint(std::chrono::milliseconds(1'700'000'000'000));
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previousSink_;
};

TEST_F(DesktopNotificationsTest, ChannelsAndScheduleSurviveARestartExactly) {
  NotificationChannel full = Channel("main");
  full.importance = platform::NotificationImportance::High;
  full.canBypassDnd = true;
  full.enableVibration = true;
  full.vibrationPattern = std::vector<std::int64_t>{0, 250, 100, 250};
  full.lockScreenVisibility = platform::LockScreenVisibility::Secret;
  const ScheduledNotification once = Note("once", now_ + minutes(5));
  // Both reminders lie ahead of the unchanged clock, so reopening must neither log nor advance
  // them.
  const ScheduledNotification daily{"daily",   "every day",         now_ + hours(30),
                                    hours(24), {192, 33, 255, 255}, "quiet"};
  {
    auto service = Open();
    service.RegisterChannel(full);
    service.RegisterChannel(Channel("quiet"));
    ASSERT_TRUE(service.Schedule(once));
    ASSERT_TRUE(service.Schedule(daily));
  }
  auto again = Open();
  EXPECT_EQ(again.Channels(), (std::vector<NotificationChannel>{full, Channel("quiet")}));
  EXPECT_EQ(again.Scheduled(), (std::vector<ScheduledNotification>{once, daily}));
  // front() is evaluated only if the check fails, that is, when the log has a line to show.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DesktopNotificationsTest, RegisteringAnIdAgainReplacesTheChannel) {
  auto service = Open();
  service.RegisterChannel(Channel("main"));
  NotificationChannel changed = Channel("main");
  changed.name = "Renamed";
  service.RegisterChannel(changed);
  // The first service is still open here, so the replacement must have been saved by
  // RegisterChannel itself.
  EXPECT_EQ(Open().Channels(), std::vector<NotificationChannel>{changed});
}

TEST_F(DesktopNotificationsTest, SchedulingOnAnUnknownChannelIsRefused) {
  auto service = Open();
  EXPECT_FALSE(service.Schedule(Note("lost", now_ + hours(1))));
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_EQ(LinesContaining("no channel \"main\""), 1);
}

TEST_F(DesktopNotificationsTest, CancelAllEmptiesTheScheduleOnDiskToo) {
  {
    auto service = Open();
    service.RegisterChannel(Channel("main"));
    service.Schedule(Note("a", now_ + hours(1)));
    service.Schedule(Note("b", now_ + hours(2), hours(24)));
    service.CancelAllScheduled();
    EXPECT_TRUE(service.Scheduled().empty());
  }
  auto again = Open();
  EXPECT_TRUE(again.Scheduled().empty());
  EXPECT_EQ(again.Channels().size(), 1u);  // channels are not notifications
}

// The times are offsets from the restart, not from the moment of scheduling.
struct StartupCase {
  const char* name;
  minutes fireFromNow;  // at the restart
  hours repeat;
  bool logged;
  bool kept;
  minutes nextFromNow;  // when kept
};

class DueAtStartup : public DesktopNotificationsTest,
                     public ::testing::WithParamInterface<StartupCase> {};

TEST_P(DueAtStartup, LogsOnceAndAdvancesOrDrops) {
  const StartupCase& c = GetParam();
  // Far enough ahead that even the earliest case is still in the future when scheduled: 73 hours
  // before the restart is 27 hours from now.
  const TimePoint restart = now_ + hours(100);
  {
    auto service = Open();
    service.RegisterChannel(Channel("main"));
    ASSERT_TRUE(service.Schedule(Note("Alert", restart + c.fireFromNow, c.repeat)));
  }
  now_ = restart;
  const auto after = Open().Scheduled();
  EXPECT_EQ(LinesContaining("reminder: Alert: text"), c.logged ? 1 : 0);
  // Fatal on mismatch, because after[0] is read below.
  ASSERT_EQ(after.size(), c.kept ? 1u : 0u);
  if (c.kept) {
    // The next time keeps the original rhythm instead of counting from the restart. A daily
    // reminder 73 hours late steps through -49, -25 and -1 to +23 hours. One due exactly at the
    // restart counts as due and moves to +24.
    EXPECT_EQ(after[0].fireTime, restart + c.nextFromNow);
    EXPECT_EQ(after[0].repeatInterval, c.repeat);
  }
  // The advanced schedule was saved: the next start finds nothing due.
  log_.clear();
  // If the new schedule had stayed in memory, this start would find the old times and log again.
  EXPECT_EQ(Open().Scheduled(), after);
  EXPECT_EQ(LinesContaining("reminder:"), 0);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueAtStartup,
    ::testing::Values(StartupCase{"OneShotPast", minutes(-90), hours(0), true, false, minutes(0)},
                      StartupCase{"OneShotFuture", minutes(1), hours(0), false, true, minutes(1)},
                      StartupCase{"DailyDueExactlyNow", minutes(0), hours(24), true, true,
                                  hours(24)},
                      // three days and an hour late: one line, next time the first one ahead
                      StartupCase{"DailyMissedThreeTimes", -(hours(72) + minutes(60)), hours(24),
                                  true, true, hours(23)},
                      StartupCase{"DailyFuture", minutes(30), hours(24), false, true, minutes(30)}),
    [](const auto& info) { return std::string(info.param.name); });

class DamagedFile : public DesktopNotificationsTest,
                    public ::testing::WithParamInterface<const char*> {};

// After the damage the service must be able to save again, which the last reopening proves.
TEST_P(DamagedFile, IsSetAsideAndTheServiceStartsEmptyAndStillWorks) {
  WriteBothCopies(GetParam());
  {
    auto service = Open();
    EXPECT_TRUE(service.Channels().empty());
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(SetAsideFiles().size(), 2u);  // main copy and second copy
    EXPECT_GE(LinesContaining("damaged"), 1);
    service.RegisterChannel(Channel("main"));
    ASSERT_TRUE(service.Schedule(Note("after", now_ + hours(1))));
  }
  ASSERT_EQ(Open().Scheduled().size(), 1u);
}

// Besides text that is not JSON, the cases are well-formed JSON with unusable content: missing
// fields, version 2, a channel with only an id, a colour part of 300 and a negative repeat. One
// bad entry spoils the whole file, which is set aside rather than loaded in part.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedFile,
    ::testing::Values("not json at all", "{}", R"({"version":2,"channels":[],"scheduled":[]})",
                      R"({"version":1,"channels":[{"id":"x"}],"scheduled":[]})",
                      R"({"version":1,"channels":[],"scheduled":[{"title":"t","text":"x",
                                               "fireTimeMs":1,"repeatMs":0,"accentColor":[300,0,0,0],
                                               "channelId":"main"}]})",
                      R"({"version":1,"channels":[],"scheduled":[{"title":"t","text":"x",
                                               "fireTimeMs":1,"repeatMs":-5,"accentColor":[0,0,0,0],
                                               "channelId":"main"}]})"));

TEST_F(DesktopNotificationsTest, ADamagedMainCopyFallsBackToTheSecondCopy) {
  {
    auto service = Open();
    service.RegisterChannel(Channel("main"));
    // This one call must bring both copies up to date, as the reminder is later read from the
    // second copy alone.
    service.Schedule(Note("kept", now_ + hours(5)));
  }
  std::ofstream(dir_ + "/notifications.json") << "{ truncated";
  auto service = Open();
  ASSERT_EQ(service.Scheduled().size(), 1u);
  EXPECT_EQ(service.Scheduled()[0].title, "kept");
  // Only the main copy was bad, so the second one must not be set aside with it.
  EXPECT_EQ(SetAsideFiles().size(), 1u);
  // Both copies agree again, so losing the second one now loses nothing.
  fs::remove(dir_ + "/notifications.json.bak");
  EXPECT_EQ(Open().Scheduled().size(), 1u);
}

}  // namespace
