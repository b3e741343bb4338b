/*
 * Checks that a start of the game registers its notification channel and leaves one reminder due a
 * day later, kept in a data folder. Tests play one or more starts over a temporary folder, then
 * open that folder with a new service to see what was really stored. Time is the member now_,
 * moved by hand between starts, so nothing waits for a real clock.
 */
#include "services/notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backend/null/null_backend.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/notifications.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using platform::ScheduledNotification;
using TimePoint = platform::NotificationClock::time_point;
using std::chrono::hours;

class NotificationsComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "orbelia-reminder-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; afterwards
    // pattern holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    saved_ = platform::Current();
    previousSink_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    platform::Current() = saved_;
    engine::SetLogSink(previousSink_);
    fs::remove_all(dir_);
  }

  // One start of the game: a fresh service over the data folder, a world whose scene holds the
  // component, one frame. Returns the component's channel as it was left.
  platform::NotificationChannel StartGame() {
    platform::DesktopNotifications service(dir_, [this] { return now_; });
    platform::Current().notifications = &service;
    backend::null::NullRender render;
    backend::null::NullAudio audio;
    // Declared after the service and the ports it uses, so it is destroyed before them.
    engine::World world;
    world.SetRenderPort(&render);
    world.Audio().SetPort(&audio);
    services::Notifications* component = nullptr;
    world.RegisterScene("Boot", [&](engine::Scene& s) {
      component = &s.Create("Notifications").AddComponent<services::Notifications>();
    });
    world.LoadScene("Boot");
    world.Step(1.0 / 60.0);
    // The service is a local, so the global pointer must be cleared before it goes out of scope.
    platform::Current().notifications = nullptr;
    // ASSERT macros return without a value and cannot be used in this function, hence the null
    // check below. The channel is returned by value because the component dies with the world.
    EXPECT_NE(component, nullptr);
    return component ? component->channel : platform::NotificationChannel{};
  }
  std::vector<ScheduledNotification> ScheduledAfterRestart() {
    // A new service shares no memory with the one that did the scheduling, so only what reached
    // the folder can appear.
    return platform::DesktopNotifications(dir_, [this] { return now_; }).Scheduled();
  }
  void ExpectTheOneReminderDueAt(TimePoint due) {
    const auto scheduled = ScheduledAfterRestart();
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(scheduled.size(), 1u);
    const ScheduledNotification expected{"Alert",   "We need you, space warrior!", due,
                                         hours(24), {192, 33, 255, 255},           "channel_id"};
    EXPECT_EQ(scheduled[0], expected);
  }
  int Lines(const std::string& line) const {
    int n = 0;
    for (const auto& l : log_) n += l == line;
    return n;
  }

  std::string dir_;
  // A fixed start makes the due times the same on every run.
  TimePoint now_ = TimePoint(std::chrono::milliseconds(1'700'000'000'000));
  platform::Services saved_;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previousSink_;
};

TEST_F(NotificationsComponent, RegistersTheDefaultChannel) {
  const platform::NotificationChannel channel = StartGame();
  platform::NotificationChannel expected;
  expected.id = "channel_id";
  expected.name = "Default Channel";
  expected.description = "Generic notifications";
  expected.importance = 3;
  EXPECT_EQ(channel, expected);
  // Both settings must be absent, which differs from being present with a default value.
  EXPECT_FALSE(channel.vibrationPattern.has_value());
  EXPECT_FALSE(channel.lockScreenVisibility.has_value());
  const auto channels = platform::DesktopNotifications(dir_, [this] { return now_; }).Channels();
  EXPECT_EQ(channels, std::vector<platform::NotificationChannel>{expected});
}

TEST_F(NotificationsComponent, TwoStartsWithinADayLeaveOneReminderADayAfterTheSecond) {
  StartGame();
  ExpectTheOneReminderDueAt(now_ + hours(24));
  now_ += hours(3);
  StartGame();
  // The due time moves from 24 to 27 hours after the first start. Nothing is logged, because at 3
  // hours the old reminder was not yet due.
  ExpectTheOneReminderDueAt(now_ + hours(24));
  EXPECT_EQ(Lines("reminder: Alert: We need you, space warrior!"), 0);
}

TEST_F(NotificationsComponent, AStartAfterTheReminderWasDueLogsItOnceAndMovesItOn) {
  StartGame();
  // One hour past the due time, so the second start finds the reminder overdue; the next one then
  // falls 49 hours after the first start.
  now_ += hours(25);
  StartGame();
  EXPECT_EQ(Lines("reminder: Alert: We need you, space warrior!"), 1);
  ExpectTheOneReminderDueAt(now_ + hours(24));
}

TEST_F(NotificationsComponent, ADamagedFileIsSetAsideAndTheReminderIsStillScheduled) {
  // "{]" is not valid JSON. Main file and backup are both damaged, so neither can supply the old
  // data.
  for (const char* name : {"/notifications.json", "/notifications.json.bak"})
    std::ofstream(dir_ + name) << "{]";
  StartGame();
  int setAside = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    setAside += e.path().filename().string().find(".bad-") != std::string::npos;
  // One for each damaged file, both kept under a new name.
  EXPECT_EQ(setAside, 2);
  ExpectTheOneReminderDueAt(now_ + hours(24));
}

TEST_F(NotificationsComponent, WithoutANotificationServiceItDoesNothing) {
  // TearDown() puts the saved services back, so this does not reach other tests.
  platform::Current().notifications = nullptr;
  engine::World world;
  services::Notifications* component = nullptr;
  world.RegisterScene("Boot", [&](engine::Scene& s) {
    component = &s.Create("Notifications").AddComponent<services::Notifications>();
  });
  world.LoadScene("Boot");
  world.Step(1.0 / 60.0);
  ASSERT_NE(component, nullptr);
  // A channel still equal to a default one shows that the component never filled it in, and the
  // absent file that nothing was stored.
  EXPECT_EQ(component->channel, platform::NotificationChannel{});
  EXPECT_FALSE(fs::exists(dir_ + "/notifications.json"));
}

}  // namespace
