#include "services/services_startup.h"

#include "engine/log.h"
#include "platform/game_services.h"
#include "platform/services.h"

namespace services {

void ServicesStartup::Start() {
  platform::GameServicesPlatform* platform = platform::Current().gameServices;
  if (!platform) {
    engine::Log("game services: none on this device, playing on local data");
    return;
  }
  // The platform starts once per process; a second call is ignored there.
  platform->Start({cloudSaving, autoSignIn, autoCloudLoad});
}

}  // namespace services
