#include "platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <utility>

namespace platform {

DesktopReachability::DesktopReachability(InterfaceLister lister) : lister_(std::move(lister)) {}

bool DesktopReachability::CountsAsNetwork(const Interface& i) {
  return (i.flags & IFF_UP) && (i.flags & IFF_RUNNING) && !(i.flags & IFF_LOOPBACK);
}

bool DesktopReachability::InternetReachable() const {
  if (!lister_) return false;
  for (const Interface& i : lister_())
    if (CountsAsNetwork(i)) return true;
  return false;
}

std::vector<DesktopReachability::Interface> DesktopReachability::SystemInterfaces() {
  std::vector<Interface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  // One entry per address: an interface with several addresses appears more than once, which
  // the any-of test above does not mind.
  for (ifaddrs* a = list; a; a = a->ifa_next)
    out.push_back({a->ifa_name ? a->ifa_name : "", a->ifa_flags});
  freeifaddrs(list);
  return out;
}

}  // namespace platform
