/*
 * Checks how network interface flags decide whether the internet counts as reachable.
 * DesktopReachability asks a supplied function for the interface list, so the first two tests feed
 * it invented lists, while the last reads the machine's own.
 */
#include "platform/reachability.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <vector>

namespace platform {
namespace {

using Interface = DesktopReachability::Interface;

TEST(ReachabilityTest, OnlyAnInterfaceUpAndRunningOtherThanLoopbackCounts) {
  struct Case {
    std::vector<Interface> interfaces;
    bool reachable;
  };
  // One qualifying interface is enough, whatever else is listed; an empty list means unreachable.
  const Case cases[] = {
      {{}, false},
      {{{"lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK}}, false},
      {{{"eth0", IFF_UP}}, false},       // cable out
      {{{"eth0", IFF_RUNNING}}, false},  // switched off
      {{{"eth0", IFF_UP | IFF_RUNNING}}, true},
      {{{"lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK},
        {"wlan0", IFF_UP | IFF_RUNNING | IFF_BROADCAST}},
       true},
      {{{"lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK}, {"eth0", IFF_UP}, {"wlan0", 0}}, false},
  };
  for (const Case& c : cases) {
    DesktopReachability reachability([&] { return c.interfaces; });
    EXPECT_EQ(reachability.InternetReachable(), c.reachable) << c.interfaces.size();
  }
}

TEST(ReachabilityTest, AsksAgainEachTime) {
  std::vector<Interface> now;
  // Captured by reference, so the later assignment changes what the next call sees. An answer
  // remembered from the first call would fail the test.
  DesktopReachability reachability([&] { return now; });
  EXPECT_FALSE(reachability.InternetReachable());
  now = {{"eth0", IFF_UP | IFF_RUNNING}};
  EXPECT_TRUE(reachability.InternetReachable());
}

TEST(ReachabilityTest, TheSystemListAlwaysHoldsTheLoopbackAndItNeverCounts) {
  // Without this flag, a list lacking any loopback would pass with nothing checked.
  bool loopback = false;
  for (const Interface& i : DesktopReachability::SystemInterfaces()) {
    if (i.flags & IFF_LOOPBACK) {
      loopback = true;
      EXPECT_FALSE(DesktopReachability::CountsAsNetwork(i)) << i.name;
    }
  }
  EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace platform
