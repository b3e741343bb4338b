#pragma once
// Pure geometry of the portrait viewport, kept apart from SDL so that it can be tested alone.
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

}  // namespace backend::sdl
