// How alike the ship pictures look at shop-card size: every pair of top views, drawn at the
// given size over a dark card, compared pixel by pixel in CIELAB (mean colour difference over
// the ship's area), once as seen with full colour vision and once through a simulation of
// red-green colour blindness (deuteranopia). Prints the closest pairs of each.
// Usage: ship_pairs [SIZE] [COUNT] [OUT_DIR]   (OUT_DIR: each ship, top and below, as PNG)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/library.h"
#include "art/ship.h"
#include "art/skins.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

using Lab = std::array<float, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab ToLab(double r, double g, double b) {  // linear sRGB -> CIELAB (D65)
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {float(116 * f(y) - 16), float(500 * (f(x) - f(y))), float(200 * (f(y) - f(z)))};
}

struct View {
  std::vector<Lab> normal, deutan;
  std::vector<bool> covered;
};

View Prepare(const art::Image& im) {
  const double card[3] = {Linear(0x1C / 255.0), Linear(0x22 / 255.0), Linear(0x3A / 255.0)};
  View v;
  const std::size_t n = std::size_t(im.width) * std::size_t(im.height);
  v.normal.resize(n), v.deutan.resize(n), v.covered.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = im.rgba[i * 4 + 3] / 255.0;
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = Linear(im.rgba[i * 4 + k] / 255.0) * a + card[k] * (1 - a);
    v.covered[i] = a > 0.1;
    v.normal[i] = ToLab(c[0], c[1], c[2]);
    // Machado, Oliveira and Fernandes (2009), deuteranopia at full severity.
    const double r = 0.367322 * c[0] + 0.860646 * c[1] - 0.227968 * c[2];
    const double g = 0.280085 * c[0] + 0.672501 * c[1] + 0.047413 * c[2];
    const double b = -0.011820 * c[0] + 0.042940 * c[1] + 0.968881 * c[2];
    v.deutan[i] = ToLab(std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0));
  }
  return v;
}

double Difference(const View& a, const View& b, bool deutan) {
  const auto& la = deutan ? a.deutan : a.normal;
  const auto& lb = deutan ? b.deutan : b.normal;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < la.size(); ++i) {
    if (!a.covered[i] && !b.covered[i]) continue;
    const double dl = la[i][0] - lb[i][0], da = la[i][1] - lb[i][1], db = la[i][2] - lb[i][2];
    sum += std::sqrt(dl * dl + da * da + db * db);
    ++n;
  }
  return n ? sum / double(n) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc > 1 ? std::atoi(argv[1]) : 200;
  const int count = argc > 2 ? std::atoi(argv[2]) : 8;
  const std::string out = argc > 3 ? argv[3] : "";
  std::vector<std::string> names;
  std::vector<View> views;
  for (const art::ShipSkin& s : art::ShipSkins()) {
    const art::Image im = art::MakeShip(s.design, size);
    names.push_back(s.name);
    views.push_back(Prepare(im));
    if (!out.empty()) {
      art::ShipDesign below = s.design;
      below.underside = true;
      const art::Image u = art::MakeShip(below, size);
      stbi_write_png((out + "/" + s.name + ".png").c_str(), im.width, im.height, 4, im.rgba.data(),
                     im.width * 4);
      stbi_write_png((out + "/" + s.name + " underside.png").c_str(), u.width, u.height, 4,
                     u.rgba.data(), u.width * 4);
    }
  }
  for (bool deutan : {false, true}) {
    struct Pair {
      double d;
      std::size_t a, b;
    };
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < views.size(); ++a)
      for (std::size_t b = a + 1; b < views.size(); ++b)
        pairs.push_back({Difference(views[a], views[b], deutan), a, b});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.d < y.d; });
    std::printf("%zu pairs at %d px, %s; closest (mean dE over the ships):\n", pairs.size(), size,
                deutan ? "deuteranopia" : "full colour vision");
    for (int i = 0; i < count && i < int(pairs.size()); ++i)
      std::printf("  %6.2f  %s / %s\n", pairs[size_t(i)].d, names[pairs[size_t(i)].a].c_str(),
                  names[pairs[size_t(i)].b].c_str());
  }
  return 0;
}
