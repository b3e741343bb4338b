#pragma once
// Where the desktop keeps the player's data and the cache.
#include <string>

namespace app {

// $XDG_DATA_HOME/orbelia, else ~/.local/share/orbelia; `override` wins when not empty.
std::string DataFolder(const std::string& override);
// `cache` inside the --data-dir folder when one is given (every file the program writes stays
// under the folders it was given); else $XDG_CACHE_HOME/orbelia, else ~/.cache/orbelia.
std::string CacheFolder(const std::string& dataDirFlag);
// Creates the folder and its parents; false with a reason when it cannot.
bool EnsureFolder(const std::string& path, std::string* error);

}  // namespace app
