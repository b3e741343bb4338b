#pragma once
// A canvas of float RGBA that shapes are painted onto, then turned into an 8-bit Image.
// Pixels are kept premultiplied so every blend is a single exact formula; At() and ToImage()
// hand them back as straight alpha.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "art/color.h"
#include "art/geometry.h"
#include "art/library.h"
#include "art/parallel.h"
#include "art/shape.h"

namespace art {

struct Stop {
  float at;  // 0..1 along the gradient
  Color color;
};

// Stops of a bell-shaped falloff from the alpha of `c` at the centre to nothing at the edge: the
// soft glows.
std::vector<Stop> BellStops(Color c, float sharpness = 3.f, int count = 12);

// What a shape is filled with: a colour, a gradient or any function of the canvas position.
class Paint {
 public:
  Paint(Color c);  // NOLINT: a colour is a paint
  static Paint Solid(Color c) { return Paint(c); }
  // Stops need not be sorted; beyond the ends the end colours hold.
  static Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static Paint Radial(Vec2 center, float radius, std::vector<Stop> stops);
  // Radial with its own x and y radii (an oval glow or the sheen of a canopy).
  static Paint Oval(Vec2 center, float rx, float ry, std::vector<Stop> stops);
  static Paint Custom(std::function<Color(Vec2)> colorAt);
  // Two-stop shorthands.
  static Paint Linear(Vec2 from, Vec2 to, Color a, Color b) {
    return Linear(from, to, {{0, a}, {1, b}});
  }
  static Paint Radial(Vec2 center, float radius, Color inner, Color outer) {
    return Radial(center, radius, {{0, inner}, {1, outer}});
  }

  Color At(Vec2 p) const;  // straight alpha
  bool IsSolid() const { return kind_ == Kind::Solid; }

 private:
  enum class Kind { Solid, Linear, Radial, Custom };
  Paint() = default;
  void BuildRamp(std::vector<Stop> stops);
  std::array<float, 4> PremulAt(Vec2 p) const;
  friend class Canvas;

  Kind kind_ = Kind::Solid;
  Color solid_;
  Vec2 origin_, axis_;  // linear: t = dot(p - origin, axis); radial: scaled distance
  Vec2 scale_{1, 1};    // radial: 1 / radii
  std::shared_ptr<const std::vector<std::array<float, 4>>> ramp_;  // premultiplied samples
  std::shared_ptr<const std::function<Color(Vec2)>> custom_;
};

enum class Blend {
  Over,      // normal painting
  Add,       // light: glows, flames, sparkles
  Multiply,  // shade
  Screen,    // soft light
  Atop,      // paint only where the canvas already has content, keeping its alpha
  Under,     // paint behind what is there (shadows, outer glows)
  Erase,     // cut holes: removes alpha by the paint's alpha
  Replace,   // set the pixels, ignoring what was there
};

// The bytes of floats that canvases hold now, and the most they held at once since the last
// ResetCanvasPeak(): what painting costs beyond the pictures it makes.
std::size_t CanvasBytes();
std::size_t CanvasPeakBytes();
void ResetCanvasPeak();

class Canvas {
 public:
  Canvas(int width, int height, Color fill = kTransparent);
  static Canvas FromImage(const Image& image);
  Canvas(const Canvas& other);
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(const Canvas& other);
  Canvas& operator=(Canvas&& other) noexcept;
  ~Canvas();
  // Rows [y0, y1) of a width x height picture, drawn in the picture's own coordinates and
  // clipped to those rows: a big picture painted a band at a time holds one band of floats
  // (see PaintInBands). Every pixel comes out as it would on the whole canvas.
  static Canvas Band(int width, int height, int y0, int y1, Color fill = kTransparent);

  int Width() const { return width_; }
  int Height() const { return height_; }  // of the whole picture, also for a band
  int FirstRow() const { return y0_; }    // the rows held: [FirstRow, EndRow)
  int EndRow() const { return y1_; }

