#pragma once
// Shared by the backend tests: a headless platform, the frame it drew read back from PNG, and the
// fixture pictures and sounds the tests draw and play.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/platform.h"

namespace backend_test {

struct Pixel {
  int r = 0, g = 0, b = 0;
};

struct Frame {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  Pixel At(int x, int y) const;
};

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int count = 0;
  bool Empty() const { return count == 0; }
  int Width() const { return Empty() ? 0 : maxX - minX + 1; }
  int Height() const { return Empty() ? 0 : maxY - minY + 1; }
  float CentreX() const { return (minX + maxX) * 0.5f; }
  float CentreY() const { return (minY + maxY) * 0.5f; }
};

// The bounding box and count of pixels in [x0,x1) x [y0,y1) that satisfy pred.
Box Find(const Frame& f, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& pred);

// A folder of its own for the running test, emptied on its first use in that test.
std::string TempDir();

std::unique_ptr<backend::sdl::Platform> OpenHeadless(int w = 540, int h = 960);

// CapturePng into a fresh file under TempDir(), then decoded; w == 0 when either step failed.
Frame Capture(backend::sdl::Platform& p, const std::string& name = "frame.png");

// "backend_test.halves": 4x4, left half green, right half blue.
// "backend_test.edge": 2x1, opaque white then transparent black.
// "backend_test.tone": 0.1 s of a loud sine.
void RegisterFixtures();

// Collects engine::Log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  int CountContaining(const std::string& part) const;
  std::vector<std::string> lines;

 private:
  std::function<void(std::string_view)> previous_;
};

}  // namespace backend_test
