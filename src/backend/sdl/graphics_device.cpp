/*
 * Looks for graphics device nodes by name under the given directory on desktop Linux; other
 * platforms report a device without looking.
 */
#include "backend/sdl/graphics_device.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace backend::sdl {

bool HasGraphicsDevice(const std::string& devRoot) {
#if defined(__linux__) && !defined(__ANDROID__)
  namespace fs = std::filesystem;
  const fs::path root(devRoot);
  std::error_code ec;
  if (fs::exists(root / "dxg", ec)) return true;
  auto anyStartingWith = [&](const fs::path& dir, std::initializer_list<const char*> prefixes) {
    std::error_code walk;
    // A missing or unreadable directory sets the error code and ends the loop, so it counts as no
    // match instead of throwing.
    for (fs::directory_iterator it(dir, walk), end; !walk && it != end; it.increment(walk)) {
      const std::string name = it->path().filename().string();
      for (const char* p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    }
    return false;
  };
  return anyStartingWith(root / "dri", {"card", "renderD"}) || anyStartingWith(root, {"nvidia"});
#else
  (void)devRoot;
  return true;
#endif
}

}  // namespace backend::sdl
