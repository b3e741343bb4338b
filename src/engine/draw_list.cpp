/*
 * Builds the frame's vertices and commands in drawing order. Triangles that follow each other with
 * the same picture and blend mode extend the last command instead of adding one; looking no
 * further back than that command keeps the order in which things cover each other.
 */
#include "engine/draw_list.h"

namespace engine {

namespace {
bool SameBatch(const DrawCommand& c, const std::string& picture, BlendMode blend, int nextVertex) {
  return c.kind == DrawCommand::Kind::Triangles && c.picture == picture && c.blend == blend &&
         c.firstVertex + c.vertexCount == nextVertex;
}
}  // namespace

void DrawList::AddQuad(const std::string& picture, BlendMode blend, const Vec2 corners[4],
                       Color color, float u0, float v0, float u1, float v1) {
  const int first = static_cast<int>(vertices.size());
  const Vertex tl{corners[0], color, {u0, v0}}, tr{corners[1], color, {u1, v0}},
      br{corners[2], color, {u1, v1}}, bl{corners[3], color, {u0, v1}};
  // The two triangles share the diagonal from top-left to bottom-right; without an index list its
  // ends are repeated, hence six vertices.
  vertices.insert(vertices.end(), {tl, tr, br, tl, br, bl});
  if (!commands.empty() && SameBatch(commands.back(), picture, blend, first)) {
    // Three quads in a row with one picture and blend mode end as one command of 18 vertices.
    commands.back().vertexCount += 6;
    return;
  }
  DrawCommand c;
  c.picture = picture;
  c.blend = blend;
  c.firstVertex = first;
  c.vertexCount = 6;
  commands.push_back(std::move(c));
}

void DrawList::AddTriangles(const std::string& picture, BlendMode blend,
                            const std::vector<Vertex>& tris) {
  // Keeps commands of zero vertices out of the list.
  if (tris.empty()) return;
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), tris.begin(), tris.end());
  if (!commands.empty() && SameBatch(commands.back(), picture, blend, first)) {
    commands.back().vertexCount += static_cast<int>(tris.size());
    return;
  }
  DrawCommand c;
  c.picture = picture;
  c.blend = blend;
  c.firstVertex = first;
  c.vertexCount = static_cast<int>(tris.size());
  commands.push_back(std::move(c));
}

void DrawList::AddText(std::string text, const TextStyle& style, float x, float y, float w, float h,
                       float rotation) {
  // Text adds no vertices, but as the last command it ends the batch before it.
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = std::move(text);
  c.style = style;
  c.boxX = x;
  c.boxY = y;
  c.boxW = w;
  c.boxH = h;
  c.rotation = rotation;
  commands.push_back(std::move(c));
}

}  // namespace engine
