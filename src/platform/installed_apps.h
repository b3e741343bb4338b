#pragma once
// The package names of the apps installed on the device, for choosing between an app link and its
// web page.
#include <string>
#include <vector>

namespace platform {

class InstalledApps {
 public:
  virtual ~InstalledApps() = default;
  virtual std::vector<std::string> Packages() const = 0;
  bool IsInstalled(const std::string& package) const;
};

// A desktop has no Android packages, so every link goes to its web page.
class DesktopInstalledApps final : public InstalledApps {
 public:
  std::vector<std::string> Packages() const override { return {}; }
};

}  // namespace platform