  void Clear(Color c = kTransparent);
  // Anti-aliased fill; `opacity` scales the paint's alpha.
  void Fill(const Shape& shape, const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  // The outline of `shape`, `width` wide, centred on its edge.
  void Stroke(const Shape& shape, float width, const Paint& paint, Blend blend = Blend::Over,
              float opacity = 1);
  // Every pixel.
  void FillAll(const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  // Light around a shape: full `color` inside (when `inside`), fading smoothly to nothing at
  // `radius` pixels outside its edge.
  void Glow(const Shape& shape, Color color, float radius, Blend blend = Blend::Add,
            bool inside = true);

  // Shading just inside the edge of `shape`, `width` pixels deep, painted only where the canvas
  // has content: edges facing `toLight` (a direction, y down) catch `highlight`, edges facing
  // away fall into `shadow`. Makes a flat fill look raised or rounded.
  void Bevel(const Shape& shape, float width, Vec2 toLight, Color highlight, Color shadow);
  // `color` fading in towards the edge of `shape` from `width` pixels inside (an inner shadow
  // or rim light), painted only where the canvas has content.
  void InnerShade(const Shape& shape, float width, Color color, Blend blend = Blend::Atop);

  // Gaussian-like blur (three box passes per axis). With `wrap`, the canvas is treated as a
  // tile, so a seamless texture stays seamless. It reads the rows around each pixel: on a band
  // it blurs the band alone, which is not a band of the blurred picture.
  void Blur(float radius, bool wrap = false);
  // A blurred copy of this canvas's alpha in `color`, put behind the content: drop shadows
  // (with an offset) and outer glows (without).
  void AddShadow(float radius, Color color, Vec2 offset = {}, float strength = 1);

  // Composites another canvas at an integer offset.
  void Draw(const Canvas& src, Vec2 offset = {}, Blend blend = Blend::Over, float opacity = 1);
  // Composites another canvas through `m` (source pixels to this canvas), sampled bilinearly.
  void DrawTransformed(const Canvas& src, const Affine& m, Blend blend = Blend::Over,
                       float opacity = 1);

  // Rewrites each pixel from its centre position and current straight colour.
  void Apply(const std::function<Color(Vec2 position, Color current)>& fn);
  // Sets every pixel of rows [y0, y1) to `colorAt(x, y)` (straight alpha), without the cost
  // of a std::function call per pixel: for per-pixel generators such as noise backgrounds.
  template <class F>
  void Generate(F&& colorAt, int y0 = 0, int y1 = -1) {
    if (y1 < 0 || y1 > y1_) y1 = y1_;
    for (int y = std::max(y0_, y0); y < y1; ++y) {
      float* p = Px(0, y);
      for (int x = 0; x < width_; ++x, p += 4) {
        const Color c = colorAt(x, y);
        const float a = c.a < 0 ? 0 : (c.a > 1 ? 1 : c.a);
        p[0] = c.r * a;
        p[1] = c.g * a;
        p[2] = c.b * a;
        p[3] = a;
      }
    }
  }

  Color At(int x, int y) const;  // straight alpha; transparent outside the canvas
  void Set(int x, int y, Color c);
  // Composites one colour onto one pixel.
  void Plot(int x, int y, Color c, Blend blend = Blend::Over);

  // With `dither`, adds a tiny fixed pattern before rounding to 8 bits so smooth gradients do
  // not band. A band gives the picture of its own rows.
  Image ToImage(bool dither = false) const;
  // The rows held, rounded as ToImage does, into their place in `picture` (Width x Height).
  void WriteRows(Image& picture, bool dither = false) const;

 private:
  Canvas(int width, int height, int y0, int y1, Color fill);
  float* Px(int x, int y) { return &px_[(size_t(y - y0_) * size_t(width_) + size_t(x)) * 4]; }
  const float* Px(int x, int y) const {
    return &px_[(size_t(y - y0_) * size_t(width_) + size_t(x)) * 4];
  }
  bool Holds(int x, int y) const { return x >= 0 && x < width_ && y >= y0_ && y < y1_; }
  // Rounds the rows held into `out`, laid out as those rows of an 8-bit picture.
  void Quantize(std::uint8_t* out, bool dither) const;
  // Paints `paint` through a coverage that is a function of the shape's distance: zero from
  // `outer` outwards and constant from `inner` inwards, which lets whole tiles be skipped or
  // filled without evaluating the shape per pixel.
  template <class CoverageFn>
  void Cover(const Shape& shape, const Rect& area, const Paint& paint, Blend blend, float opacity,
             const CoverageFn& coverage, float outer, float inner, bool refine);

  int width_ = 0, height_ = 0;
  int y0_ = 0, y1_ = 0;    // the rows held
  std::vector<float> px_;  // premultiplied RGBA of the rows held
};

// Composites premultiplied `src` at `coverage` onto premultiplied `dst` (both RGBA).
void BlendPixel(float* dst, const float* src, Blend blend, float coverage = 1);

// Canvas::Generate over bands of rows in parallel: `colorAt` must be safe to call from
// several threads at once (read-only captures).
template <class F>
void GenerateParallel(Canvas& canvas, const F& colorAt) {
  const int first = canvas.FirstRow();
  ParallelRows(canvas.EndRow() - first,
               [&](int y0, int y1) { canvas.Generate(colorAt, first + y0, first + y1); });
}

// Rows per band of PaintInBands: a 1080-wide band is about 2 MB of floats.
constexpr int kBandRows = 128;

// A width x height picture painted a band of rows at a time, so that only one band's floats
// are held at once, never the whole canvas. `paint` runs once per band and paints the whole
// picture each time; what falls outside the band is clipped (and cheap). Its result must not
// depend on other rows than the pixel's own (no Blur or AddShadow), nor on how often it runs.
// The picture equals the one painted on a whole canvas, byte for byte.
Image PaintInBands(int width, int height, const std::function<void(Canvas&)>& paint,
                   bool dither = false, int bandRows = kBandRows);

}  // namespace art
