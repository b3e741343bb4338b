// Telling a machine with a graphics device from one where GL would draw on the CPU.
#include "backend/sdl/graphics_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The cases differ only in which files exist under a made-up device folder, so the result does not
// depend on the machine running the test.
TEST(GraphicsDevice, IsADrmNvidiaOrWslDeviceNode) {
  struct Case {
    const char* what;
    std::vector<const char*> nodes;  // files under the fake /dev
    bool device;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"a terminal and the null device", {"tty0", "null"}, false},
      {"a DRM folder with only its links", {"dri/by-path/pci-0000:00:02.0-render"}, false},
      {"a DRM card", {"dri/card0"}, true},
      {"a DRM render node", {"dri/renderD128"}, true},
      {"NVIDIA's driver", {"nvidiactl", "nvidia0"}, true},
      {"WSL's GPU", {"dxg"}, true},
  };
  const fs::path root =
      fs::path(::testing::TempDir()) / ("orbelia-dev-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder keeps a node of the case before from turning a false into a
    // true.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* node : c.nodes) {
      // A stream creates no folders, so dri or dri/by-path has to exist first.
      fs::create_directories((root / node).parent_path());
      // These are ordinary files, so the true cases hold only while the check does not insist on
      // real device nodes.
      std::ofstream(root / node).put('\n');
    }
    EXPECT_EQ(backend::sdl::HasGraphicsDevice(root.string()), c.device);
  }
  fs::remove_all(root);
  EXPECT_FALSE(backend::sdl::HasGraphicsDevice(root.string())) << "no such folder";
}

}  // namespace
