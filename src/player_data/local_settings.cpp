/*
 * Hands out the platform's settings store, or a memory-only one that is created and logged on the
 * first call finding none and shared by later such calls.
 */
#include "player_data/local_settings.h"

#include <memory>

#include "engine/log.h"
#include "platform/services.h"

namespace player_data {

platform::LocalSettings& Settings() {
  if (platform::LocalSettings* s = platform::Current().settings) return *s;
  static std::unique_ptr<platform::LocalSettings> memory;
  if (!memory) {
    engine::Log("settings: no device storage set up; keeping them in memory only");
    memory = std::make_unique<platform::LocalSettings>("");
  }
  return *memory;
}

}  // namespace player_data
