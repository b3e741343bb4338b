#pragma once
// Local notifications: channels the player can tune in the device settings, and notifications the
// device shows at a given time even when the game is not running.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/safe_file.h"

namespace platform {

// Channel importance levels, as the device numbers them.
struct NotificationImportance {
  static constexpr int None = 0;
  static constexpr int Low = 2;
  static constexpr int Default = 3;
  static constexpr int High = 4;
};

enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::optional<std::vector<std::int64_t>> vibrationPattern;  // milliseconds: off, on, off, ...
  std::optional<LockScreenVisibility> lockScreenVisibility;

  bool operator==(const NotificationChannel&) const = default;
};

struct NotificationColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const NotificationColor&) const = default;
};

using NotificationClock = std::chrono::system_clock;

struct ScheduledNotification {
  std::string title;
  std::string text;
  NotificationClock::time_point fireTime;         // the device's clock
  NotificationClock::duration repeatInterval{0};  // zero: fires once
  NotificationColor accentColor;
  std::string channelId;

  bool operator==(const ScheduledNotification&) const = default;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Adds the channel, or replaces the one with the same id.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void CancelAllScheduled() = 0;
  // False (nothing scheduled) when the channel was never registered.
  virtual bool Schedule(const ScheduledNotification& notification) = 0;
  // The device's clock, so callers schedule against the same time the service fires by.
  virtual NotificationClock::time_point Now() const = 0;

  virtual std::vector<NotificationChannel> Channels() const = 0;
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

// The schedule file's text read as the game reads it and written as the game writes it, without
// a file or a clock; nothing when the text is not a schedule. (The fuzz target's round trip.)
std::optional<std::string> RewriteScheduleText(const std::string& text);

// The desktop keeps channels and schedule in <dataDir>/notifications.json. There is no tray to show
// them in: at start-up each notification found due is logged once ("reminder: <title>: <text>"),
// a repeating one moves to its next time in the future and a one-shot is dropped.
class DesktopNotifications final : public NotificationService {
 public:
  using Clock = std::function<NotificationClock::time_point()>;
  explicit DesktopNotifications(
      const std::string& dataDir, Clock clock = [] { return NotificationClock::now(); });

  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllScheduled() override;
  bool Schedule(const ScheduledNotification& notification) override;
  NotificationClock::time_point Now() const override { return clock_(); }
  std::vector<NotificationChannel> Channels() const override;
  std::vector<ScheduledNotification> Scheduled() const override;

  const std::string& path() const { return file_.path(); }

 private:
  bool Parse(const std::string& text);
  std::string Serialise() const;
  void SaveLocked();
  bool DeliverDueLocked();  // true when the schedule changed

  mutable std::mutex mutex_;
  SafeFile file_;
  Clock clock_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
};

}  // namespace platform
