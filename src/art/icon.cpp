// The program's icon for desktop menus and docks: the start menu's ship in front of its planet,
// on a rounded tile of night sky that reads on light and dark panels alike.
#include <algorithm>
#include <cmath>

#include "art/builtin.h"
#include "art/painter.h"
#include "art/ship.h"

namespace art {
namespace {

// Premultiplied box average of k x k blocks: a small icon painted large and reduced keeps
// the outline's weight where painting it small would lose it under a pixel.
Image Reduce(const Image& big, int k) {
  Image out;
  out.width = big.width / k;
  out.height = big.height / k;
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < k; ++j) {
        const std::uint8_t* p =
            &big.rgba[(size_t(y * k + j) * size_t(big.width) + size_t(x * k)) * 4];
        for (int i = 0; i < k; ++i, p += 4) {
          const float a = p[3] / 255.f;
          sum[0] += p[0] * a;
          sum[1] += p[1] * a;
          sum[2] += p[2] * a;
          sum[3] += a;
        }
      }
      std::uint8_t* q = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
      const float n = float(k * k);
      const float a = sum[3] / n;
      for (int c = 0; c < 3; ++c)
        q[c] = a > 0 ? std::uint8_t(std::clamp(std::lround(sum[c] / sum[3]), 0l, 255l)) : 0;
      q[3] = std::uint8_t(std::clamp(std::lround(a * 255.f), 0l, 255l));
    }
  }
  return out;
}

// Painted at `size` pixels; `small` drops the detail that turns to noise below 48 px.
Image PaintIcon(int size, bool small) {
  const float S = float(size);
  Canvas cv(size, size);
  // The tile. Small icons fill their square: a margin there is pixels the ship cannot use.
  const float inset = small ? S * 0.02f : S * 0.06f;
  const Rect tile{inset, inset, S - inset, S - inset};
  const Shape plate = RoundRect(tile, (S - 2 * inset) * 0.22f);
  cv.Fill(plate, Paint::Radial({S * 0.32f, S * 0.28f}, S * 0.95f, Color::Hex(0x2B3580),
                               Color::Hex(0x070A1F)));
  if (!small) {
    // A few stars, fixed: the icon is the same on every build.
    const float stars[][3] = {{0.78f, 0.17f, 1.f}, {0.88f, 0.36f, 0.6f}, {0.62f, 0.27f, 0.5f},
                              {0.2f, 0.8f, 0.7f},  {0.13f, 0.62f, 0.5f}, {0.86f, 0.8f, 0.55f}};
    for (const auto& s : stars)
      cv.Fill(Star({S * s[0], S * s[1]}, 4, S * 0.035f * s[2], S * 0.008f * s[2]),
              Color::Hex(0xFFFFFF).WithAlpha(0.9f), Blend::Atop);
  }
  // The planet, upper left, cut by the tile's edge.
  // Small, it stays whole inside the tile, so that its round edge says what it is.
  const int planetSize = int(S * (small ? 0.66f : 0.78f));
  const float planetAt = S * (small ? 0.32f : 0.36f);
  const Canvas planet = Canvas::FromImage(MakePlanet(planetSize));
  cv.Draw(planet, {planetAt - float(planetSize) / 2, planetAt - float(planetSize) / 2},
          Blend::Atop);
  // The ship, nose up, over the lower right, with a shadow that parts it from the planet.
  ShipDesign ship = DefaultShip();
  if (small) {
    ship.panelLines = false;
    ship.wingtipLights = false;
    ship.outlineWidth = 1.8f;
  }
  Canvas craft(size, size);
  const float shipSide = S * (small ? 0.92f : 0.66f);
  const Vec2 shipCentre{S * (small ? 0.57f : 0.6f), S * (small ? 0.54f : 0.58f)};
  PaintShip(
      craft, ship,
      Rect::XYWH(shipCentre.x - shipSide / 2, shipCentre.y - shipSide / 2, shipSide, shipSide));
  if (small)  // a pale halo: at a few pixels a dark shadow would vanish into the sky
    craft.AddShadow(S * 0.025f, Color::Hex(0xCFEFFF).WithAlpha(0.8f));
  else
    craft.AddShadow(S * 0.03f, Color::Hex(0x02030C).WithAlpha(0.85f), {S * 0.01f, S * 0.02f});
  cv.Draw(craft);
  // A rim of light on the tile's edge, so the dark square does not sink into a dark panel.
  cv.Stroke(plate.Grown(-S * 0.006f), std::max(1.f, S * 0.012f),
            Color::Hex(0x8FB8FF).WithAlpha(0.55f), Blend::Atop);
  return cv.ToImage(true);
}

}  // namespace

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

Image MakeAppIcon(int size) {
  if (size <= 0) return {};
  if (size >= 64) return PaintIcon(size, false);
  // Four times over and reduced: the ship's outline stays a whole pixel wide.
  const int k = 4;
  return Reduce(PaintIcon(size * k, size < 48), k);
}

}  // namespace art
