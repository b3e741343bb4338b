#pragma once
// What the engine hands the backend each frame: textured triangles and text, in pixels, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class BlendMode : std::uint8_t { Alpha, Additive };

struct Vertex {
  Vec2 position;  // pixels, origin top-left, y down (the backend's convention)
  Color color;
  Vec2 uv;
};

enum class TextAlign : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

struct TextStyle {
  float size = 40;  // pixels
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  bool wrap = true;   // wrap at the box width; "\n" always breaks
  float outline = 0;  // outline thickness in pixels
  Color outlineColor = Color::Black();
  bool shadow = false;
};

struct DrawCommand {
  enum class Kind : std::uint8_t { Triangles, Text };
  Kind kind = Kind::Triangles;
  BlendMode blend = BlendMode::Alpha;
  std::string picture;  // Triangles: picture name; empty = untextured
  int firstVertex = 0;  // Triangles: range in DrawList::vertices, a multiple of 3
  int vertexCount = 0;
  std::string text;                              // Text
  TextStyle style;                               // Text
  float boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // Text: the box, pixels, top-left origin
  float rotation = 0;                            // Text: degrees, about the box centre
};

struct DrawList {
  Color clearColor = Color::Black();
  std::vector<Vertex> vertices;
  std::vector<DrawCommand> commands;

  // Keeps the room of the frame before for the next, unless that frame used under a quarter of
  // it: the room a busier screen took (the shop's pages, hundreds of kilobytes) goes with it.
  void Clear() {
    ClearKeepingRoom(vertices);
    ClearKeepingRoom(commands);
  }
  // A quad from four corners (clockwise from top-left) and the uv rectangle (u0,v0)-(u1,v1).
  void AddQuad(const std::string& picture, BlendMode blend, const Vec2 corners[4], Color color,
               float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
  void AddTriangles(const std::string& picture, BlendMode blend, const std::vector<Vertex>& tris);
  void AddText(std::string text, const TextStyle& style, float x, float y, float w, float h,
               float rotation = 0);

 private:
  template <typename T>
  static void ClearKeepingRoom(std::vector<T>& v) {
    constexpr std::size_t kSmallBytes = std::size_t(64) << 10;
    const bool oversized = v.capacity() > 4 * v.size() && v.capacity() * sizeof(T) > kSmallBytes;
    v.clear();
    if (oversized) v.shrink_to_fit();
  }
};

// The backend's side of drawing.
class RenderPort {
 public:
  virtual ~RenderPort() = default;
  virtual void Render(const DrawList& list) = 0;
  // Writes the frame drawn last as a PNG; false (and a log line) when it cannot.
  virtual bool CapturePng(const std::string& path) = 0;
};

}  // namespace engine
