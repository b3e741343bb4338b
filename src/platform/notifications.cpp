/*
 * Keeps notification channels and scheduled reminders in memory and in a JSON file under the data
 * folder. The constructor loads the file, logs the reminders that came due and drops them or moves
 * them to their next repeat; later changes are handed to the file before their method returns.
 * Reading is all or nothing: the JSON helpers throw on a bad field and ParseSchedule turns that
 * into a refusal. The public methods lock mutex_, while Parse, Serialise and the helpers ending in
 * Locked expect it to be held.
 */
#include "platform/notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using Millis = std::chrono::milliseconds;

// The file holds milliseconds; keeping memory at the same precision makes a reload exact.
NotificationClock::time_point ToMillis(NotificationClock::time_point t) {
  // floor rounds towards the past for times before the epoch too: -1.5 ms becomes -2 ms, where
  // duration_cast would give -1.
  return std::chrono::floor<Millis>(t);
}
NotificationClock::duration ToMillis(NotificationClock::duration d) {
  return std::chrono::floor<Millis>(d);
}

std::int64_t MillisOf(NotificationClock::time_point t) {
  return std::chrono::duration_cast<Millis>(t.time_since_epoch()).count();
}
std::int64_t MillisOf(NotificationClock::duration d) {
  return std::chrono::duration_cast<Millis>(d).count();
}

Json ChannelToJson(const NotificationChannel& c) {
  Json j = {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration}};
  // Optional fields are left out when unset, and ChannelFromJson accepts their absence.
  if (c.vibrationPattern) j["vibrationPattern"] = *c.vibrationPattern;
  if (c.lockScreenVisibility) j["lockScreenVisibility"] = static_cast<int>(*c.lockScreenVisibility);
  return j;
}

// A whole number in [lo, hi], read without any conversion that could go out of range; anything
// else throws, which the caller treats as damage.
std::int64_t Whole(const Json& j, std::int64_t lo, std::int64_t hi, const char* what) {
  // Parsed non-negative numbers are unsigned and compared as such, so one beyond the signed range
  // cannot wrap to a negative. lo is not tested on this path, so callers must pass a lo of 0 or
  // less, as they do here. A value above hi, such as 300 for a hi of 255, falls through and throws
  // below.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= std::uint64_t(hi) && hi >= 0)
    return std::int64_t(j.get<std::uint64_t>());
  if (!j.is_number_integer() || j.is_number_unsigned()) throw std::out_of_range(what);
  const std::int64_t v = j.get<std::int64_t>();
  if (v < lo || v > hi) throw std::out_of_range(what);
  return v;
}
// Milliseconds that still fit the clock's own (nanosecond) count.
constexpr std::int64_t kMaxMillis = 9'000'000'000'000;

// Throws nlohmann's exceptions on a wrong type or a missing key; the caller treats that as damage.
NotificationChannel ChannelFromJson(const Json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = static_cast<int>(Whole(j.at("importance"), -1000, 1000, "importance"));
  c.canBypassDnd = j.at("canBypassDnd").get<bool>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  if (j.contains("vibrationPattern")) {
    std::vector<std::int64_t> pattern;
    for (const Json& v : j.at("vibrationPattern"))
      pattern.push_back(Whole(v, 0, kMaxMillis, "vibrationPattern"));
    c.vibrationPattern = std::move(pattern);
  }
  if (j.contains("lockScreenVisibility")) {
    const int v =
        static_cast<int>(Whole(j.at("lockScreenVisibility"), -1, 1, "lockScreenVisibility"));
    c.lockScreenVisibility = static_cast<LockScreenVisibility>(v);
  }
  if (c.id.empty()) throw std::out_of_range("channel id");
  return c;
}

Json NotificationToJson(const ScheduledNotification& n) {
  const auto& c = n.accentColor;
  return {{"title", n.title},
          {"text", n.text},
          {"fireTimeMs", MillisOf(n.fireTime)},
          {"repeatMs", MillisOf(n.repeatInterval)},
          {"accentColor", {c.r, c.g, c.b, c.a}},
          {"channelId", n.channelId}};
}

ScheduledNotification NotificationFromJson(const Json& j) {
  ScheduledNotification n;
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  // The limit of 9e12 ms is 9e18 ns, just under the signed 64-bit maximum of about 9.22e18, so the
  // conversion cannot overflow.
  n.fireTime = NotificationClock::time_point(
      Millis(Whole(j.at("fireTimeMs"), -kMaxMillis, kMaxMillis, "fireTimeMs")));
  n.repeatInterval = Millis(Whole(j.at("repeatMs"), 0, kMaxMillis, "repeatMs"));
  std::vector<std::int64_t> rgba;
  for (const Json& v : j.at("accentColor")) rgba.push_back(Whole(v, 0, 255, "accentColor"));
  if (rgba.size() != 4) throw std::out_of_range("accentColor");
  n.accentColor = {static_cast<std::uint8_t>(rgba[0]), static_cast<std::uint8_t>(rgba[1]),
                   static_cast<std::uint8_t>(rgba[2]), static_cast<std::uint8_t>(rgba[3])};
  n.channelId = j.at("channelId").get<std::string>();
  return n;
}

}  // namespace

