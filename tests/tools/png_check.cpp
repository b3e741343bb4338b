// Says whether a PNG is a picture of the size wanted with something drawn in it: more than a
// tenth of its pixels visible and more than a few colours among them. One line either way; the
// exit status is 1 when it is not.
#include <cstdio>
#include <cstdlib>
#include <set>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orbelia_png_check FILE WIDTH HEIGHT\n");
    return 2;
  }
  const char* path = argv[1];
  const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(path, &w, &h, &channels, 4);
  if (!px) {
    std::printf("%s: not a readable PNG (%s)\n", path, stbi_failure_reason());
    return 1;
  }
  long visible = 0;
  std::set<unsigned> colours;
  for (long i = 0; i < long(w) * h; ++i) {
    const unsigned char* p = px + i * 4;
    if (p[3] < 16) continue;
    ++visible;
    // Coarse: dithering alone must not pass for a picture.
    colours.insert(unsigned(p[0] >> 4) << 8 | unsigned(p[1] >> 4) << 4 | unsigned(p[2] >> 4));
  }
  stbi_image_free(px);
  const bool sized = w == wantW && h == wantH;
  const bool drawn = visible * 10 > long(w) * h && colours.size() > 8;
  const long pixels = long(w) * h;
  std::printf("%s: %dx%d, %ld%% visible, %zu colours%s\n", path, w, h,
              pixels > 0 ? visible * 100 / pixels : 0, colours.size(),
              !sized   ? " (the wrong size)"
              : !drawn ? " (blank)"
                       : "");
  return sized && drawn ? 0 : 1;
}
