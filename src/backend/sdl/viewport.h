#pragma once
// Pure geometry of the portrait viewport, kept apart from SDL so that it can be tested alone.
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"

namespace backend::sdl {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const ViewRect&) const = default;
};

// The game viewport inside an output of w x h pixels: all of it, unless it is wider than 9:16;
// then a centred 9:16 band of full height.
ViewRect FitPortrait(int w, int h);

// A point in window points (mouse coordinates, y down) to viewport pixels with the origin at the
// bottom-left, y up. The window is winW x winH points and outW x outH pixels (HiDPI: more pixels).
engine::Vec2 WindowPointToView(float x, float y, int winW, int winH, int outW, int outH,
                               const ViewRect& view);

// The renderer cannot repeat a picture, so a textured triangle whose uvs leave 0..1 is cut along
// the whole-number uv lines and every piece is shifted back into 0..1. Triangles already inside
// are appended as they are.
void AppendWrapped(const engine::Vertex* tri, std::vector<engine::Vertex>& out);

// An axis-aligned quad of one colour, laid out as DrawList::AddQuad lays it out, unflipped: its
// rectangle in pixels and its uv range (which may leave 0..1: the picture repeats).
struct PlainQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  engine::Color color;
};
// The six vertices as such a quad, or nothing when they are not one (turned, flipped, shaded).
std::optional<PlainQuad> AsPlainQuad(const engine::Vertex* six);

// One copy of a texture's texels [sx, sx + sw) x [sy, sy + sh) to a rectangle in pixels.
struct TileCopy {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  float dx = 0, dy = 0, dw = 0, dh = 0;
};
// The copies of a texW x texH texture that draw the quad: one per whole uv cell it covers, each
// from whole texels, its rectangle stretched to match (so it may pass the quad's edge by under a
// texel: clip to the quad). Nothing for an empty quad or texture; at most 64 cells a side.
std::vector<TileCopy> TileCopies(const PlainQuad& q, int texW, int texH);

}  // namespace backend::sdl
