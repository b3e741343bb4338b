/*
 * Picks the folders for data and cache and creates folders on request. A folder given by the
 * caller wins, then an absolute path in the XDG variable, then a place under HOME, and last the
 * system's temporary folder.
 */
#include "app/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  // The XDG rules allow absolute paths only, so a relative value counts as unset.
  if (const char* v = std::getenv(variable); v && *v == '/') return std::string(v) + "/orbelia";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/" + fallbackUnderHome + "/orbelia";
  return std::filesystem::temp_directory_path().string() + "/orbelia";
}

}  // namespace

std::string DataFolder(const std::string& override) {
  return override.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : override;
}

std::string CacheFolder(const std::string& dataDirFlag) {
  // A folder given on the command line holds everything the program writes.
  if (!dataDirFlag.empty()) return dataDirFlag + "/cache";
  return XdgFolder("XDG_CACHE_HOME", ".cache");
}

bool EnsureFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Asked only when ec is clear; catches a path that exists as something else.
  if (ec || !std::filesystem::is_directory(path)) {
    if (error)
      *error = "cannot use the folder '" + path + "': " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

}  // namespace app
