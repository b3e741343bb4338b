#include "backend/sdl/png_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

// Static, so that another part of the program may compile stb_image_write too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace backend::sdl {
namespace {

// Matches stb's write callback: context is the vector passed along with it, and appending keeps
// earlier pieces if the output comes in several.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool WritePng(const std::string& path, int w, int h, int channels, const std::uint8_t* pixels,
              int stride, std::string* error) {
  const auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (w <= 0 || h <= 0 || !pixels) return fail("no pixels");
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, w, h, channels, pixels, stride) || png.empty())
    return fail("PNG encoding failed");

  // As every write of the game: only a regular file is replaced, never a device, pipe or link.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail(path + " is not a regular file; it is left as it is");
  const std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  }
  // One temporary name per process, as the save files have, so that the start's clean-up can tell a
  // killed writer's leftover from a live one's.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail("cannot open " + temp + ": " + std::strerror(errno));
  const bool written =
      std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  const int savedErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    return fail("cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno));
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::remove(temp.c_str());
    return fail("cannot rename " + temp + " to " + path + ": " + ec.message());
  }
  return true;
}

}  // namespace

bool WritePngRgb(const std::string& path, int w, int h, const std::uint8_t* rgb, int stride,
                 std::string* error) {
  return WritePng(path, w, h, 3, rgb, stride, error);
}

bool WritePngRgba(const std::string& path, int w, int h, const std::uint8_t* rgba,
                  std::string* error) {
  return WritePng(path, w, h, 4, rgba, w * 4, error);
}

}  // namespace backend::sdl
