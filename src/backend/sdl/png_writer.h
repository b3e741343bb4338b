#pragma once
// PNG files from pixels in memory: the screenshots, and the icons the program exports.
#include <cstdint>
#include <string>

namespace backend::sdl {

// Writes w x h RGB8 pixels (rows of stride bytes, top row first) to path, making its parent
// folders. The file appears whole or not at all (written aside, then renamed over the old one).
// False with a one-line reason in *error when it cannot.
bool WritePngRgb(const std::string& path, int w, int h, const std::uint8_t* rgb, int stride,
                 std::string* error);
// The same for straight-alpha RGBA8 pixels, rows packed.
bool WritePngRgba(const std::string& path, int w, int h, const std::uint8_t* rgba,
                  std::string* error);

}  // namespace backend::sdl
