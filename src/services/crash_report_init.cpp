#include "services/crash_report_init.h"

#include <string>

#include "engine/log.h"
#include "platform/crash_reporter.h"
#include "platform/services.h"

namespace services {

void CrashReportInit::Awake() {
  platform::CrashReporter* reporter = platform::Current().crashReporter;
  if (!reporter) return;
  // The answer comes on the reporter's worker thread, possibly after this component is gone: it
  // captures only the reporter, which joins that thread before it goes away.
  reporter->CheckAndFixDependencies([reporter](platform::DependencyStatus status) {
    if (status == platform::DependencyStatus::Available) {
      reporter->DefaultInstance();
    } else {
      // The status, then what it means for the player: why, and that the game plays on.
      const std::string why = reporter->Problem();
      engine::Log("Could not resolve all crash reporter dependencies: " +
                  std::string(platform::StatusName(status)) +
                  (why.empty() ? "" : " (" + why + ")") + "; crash reports are off");
    }
  });
}

}  // namespace services