DesktopNotifications::DesktopNotifications(const std::string& dataDir, Clock clock)
    : file_(dataDir + "/notifications.json"), clock_(std::move(clock)) {
  std::lock_guard lock(mutex_);
  // Parse fills the members as soon as it accepts a text. In the condition below, DeliverDueLocked
  // must stay on the left of ||: on the right it would be skipped after a backup load, and due
  // reminders would wait.
  const SafeFile::Loaded from = file_.Load([this](const std::string& text) { return Parse(text); });
  // A good backup over a damaged main copy is written back so both copies agree again.
  if (DeliverDueLocked() || from == SafeFile::Loaded::Backup) SaveLocked();
}

namespace {

bool ParseSchedule(const std::string& text, std::vector<NotificationChannel>* channelsOut,
                   std::vector<ScheduledNotification>* scheduledOut) {
  try {
    const Json j = Json::parse(text);
    // The type test comes first because get would turn 1.0 into 1; a version written as a float is
    // refused.
    if (!j.at("version").is_number_integer() || j.at("version").get<std::int64_t>() != 1)
      return false;
    // Both lists are built locally, so a throw halfway leaves the outputs untouched.
    std::vector<NotificationChannel> channels;
    for (const auto& c : j.at("channels")) channels.push_back(ChannelFromJson(c));
    std::vector<ScheduledNotification> scheduled;
    for (const auto& n : j.at("scheduled")) scheduled.push_back(NotificationFromJson(n));
    *channelsOut = std::move(channels);
    *scheduledOut = std::move(scheduled);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string SerialiseSchedule(const std::vector<NotificationChannel>& channels,
                              const std::vector<ScheduledNotification>& scheduledList) {
  Json c = Json::array(), scheduled = Json::array();
  for (const auto& ch : channels) c.push_back(ChannelToJson(ch));
  for (const auto& n : scheduledList) scheduled.push_back(NotificationToJson(n));
  return Json{{"version", 1}, {"channels", c}, {"scheduled", scheduled}}.dump(
             2, ' ', false, Json::error_handler_t::replace) +
         "\n";
}

}  // namespace

// Runs a text through the same reader and writer as the stored schedule, without touching a file
// or a notifications object; damaged text gives nullopt.
std::optional<std::string> RewriteScheduleText(const std::string& text) {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  if (!ParseSchedule(text, &channels, &scheduled)) return std::nullopt;
  return SerialiseSchedule(channels, scheduled);
}

bool DesktopNotifications::Parse(const std::string& text) {
  return ParseSchedule(text, &channels_, &scheduled_);
}

std::string DesktopNotifications::Serialise() const {
  return SerialiseSchedule(channels_, scheduled_);
}

void DesktopNotifications::SaveLocked() { file_.Save(Serialise()); }

bool DesktopNotifications::DeliverDueLocked() {
  // Read once, so the whole pass judges against one instant. An entry whose time is exactly now
  // counts as due.
  const auto now = clock_();
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->fireTime > now) {
      ++it;
      continue;
    }
    changed = true;
    // One line however many repeats were missed while the game was not running.
    engine::Log("reminder: " + it->title + ": " + it->text);
    if (it->repeatInterval <= NotificationClock::duration::zero()) {
      it = scheduled_.erase(it);
      continue;
    }
    // For an hourly reminder set for 10:00 and a clock at 12:30, 2.5 intervals truncate to 2, plus
    // 1 is 3, so the next one is at 13:00. When now equals fireTime the result is one full
    // interval ahead, so a handled entry is no longer due. The test above keeps the divisor
    // positive.
    const auto missed = (now - it->fireTime) / it->repeatInterval + 1;
    it->fireTime += missed * it->repeatInterval;
    ++it;
  }
  return changed;
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  std::lock_guard lock(mutex_);
  auto same = std::find_if(channels_.begin(), channels_.end(),
                           [&](const auto& c) { return c.id == channel.id; });
  // Registering a known id replaces the channel in place, so reminders that name it stay valid and
  // no second entry is added.
  if (same != channels_.end())
    *same = channel;
  else
    channels_.push_back(channel);
  SaveLocked();
}

void DesktopNotifications::CancelAllScheduled() {
  std::lock_guard lock(mutex_);
  // Nothing scheduled means nothing to write. Channels stay registered in either case.
  if (scheduled_.empty()) return;
  scheduled_.clear();
  SaveLocked();
}

bool DesktopNotifications::Schedule(const ScheduledNotification& notification) {
  std::lock_guard lock(mutex_);
  // A channel must be registered, or loaded from the file, before a reminder can name it; a
  // refusal leaves the schedule unchanged.
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const auto& c) { return c.id == notification.channelId; });
  if (!known) {
    engine::Log("notification \"" + notification.title + "\" not scheduled: no channel \"" +
                notification.channelId + "\"");
    return false;
  }
  ScheduledNotification n = notification;
  n.fireTime = ToMillis(n.fireTime);
  // Negative repeats become 0, as does 0.4 ms after flooring, and such a reminder fires once. A
  // negative value in the file would make the reader refuse the whole schedule.
  n.repeatInterval = std::max(ToMillis(n.repeatInterval), NotificationClock::duration::zero());
  scheduled_.push_back(std::move(n));
  SaveLocked();
  return true;
}

std::vector<NotificationChannel> DesktopNotifications::Channels() const {
  // The copy is made under the lock, so the caller can keep it while the schedule changes.
  std::lock_guard lock(mutex_);
  return channels_;
}

std::vector<ScheduledNotification> DesktopNotifications::Scheduled() const {
  std::lock_guard lock(mutex_);
  return scheduled_;
}

}  // namespace platform
