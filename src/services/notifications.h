#pragma once
// Keeps one daily reminder pending: each start moves it to one day after now.
#include "engine/component.h"
#include "platform/notifications.h"

namespace services {

class Notifications : public engine::Behaviour<Notifications> {
 public:
  platform::NotificationChannel channel;

  void Awake() override;
};

}  // namespace services
