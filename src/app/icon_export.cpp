/*
 * Draws the icon at each size and writes it as a PNG, stopping at the first failure and leaving
 * the files already written in place.
 */
#include "app/icon_export.h"

#include <iostream>

#include "art/builtin.h"
#include "backend/sdl/png_writer.h"

namespace app {

int ExportIcons(const std::string& folder, const std::string& name) {
  for (const int size : art::AppIconSizes()) {
    const art::Image icon = art::MakeAppIcon(size);
    const std::string px = std::to_string(size);
    const std::string path = folder + "/" + px + "x" + px + "/apps/" + name + ".png";
    std::string error;
    if (!backend::sdl::WritePngRgba(path, icon.width, icon.height, icon.rgba.data(), &error)) {
      std::cerr << "orbelia: --export-icon: " << error << "\n";
      return 1;
    }
    // Printed after the write has succeeded, so a failed file's path is not listed.
    std::cout << path << "\n";
  }
  return 0;
}

}  // namespace app
