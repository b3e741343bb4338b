#pragma once
// The program's icon as PNG files laid out as a desktop icon theme wants them.
#include <string>

namespace app {

// Writes "<folder>/<N>x<N>/apps/<name>.png" for every icon size, creating the folders. Prints one
// line per file to stdout and a reason to stderr on failure; returns the exit code.
int ExportIcons(const std::string& folder, const std::string& name);

}  // namespace app
