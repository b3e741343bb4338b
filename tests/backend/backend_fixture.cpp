/*
 * Turns a headless platform's output into data the tests can check. A test opens the platform,
 * draws, and calls Capture, which goes through a PNG under TempDir to a tightly packed RGB Frame;
 * Find then reduces its pixels to a bounding box. The registered pictures and sound give known
 * input, and LogCapture diverts the log for as long as it lives.
 */
#include "backend_fixture.h"

#include <cmath>
#include <filesystem>

#include "art/library.h"
#include "engine/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace backend_test {

// Rows are packed with no padding, three bytes a pixel: with w = 540, pixel (2, 1) starts at (540
// + 2) * 3 = 1626. x and y must lie inside the frame, as nothing here checks them.
Pixel Frame::At(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Box Find(const Frame& f, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& pred) {
  Box b;
  // Clamped to the frame, so a caller may pass a region that overhangs it. A failed capture, with
  // w and h 0, gives an empty box.
  for (int y = std::max(0, y0); y < std::min(f.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(f.w, x1); ++x)
      if (pred(f.At(x, y))) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

std::string TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have slashes in their names, which would otherwise nest folders.
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::temp_directory_path() / ("orbelia_backend_tests") / name;
  static std::string madeFor;  // wiped once per test, so that later calls keep earlier files
  if (madeFor != name) {
    std::filesystem::remove_all(dir);
    madeFor = name;
  }
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::unique_ptr<backend::sdl::Platform> OpenHeadless(int w, int h) {
  backend::sdl::Options o;
  o.width = w;
  o.height = h;
  o.headless = true;
  std::string error;
  auto p = backend::sdl::Platform::Open(o, &error);
  EXPECT_TRUE(p) << error;
  return p;
}

Frame Capture(backend::sdl::Platform& p, const std::string& name) {
  static int serial = 0;
  const std::string path = TempDir() + "/" + std::to_string(++serial) + "/" + name;
  Frame f;
  if (!p.CapturePng(path)) return f;
  int w = 0, h = 0, n = 0;
  // The final 3 forces RGB whatever the file holds, so the size below is w * h * 3 and n goes
  // unused.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!data) return f;
  f.w = w;
  f.h = h;
  f.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return f;
}

void RegisterFixtures() {
  static bool done = false;
  if (done) return;
  done = true;
  art::RegisterPicture("backend_test.halves", [] {
    art::Image img;
    img.width = img.height = 4;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool left = x < 2;
        img.rgba.insert(img.rgba.end(),
                        {0, std::uint8_t(left ? 255 : 0), std::uint8_t(left ? 0 : 255), 255});
      }
    return img;
  });
  art::RegisterPicture("backend_test.edge", [] {
    art::Image img;  // white, then transparent black: a sprite's edge
    img.width = 2;
    img.height = 1;
    img.rgba = {255, 255, 255, 255, 0, 0, 0, 0};
    return img;
  });
  art::RegisterSound("backend_test.tone", [] {
    art::Sound s;
    s.sampleRate = 22050;
    // 2205 samples, exactly 44 periods of 440 Hz, so a looped tone meets its own start.
    for (int i = 0; i < s.sampleRate / 10; ++i)
      s.samples.push_back(0.8f * std::sin(i * 2 * 3.14159265f * 440 / s.sampleRate));
    return s;
  });
}

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay in place until the destructor restores the
  // previous sink; nested captures must end in reverse order.
  previous_ = engine::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { engine::SetLogSink(previous_); }

int LogCapture::CountContaining(const std::string& part) const {
  int n = 0;
  for (const auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

}  // namespace backend_test
