/*
 * Runs once, on creation: it registers a silent channel with the platform's notification service,
 * then replaces whatever was scheduled with a single reminder posted to that channel.
 */
#include "services/notifications.h"

#include <chrono>

#include "platform/services.h"

namespace services {

void Notifications::Awake() {
  platform::NotificationService* service = platform::Current().notifications;
  // Without a notification service nothing is registered or scheduled, and `channel` keeps its
  // default values.
  if (!service) return;

  channel = platform::NotificationChannel{};
  channel.id = "channel_id";
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = platform::NotificationImportance::Default;
  channel.canBypassDnd = false;
  channel.canShowBadge = false;
  channel.enableLights = false;
  channel.enableVibration = false;
  service->RegisterChannel(channel);

  // Cancelling first is what keeps a single reminder, however often the game starts.
  service->CancelAllScheduled();

  constexpr auto kDay = std::chrono::hours(24);
  platform::ScheduledNotification reminder;
  reminder.title = "Alert";
  reminder.text = "We need you, space warrior!";
  // Started at noon on Monday, the game reminds at noon on Tuesday and then every 24 hours.
  reminder.fireTime = service->Now() + kDay;
  reminder.repeatInterval = kDay;
  reminder.accentColor = {192, 33, 255, 255};
  reminder.channelId = channel.id;
  service->Schedule(reminder);
}

}  // namespace services
