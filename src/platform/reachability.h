#pragma once
// Whether the device has any network to reach the internet through. It answers for the moment it
// is asked; nothing is cached.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual bool InternetReachable() const = 0;
};

// The desktop counts any interface that is up and running and is not the loopback one.
class DesktopReachability final : public Reachability {
 public:
  struct Interface {
    std::string name;
    unsigned flags = 0;  // IFF_* of <net/if.h>
  };
  using InterfaceLister = std::function<std::vector<Interface>()>;

  explicit DesktopReachability(InterfaceLister lister = SystemInterfaces);
  bool InternetReachable() const override;

  static bool CountsAsNetwork(const Interface& i);
  // getifaddrs; empty when it fails.
  static std::vector<Interface> SystemInterfaces();

 private:
  InterfaceLister lister_;
};

}  // namespace platform
