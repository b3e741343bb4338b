#include "engine/render.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

Vec2 Camera::WorldToScreen(Vec2 w, int sw, int sh) const {
  const Vec2 c = gameObject().Position().XY();
  const float ppu = PixelsPerUnit(sh);
  return {(w.x - c.x) * ppu + sw * 0.5f, (w.y - c.y) * ppu + sh * 0.5f};
}

Vec2 Camera::ScreenToWorld(Vec2 s, int sw, int sh) const {
  const Vec2 c = gameObject().Position().XY();
  const float ppu = PixelsPerUnit(sh);
  return {(s.x - sw * 0.5f) / ppu + c.x, (s.y - sh * 0.5f) / ppu + c.y};
}

namespace {

// Draws [u0, u0 + span) of a wrapping picture along one axis as at most two pieces in 0..1.
struct Piece {
  float from, to, u0, u1;
};  // from/to: 0..1 along the quad
int WrapPieces(float offset, float span, Piece out[8]) {
  // Tiling over several repeats is rare (a backdrop uses one); cap the pieces.
  int n = 0;
  float u = offset - std::floor(offset);
  float done = 0;
  while (done < span - 1e-6f && n < 8) {
    const float take = std::min(1.f - u, span - done);
    out[n++] = {done / span, (done + take) / span, u, u + take};
    done += take;
    u = 0;
  }
  return n;
}

void EmitSprite(DrawList& list, const SpriteRenderer& sr, const Affine& toPx) {
  if (sr.color.a <= 0.f) return;
  const Affine m = toPx.Then(sr.gameObject().LocalToWorld());
  const float hx = sr.size.x * 0.5f, hy = sr.size.y * 0.5f;
  auto corner = [&](float fx, float fy) { return m.Apply({-hx + 2 * hx * fx, hy - 2 * hy * fy}); };
  Piece px[8], py[8];
  const int nx = WrapPieces(sr.textureOffset.x, sr.textureScale.x, px);
  // v runs down the picture while the offset moves the picture up the quad as it grows.
  const int ny = WrapPieces(-sr.textureOffset.y, sr.textureScale.y, py);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Piece& a = px[i];
      const Piece& b = py[j];
      const Vec2 corners[4] = {corner(a.from, b.from), corner(a.to, b.from), corner(a.to, b.to),
                               corner(a.from, b.to)};
      float u0 = a.u0, u1 = a.u1, v0 = b.u0, v1 = b.u1;
      if (sr.flipX) std::swap(u0, u1);
      if (sr.flipY) std::swap(v0, v1);
      list.AddQuad(sr.picture, sr.blend, corners, sr.color, u0, v0, u1, v1);
    }
}

}  // namespace

const DrawList& World::BuildDrawList() {
  drawList_.Clear();
  Camera* cam = MainCamera();
  const int sw = screen_.width, sh = screen_.height;
  if (cam) {
    drawList_.clearColor = cam->backgroundColor;
    const float ppu = cam->PixelsPerUnit(sh);
    const Vec2 c = cam->gameObject().Position().XY();
    Affine toPx;  // world to pixels, y down
    toPx.a = ppu;
    toPx.d = -ppu;
    toPx.tx = sw * 0.5f - c.x * ppu;
    toPx.ty = sh * 0.5f + c.y * ppu;

    // The two kinds from their own lists: a screen of UI elements has thousands of components
    // that are neither.
    std::vector<DrawItem>& items = drawItems_;
    items.clear();
    for (Component* comp : ComponentsOf<SpriteRenderer>()) {
      GameObject& o = comp->gameObject();
      if (!comp->enabled || !o.activeInHierarchy()) continue;
      items.push_back({static_cast<SpriteRenderer*>(comp)->sortingOrder, o.Position().z, o.id(),
                       comp, nullptr});
    }
    for (Component* comp : ComponentsOf<ParticleSystem>()) {
      GameObject& o = comp->gameObject();
      if (!comp->enabled || !o.activeInHierarchy() || o.Root().GetComponent<Canvas>()) continue;
      auto* ps = static_cast<ParticleSystem*>(comp);
      items.push_back({ps->sortingOrder, o.Position().z, o.id(), comp, ps});
    }
    // Lower sorting order first; within one, farther (larger z) first; then creation order (on
    // one object, the order of its components).
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      if (a.id != b.id) return a.id < b.id;
      const auto& all = a.c->gameObject().components();
      const auto slot = [&all](const Component* c) {
        return std::find_if(all.begin(), all.end(), [c](const auto& p) { return p.get() == c; });
      };
      return slot(a.c) < slot(b.c);
    });
    for (const DrawItem& it : items) {
      if (it.particles)
        it.particles->AppendDraw(drawList_, toPx, ppu);
      else
        EmitSprite(drawList_, *static_cast<SpriteRenderer*>(it.c), toPx);
    }
  }
  ui_->Draw(drawList_);
  if (!notice_.empty() && time_.realtimeSinceStartup >= noticeUntil_) notice_.clear();
  if (!notice_.empty() && sw > 0 && sh > 0) {
    // A dark band low on the screen, in the size of the UI canvas's text.
    const float unit = std::min(sw / 1080.f, sh / 1920.f);
    // Taller by a line for each line break, so a notice of two lines sits inside its band.
    const auto breaks = static_cast<float>(std::count(notice_.begin(), notice_.end(), '\n'));
    const float w = std::min(float(sw) - 40 * unit, 940 * unit), h = (130 + 54 * breaks) * unit;
    const float x = (sw - w) * 0.5f, y = sh - 220 * unit - h;
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    drawList_.AddQuad("", BlendMode::Alpha, corners, Color(0.02f, 0.03f, 0.1f, 0.92f));
    TextStyle style;
    style.size = 44 * unit;
    style.bold = true;
    style.color = Color::White();
    drawList_.AddText(notice_, style, x + 20 * unit, y, w - 40 * unit, h);
  }
  return drawList_;
}

void World::ShowNotice(std::string text, double seconds) {
  notice_ = std::move(text);
  noticeUntil_ = time_.realtimeSinceStartup + seconds;
}

}  // namespace engine
