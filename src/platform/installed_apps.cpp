/*
 * Searches a fresh Packages() list on each call for an exact, case-sensitive match.
 */
#include "platform/installed_apps.h"

#include <algorithm>

namespace platform {

bool InstalledApps::IsInstalled(const std::string& package) const {
  const auto all = Packages();
  return std::find(all.begin(), all.end(), package) != all.end();
}

}  // namespace platform
