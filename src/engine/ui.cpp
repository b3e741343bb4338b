/*
 * Lays out, draws and drives the canvas UI. UiSystem::Collect walks each root canvas from its
 * centre outwards, turning anchors and pivots into a Frame per element, and either emits pictures
 * and text to the draw list or gathers hit targets; both come from the same walk, so what is drawn
 * last is also hit first. Pointer and keyboard input both work on such a target list and end in
 * Button::Click. Presses are counted on the button and remembered with a watch on its object,
 * because callbacks may destroy objects between press and release. Drawing pixels run down from
 * the top, input pixels run up from the bottom.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------- components

float Canvas::ScaleFor(int w, int h) const {
  // A screen without size gives 1, so SizeFor and the hit test never divide by zero here.
  if (w <= 0 || h <= 0) return 1;
  // The smaller ratio lets the whole reference area fit. With a 1000 x 2000 reference on a 500 x
  // 1500 screen the ratios are 0.5 and 0.75, so the scale is 0.5 and SizeFor returns 1000 x 3000:
  // the spare room appears as extra canvas units on one axis.
  return std::min(w / referenceWidth, h / referenceHeight);
}

Vec2 Canvas::SizeFor(int w, int h) const {
  const float s = ScaleFor(w, h);
  return {w / s, h / s};
}

// Moves the pivot together with the anchors, so an element at position zero sits inside its
// parent's corner or edge instead of straddling it. sizeDelta and the position are left as they
// were.
void RectTransform::SetAnchor(Anchor a) {
  Vec2 p;
  switch (a) {
    case Anchor::TopLeft:
      p = {0, 1};
      break;
    case Anchor::Top:
      p = {0.5f, 1};
      break;
    case Anchor::TopRight:
      p = {1, 1};
      break;
    case Anchor::Left:
      p = {0, 0.5f};
      break;
    case Anchor::Center:
      p = {0.5f, 0.5f};
      break;
    case Anchor::Right:
      p = {1, 0.5f};
      break;
    case Anchor::BottomLeft:
      p = {0, 0};
      break;
    case Anchor::Bottom:
      p = {0.5f, 0};
      break;
    case Anchor::BottomRight:
      p = {1, 0};
      break;
    case Anchor::Stretch:
      // The two anchors differ here, so layout adds sizeDelta to the parent's size; the shared
      // assignment at the end would collapse them into one point, hence the early return.
      anchorMin = {0, 0};
      anchorMax = {1, 1};
      pivot = {0.5f, 0.5f};
      return;
  }
  anchorMin = anchorMax = pivot = p;
}

void Button::AddListener(std::function<void()> call) {
  // A null target marks a listener bound to no object: Click skips the watch test for it and
  // RemapReferences leaves it alone, so a cloned button runs a copy of the same call.
  onClick_.push_back({nullptr, {}, [call = std::move(call)](GameObject*) { call(); }});
}

void Button::Click() {
  auto listeners = onClick_;  // a listener may add more
  for (auto& l : listeners) {
    // The target may be gone by now (a scene change in an earlier listener).
    if (l.target && l.watch.expired()) continue;
    l.call(l.target);
  }
}

Color Button::StateTint() const {
  if (!interactable) return disabledColor;
  // pressed_ is a count, not a flag: with two fingers on one button the pressed colour stays until
  // both are lifted.
  return pressed_ > 0 ? pressedColor : normalColor;
}

std::unique_ptr<Component> Button::Clone() const {
  auto b = std::make_unique<Button>(*this);
  // The presses being held are recorded against the original's object, so no release would ever
  // bring a copied count back down and the clone would look pressed for good.
  b->pressed_ = 0;
  return b;
}

void Button::RemapReferences(const ObjectMap& map) {
  for (auto& l : onClick_)
    if (l.target) {
      // Target and watch have to change together: Click tests the watch before it calls, and the
      // old one would still follow the original object.
      l.target = map(l.target);
      l.watch = l.target->Watch();
    }
}

// ---------------------------------------------------------------- layout

namespace {

struct Frame {
  Affine m;   // element's local UI units to canvas UI units
  // The local origin is the pivot, so rotation and scale in m turn the element about its pivot and
  // x and y are usually negative.
  Rect rect;  // element's rectangle in its local units
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  bool drawsWithin = false;  // the element's RectTransform::drawsWithin
};

// Places one element inside its parent's rectangle. Example: the parent is {-100, -50, 200, 100},
// both anchors and the pivot are (1, 1), sizeDelta is 40 x 20. Both references become (100, 50),
// the rectangle is {-40, -20, 40, 20}, and so the element covers 60..100 by 30..50, tucked into
// the top-right corner.
Frame ChildFrame(const Frame& parent, const GameObject& o) {
  Frame f;
  f.alpha = parent.alpha;
  f.blocks = parent.blocks;
  f.interactable = parent.interactable;
  const Rect& pr = parent.rect;
  Vec2 size, pivot{0.5f, 0.5f}, pivotPos;
  if (auto* rt = o.GetComponent<RectTransform>()) {
    const Vec2 refMin{pr.x + rt->anchorMin.x * pr.w, pr.y + rt->anchorMin.y * pr.h};
    const Vec2 refMax{pr.x + rt->anchorMax.x * pr.w, pr.y + rt->anchorMax.y * pr.h};
    // With equal anchors the references cancel and sizeDelta is the size itself; with stretched
    // anchors it is a difference from the anchored span, so a negative value leaves a margin.
    size = refMax - refMin + rt->sizeDelta;
    pivot = rt->pivot;
    f.drawsWithin = rt->drawsWithin;
    pivotPos = {refMin.x + (refMax.x - refMin.x) * pivot.x,
                refMin.y + (refMax.y - refMin.y) * pivot.y};
  } else {
    // An object without a RectTransform takes on its parent's size about the parent's centre, so
    // children anchored below it still have a rectangle to refer to.
    size = {pr.w, pr.h};
    pivotPos = pr.Center();
  }
  // Works on a copy: localPosition is an offset from the anchored point, and writing the sum back
  // to the object would add the anchor again at each walk.
  Transform t = o.transform;
  t.localPosition = {pivotPos.x + t.localPosition.x, pivotPos.y + t.localPosition.y, 0};
  f.m = parent.m.Then(Affine::FromTransform(t));
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (auto* g = o.GetComponent<CanvasGroup>()) {
    // Groups multiply or switch off what came from above, so a nested group can't make its content
    // more opaque than an outer alpha of 0 allows, nor turn blocking back on.
    f.alpha *= g->alpha;
    f.blocks = f.blocks && g->blocksRaycasts;
    f.interactable = f.interactable && g->interactable;
  }
  return f;
}

// Stands for the canvas object itself, whose own transform is not read. The canvas runs from (0,
// 0) at the bottom left, and the tree hangs on its centre: a 1000 x 2000 canvas gives an origin of
// (500, 1000).
Frame RootFrame(Vec2 canvasSize) {
  Frame f;
  f.m.tx = canvasSize.x * 0.5f;
  f.m.ty = canvasSize.y * 0.5f;
  f.rect = {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
  return f;
}

struct PixelMap {
  float scale;
  float height;
  // Flips y for drawing. With scale 0.5 and height 1500, canvas (0, 0) becomes pixel (0, 1500),
  // the bottom left, and (1000, 3000) becomes (500, 0), the top right.
  Vec2 operator()(Vec2 canvas) const { return {canvas.x * scale, height - canvas.y * scale}; }
};

std::vector<Canvas*> SortedCanvases(const World& world) {
  std::vector<Canvas*> out = world.FindObjectsOfType<Canvas>();
  // A canvas below another object is reached by the walk from its root if that root has a canvas;
  // keeping it here too would draw it twice.
  std::erase_if(out, [](const Canvas* c) { return c->gameObject().parent() != nullptr; });
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void EmitImage(DrawList& list, const Image& img, const Frame& f, const PixelMap& px, Color tint) {
  Rect r = f.rect;
  // Shrinks the longer side and centres the rest. A square picture in a 200 x 100 rectangle is
  // drawn 100 wide, starting 50 further right. This affects the drawing only: hit targets use the
  // element's full rectangle.
  if (img.preserveAspect && img.pictureAspect > 0 && r.w > 0 && r.h > 0) {
    const float aspect = r.w / r.h;
    if (aspect > img.pictureAspect) {
      const float w = r.h * img.pictureAspect;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      const float h = r.w / img.pictureAspect;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  const Color color = img.color * tint * Color(1, 1, 1, f.alpha);
  if (color.a <= 0.f) return;
  auto toPx = [&](Vec2 local) { return px(f.m.Apply(local)); };
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    // local y up: (x0, y1) is the top-left corner; v runs down the picture.
    const Vec2 corners[4] = {toPx({x0, y1}), toPx({x1, y1}), toPx({x1, y0}), toPx({x0, y0})};
    list.AddQuad(img.picture, img.blend, corners, color, u0, v0, u1, v1);
  };
  const float fill = img.fillAmount;
  switch (img.fillMethod) {
    case FillMethod::None:
      if (img.sliceUnits > 0) {
        // Capping each border at half the side keeps the columns from crossing. A 60 wide image
        // with sliceUnits 40 gets borders of 30 and a middle column of no width.
        const float bx = std::min(img.sliceUnits, r.w * 0.5f),
                    by = std::min(img.sliceUnits, r.h * 0.5f);
        const float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
        const float ys[4] = {r.y + r.h, r.y + r.h - by, r.y + by, r.y};  // top to bottom
        // The corners keep their size in canvas units while the middle pieces stretch. The same
        // fractions serve across and down, since v also runs from 0 at the first row.
        const float us[4] = {0, img.sliceUV, 1 - img.sliceUV, 1};
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i)
            quad(xs[i], ys[j + 1], xs[i + 1], ys[j], us[i], us[j], us[i + 1], us[j + 1]);
      } else {
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1);
      }
      return;
    case FillMethod::Horizontal:
      if (fill <= 0) return;
      // The picture is cropped, not squeezed: the texture range shrinks with the quad. A fill of
      // 0.25 from origin 1 shows the right quarter of the rectangle with u from 0.75 to 1.
      if (img.fillOrigin == 1)
        quad(r.x + r.w * (1 - fill), r.y, r.x + r.w, r.y + r.h, 1 - fill, 0, 1, 1);
      else
        quad(r.x, r.y, r.x + r.w * fill, r.y + r.h, 0, 0, fill, 1);
      return;
    case FillMethod::Vertical:
      if (fill <= 0) return;
      // Origin 1 fills from the top and keeps the picture's top (v from 0 to fill); any other
      // origin fills from the bottom and keeps the picture's bottom.
      if (img.fillOrigin == 1)
        quad(r.x, r.y + r.h * (1 - fill), r.x + r.w, r.y + r.h, 0, 0, 1, fill);
      else
        quad(r.x, r.y, r.x + r.w, r.y + r.h * fill, 0, 1 - fill, 1, 1);
      return;
    case FillMethod::Radial360: {
      if (fill <= 0) return;
      // A sector of the rectangle, cut exactly: between two consecutive angles of the sweep no
      // corner lies, so each triangle's far edge runs along one side of the rectangle.
      const float pi = 3.14159265f;
      // Angles run counterclockwise with y up, so origins 0 to 3 start at the bottom, right, top
      // and left. The clamp keeps a stray origin inside the table.
      const float startByOrigin[4] = {-pi / 2, 0, pi / 2, pi};
      const float start = startByOrigin[std::clamp(img.fillOrigin, 0, 3)];
      const float dir = img.fillClockwise ? -1.f : 1.f;
      const float sweep = fill * 2 * pi;
      const Vec2 c = r.Center();
      const float hw = r.w * 0.5f, hh = r.h * 0.5f;
      auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{c.x + dx * t, c.y + dy * t};
      };
      std::vector<float> steps{0, sweep};
      const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                     std::atan2(-hh, hw)};
      for (float ca : cornerAngles) {
        // How far along the sweep the corner lies, brought into 0 to 2 pi. On a square, starting
        // at the top and going clockwise, the top-right corner is (pi/4 - pi/2) * -1 = pi/4. A
        // fill of 0.25 sweeps pi/2, so the steps are 0, pi/4 and pi/2 and two triangles are made.
        float rel = (ca - start) * dir;
        while (rel < 0) rel += 2 * pi;
        while (rel >= 2 * pi) rel -= 2 * pi;
        // A corner exactly on either end is left out, as that angle is already a step and would
        // add a triangle of no area.
        if (rel > 0 && rel < sweep) steps.push_back(rel);
      }
      // The corners were added after both ends and in no sweep order; the triangles below need
      // neighbouring angles.
      std::sort(steps.begin(), steps.end());
      auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}; };
      std::vector<Vertex> tris;
      const Vertex centre{toPx(c), color, uv(c)};
      for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vec2 p0 = boundary(start + dir * steps[i]), p1 = boundary(start + dir * steps[i + 1]);
        tris.push_back(centre);
        tris.push_back({toPx(p0), color, uv(p0)});
        tris.push_back({toPx(p1), color, uv(p1)});
      }
      list.AddTriangles(img.picture, img.blend, tris);
      return;
    }
  }
}

void EmitText(DrawList& list, const Text& txt, const Frame& f, const PixelMap& px) {
  if (txt.text.empty()) return;
  const Color color = txt.color * Color(1, 1, 1, f.alpha);
  if (color.a <= 0.f) return;
  // The lengths of the matrix's two axes give the scale without the turn. The text gets an
  // unturned box of the scaled size, and the turn is passed on separately.
  const float sx = std::sqrt(f.m.a * f.m.a + f.m.b * f.m.b);
  const float sy = std::sqrt(f.m.c * f.m.c + f.m.d * f.m.d);
  // An element scaled to almost nothing, as at the start of a pop-in, has no readable text or
  // dependable angle.
  if (sx <= 1e-4f || sy <= 1e-4f) return;
  const Vec2 centre = px(f.m.Apply(f.rect.Center()));
  const float w = f.rect.w * sx * px.scale, h = f.rect.h * sy * px.scale;
  TextStyle style;
  // Letter size and outline follow the vertical scale only; stretching an element sideways widens
  // the room for its text but not the letters.
  style.size = txt.fontSize * sy * px.scale;
  style.color = color;
  style.bold = txt.bold;
  style.align = txt.align;
  style.wrap = txt.wrap;
  style.outline = txt.outline * sy * px.scale;
  style.outlineColor = txt.outlineColor * Color(1, 1, 1, f.alpha);
  style.shadow = txt.shadow;
  const float rotation = -std::atan2(f.m.b, f.m.a) / kDegToRad;  // screen y runs down
  list.AddText(txt.text, style, centre.x - w * 0.5f, centre.y - h * 0.5f, w, h, rotation);
}

// The visit says whether to go on below the element.
template <class Visit>
void Walk(const GameObject& o, const Frame& f, Visit& visit) {
  // Parents come before children and siblings in list order, so later elements land on top. A
  // false from the visit drops the whole branch, not just this element.
  if (!visit(o, f)) return;
  for (GameObject* ch : o.children())
    if (ch->activeInHierarchy()) Walk(*ch, ChildFrame(f, *ch), visit);
}

// The element's rectangle lies wholly outside the canvas of this size (in canvas units).
bool OutsideCanvas(const Frame& f, Vec2 size) {
  // Tests the box around the four transformed corners. A turned element whose box overlaps the
  // canvas is kept even if the element itself misses it, so the test may draw too much but doesn't
  // drop a visible rectangle.
  const Rect& r = f.rect;
  const Vec2 c[4] = {f.m.Apply({r.x, r.y}), f.m.Apply({r.x + r.w, r.y}),
                     f.m.Apply({r.x + r.w, r.y + r.h}), f.m.Apply({r.x, r.y + r.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return x1 <= 0 || y1 <= 0 || x0 >= size.x || y0 >= size.y;
}

}  // namespace

namespace {
// The nearest enabled button at or above an element: the control that element is drawn for.
const Button* OwningButton(const GameObject& o) {
  // A disabled Button component is passed over and the search goes on upwards, but one that merely
  // isn't interactable still counts.
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* b = p->GetComponent<Button>(); b && b->enabled) return b;
  return nullptr;
}
// A button's own rectangle, grown about its centre to the smallest touch target.
Rect TouchRect(Rect r) {
  // Works in the element's local units, before its scale. A side 20 units too short moves its near
  // edge out by 10 and so gains 10 at each end.
  const float minSide = Button::kMinTouchUnits;
  if (r.w < minSide) {
    r.x -= (minSide - r.w) * 0.5f;
    r.w = minSide;
  }
  if (r.h < minSide) {
    r.y -= (minSide - r.h) * 0.5f;
    r.h = minSide;
  }
  return r;
}
}  // namespace

// Either argument may be null: Draw passes just the list, the input code just the targets. The
// targets come out in drawing order, which HitAt relies on.
void UiSystem::Collect(std::vector<Target>* targets, DrawList* list) const {
  const ScreenInfo& screen = world_->Screen();
  for (Canvas* canvas : SortedCanvases(*world_)) {
    const Vec2 size = canvas->SizeFor(screen.width, screen.height);
    const PixelMap px{canvas->ScaleFor(screen.width, screen.height),
                      static_cast<float>(screen.height)};
    auto visit = [&](const GameObject& o, const Frame& f) {
      // Drawing only: what takes the pointer and the focus is found as before.
      if (!targets && f.drawsWithin && OutsideCanvas(f, size)) return false;
      for (auto& c : o.components()) {
        if (!c->enabled) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) {
          if (list) {
            // The state tint reaches images on the button's own object only; a glyph on a child
            // object keeps its own colour.
            const auto* button = o.GetComponent<Button>();
            EmitImage(*list, *img, f, px,
                      button && button->enabled ? button->StateTint() : Color::White());
          }
          if (targets && f.blocks) {
            // A control answers on all it draws: a glyph or badge that reaches past its button's
            // plate is part of the button, and so is a touch target's minimum size.
            const bool ownButton = o.GetComponent<Button>() && o.GetComponent<Button>()->enabled;
            // A fully transparent child picture doesn't extend its button. To catch presses while
            // invisible, an image needs raycastTarget.
            const bool drawnForButton = img->color.a * f.alpha > 0 && OwningButton(o);
            if (img->raycastTarget || drawnForButton)
              targets->push_back({const_cast<GameObject*>(&o), f.m.Inverse(),
                                  ownButton ? TouchRect(f.rect) : f.rect});
          }
        } else if (auto* txt = dynamic_cast<Text*>(c.get())) {
          if (list) EmitText(*list, *txt, f, px);
          // Unlike an image, a label inside a button isn't a target by itself; it needs its own
          // raycastTarget.
          if (targets && txt->raycastTarget && f.blocks)
            targets->push_back({const_cast<GameObject*>(&o), f.m.Inverse(), f.rect});
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
          if (list) {
            // World::BuildDrawList skips particle systems whose root has a Canvas, so those are
            // drawn here, at their place in the element order. They get the canvas mapping and not
            // the element's frame.
            Affine toPx;  // canvas units to pixels
            toPx.a = px.scale;
            toPx.d = -px.scale;
            toPx.ty = px.height;
            ps->AppendDraw(*list, toPx, px.scale);
          }
        }
      }
      return true;
    };
    Walk(canvas->gameObject(), RootFrame(size), visit);
  }
}

void UiSystem::Draw(DrawList& list) {
  Collect(nullptr, &list);
  // Comes after all canvases, so that the ring lies on top of them.
  DrawFocus(list);
}

GameObject* UiSystem::HitAt(const std::vector<Target>& targets, Vec2 pixel) const {
  const ScreenInfo& screen = world_->Screen();
  // Goes backwards, since the last target was drawn last and is the topmost.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    const Canvas* canvas = it->object->Root().GetComponent<Canvas>();
    // Input pixels already have their origin at the bottom left with y up, like canvas units, so
    // dividing by the scale is enough: at scale 0.5, pixel (100, 200) is canvas (200, 400). Each
    // target uses its own canvas's scale.
    const float s = canvas ? canvas->ScaleFor(screen.width, screen.height) : 1.f;
    if (it->localRect.Contains(it->toLocal.Apply({pixel.x / s, pixel.y / s}))) return it->object;
  }
  return nullptr;
}

GameObject* UiSystem::RaycastTop(Vec2 pixel) const {
  std::vector<Target> targets;
  Collect(&targets, nullptr);
  return HitAt(targets, pixel);
}

namespace {
Button* ButtonOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (auto* b = o->GetComponent<Button>(); b && b->enabled) return b;
  return nullptr;
}
bool GroupInteractable(const GameObject& o) {
  // One group switched off anywhere up to the root is enough to disable the button.
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* g = p->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}
}  // namespace

// Handles keys first, then presses, then releases. A tap that begins and ends within one frame
// therefore still finds its press recorded and clicks.
void UiSystem::ProcessInput() {
  ProcessFocus();
  InputState& in = world_->Input();
  const bool anyDown = in.GetMouseButtonDown(0) ||
                       std::any_of(in.touches().begin(), in.touches().end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Began; });
  const bool anyUp = in.GetMouseButtonUp(0) ||
                     std::any_of(in.touches().begin(), in.touches().end(), [](const Touch& t) {
                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                     });
  // The layout walk is costly, so a frame without a press or release skips it; the pointer then
  // counts as over the UI as long as a press on a button is held.
  if (!anyDown && !anyUp) {
    pointerOverUi_ =
        !pointers_.empty() && std::any_of(pointers_.begin(), pointers_.end(),
                                          [](const PointerState& p) { return p.button; });
    return;
  }
  std::vector<Target> targets;
  Collect(&targets, nullptr);
  pointerOverUi_ = false;
  // A press anywhere hides the ring, even one that misses the UI. With the ring hidden, the next
  // Up or Down starts from an end of the order again.
  if (anyDown) focusShown_ = false;
  // The mouse shares the pointer list with the touches under the id -1.
  if (in.GetMouseButtonDown(0)) PointerDown(-1, in.mousePosition(), targets);
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began) PointerDown(t.id, t.position, targets);
  if (in.GetMouseButtonUp(0)) PointerUp(-1, in.mousePosition(), targets);
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      PointerUp(t.id, t.position, targets);
}

void UiSystem::PointerDown(long id, Vec2 px, const std::vector<Target>& targets) {
  GameObject* hit = HitAt(targets, px);
  if (!hit) return;
  // Set before the button is looked at: a panel or a disabled button still takes the press and
  // doesn't let it through to what lies behind.
  pointerOverUi_ = true;
  Button* b = ButtonOf(hit);
  if (!b || !b->interactable || !GroupInteractable(b->gameObject())) return;
  // The count and the entry in pointers_ belong together: PointerUp takes back one count for the
  // entry it finds.
  ++b->pressed_;
  pointers_.push_back({id, &b->gameObject(), b->gameObject().Watch()});
  // Called from a copy, because a callback may change the button's list or remove the button.
  auto calls = b->onPointerDown_;
  for (auto& c : calls) c();
}

void UiSystem::PointerUp(long id, Vec2 px, const std::vector<Target>& targets) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const PointerState& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // Copied out before the erase, which invalidates the iterator, and removed before any callback
  // runs.
  PointerState state = *it;
  pointers_.erase(it);
  if (state.watch.expired()) return;
  Button* b = state.button->GetComponent<Button>();
  if (!b) return;
  if (b->pressed_ > 0) --b->pressed_;
  // These run wherever the pointer was let go, so a hold started by onPointerDown_ ends even when
  // the finger has slid off the button.
  auto ups = b->onPointerUp_;
  for (auto& c : ups) c();
  // A click needs the release on the same button, still shown and still interactable.
  GameObject* hit = HitAt(targets, px);
  // The watch is tested a second time because the callbacks just run may have destroyed the
  // button.
  if (state.watch.expired() || ButtonOf(hit) != b) return;
  // The targets were collected before the callbacks, so the live state is asked again here.
  if (!b->interactable || !b->gameObject().activeInHierarchy() ||
      !GroupInteractable(b->gameObject()))
    return;
  b->Click();
}

// ---------------------------------------------------------------- focus

namespace {
struct Placed {
  Button* button;
  Vec2 centre;  // pixels, top-left origin
  float height;
};
// Reading order: rows from the top (centres closer than half the lower button's height share a
// row), left to right within a row.
void SortReadingOrder(std::vector<Placed>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Placed& a, const Placed& b) { return a.centre.y < b.centre.y; });
  // Each item is compared with the first of its row, not its neighbour, so a gentle staircase
  // doesn't merge into one row. With heights of 100 and centres at 100, 130 and 180, the second is
  // 30 away and joins the row; the third is 80 away, more than 50, and starts a new one.
  size_t rowStart = 0;
  // Runs one past the end so that the last row is sorted too; the size test comes first and keeps
  // that index from being read.
  for (size_t i = 1; i <= items.size(); ++i) {
    const bool newRow =
        i == items.size() || items[i].centre.y - items[rowStart].centre.y >
                                 0.5f * std::min(items[i].height, items[rowStart].height);
    if (!newRow) continue;
    std::stable_sort(items.begin() + static_cast<long>(rowStart),
                     items.begin() + static_cast<long>(i),
                     [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
    rowStart = i;
  }
}
}  // namespace

std::vector<Button*> UiSystem::FocusOrder(const std::vector<Target>& targets) const {
  const ScreenInfo& screen = world_->Screen();
  std::vector<Placed> items;
  for (const Target& t : targets) {
    Button* b = ButtonOf(t.object);
    if (!b || !b->interactable || !b->focusable || !GroupInteractable(b->gameObject())) continue;
    // A button can have several targets, its plate and its glyphs, but takes one place in the
    // order.
    if (std::any_of(items.begin(), items.end(), [b](const Placed& p) { return p.button == b; }))
      continue;
    Vec2 c[4];
    if (!ScreenCorners(b->gameObject(), c)) continue;
    // The midpoint of two opposite corners is the centre even for a turned button. It has y down,
    // so it is flipped before it goes to HitAt.
    const Vec2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height)
      continue;
    // On top: what a press at its centre would reach is this button.
    if (ButtonOf(HitAt(targets, {centre.x, screen.height - centre.y})) != b) continue;
    items.push_back({b, centre, std::fabs(c[3].y - c[0].y)});
  }
  SortReadingOrder(items);
  std::vector<Button*> out;
  out.reserve(items.size());
  for (const Placed& p : items) out.push_back(p.button);
  return out;
}

std::vector<Button*> UiSystem::FocusOrder() const {
  std::vector<Target> targets;
  Collect(&targets, nullptr);
  return FocusOrder(targets);
}

Button* UiSystem::Focused() const {
  // The watch is tested before focus_ is followed, as the object may be gone. A hidden ring counts
  // as no focus, so Return does nothing then.
  if (!focusShown_ || !focus_ || focusWatch_.expired()) return nullptr;
  return focus_->GetComponent<Button>();
}

void UiSystem::ProcessFocus() {
  InputState& in = world_->Input();
  const bool down = in.GetKeyDown(Key::Down), up = in.GetKeyDown(Key::Up);
  // Left and Right are the lanes' keys in a run: they move a focus, never start one.
  const bool right = focusShown_ && in.GetKeyDown(Key::Right);
  const bool left = focusShown_ && in.GetKeyDown(Key::Left);
  const bool enter = in.GetKeyDown(Key::Return), release = in.GetKeyUp(Key::Return);
  // While the ring is shown the work goes on even without a key, because the focused control may
  // have been covered or removed since the last frame.
  if (!focusShown_ && !down && !up && !enter && !release) return;
  std::vector<Target> targets;
  Collect(&targets, nullptr);
  const std::vector<Button*> order = FocusOrder(targets);
  // A focused control that a panel now covers (or that went away) hands the focus to the first
  // control on top, so a page opened from the keyboard goes on with the keyboard.
  if (focusShown_ &&
      (!Focused() || std::find(order.begin(), order.end(), Focused()) == order.end())) {
    focus_ = nullptr;
    if (order.empty()) {
      focusShown_ = false;
    } else {
      focus_ = &order.front()->gameObject();
      focusWatch_ = focus_->Watch();
    }
  }
  if (!down && !up && !right && !left && !enter && !release) return;
  // Moves come before presses, so an arrow and Return in the same frame press the newly focused
  // button.
  if (down || right) MoveFocus(order, +1);
  if (up || left) MoveFocus(order, -1);
  // A quick tap goes down and up within one frame: press, then release.
  if (enter) PressFocused(true, order);
  if (release) PressFocused(false, order);
}

void UiSystem::MoveFocus(const std::vector<Button*>& order, int step) {
  if (order.empty()) {
    focusShown_ = false;
    return;
  }
  // The step wraps round, and n is added because % keeps the sign of a negative number. With three
  // buttons, up from index 0 gives (-1 % 3 + 3) % 3 = 2, and down from 2 gives 0.
  const int n = static_cast<int>(order.size());
  int at = -1;
  if (focusShown_ && focus_ && !focusWatch_.expired())
    for (int i = 0; i < n; ++i)
      if (&order[i]->gameObject() == focus_) at = i;
  // From nothing (or a control that went away) the first step lands on the first or the last.
  const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  focus_ = &order[next]->gameObject();
  focusWatch_ = focus_->Watch();
  focusShown_ = true;
}

void UiSystem::PressFocused(bool down, const std::vector<Button*>& order) {
  if (!down) {
    // The release goes to the button that took the press, even if the focus has moved since.
    if (!keyPressed_ || keyPressedWatch_.expired()) return;
    Button* b = keyPressed_->GetComponent<Button>();
    keyPressed_ = nullptr;
    if (!b) return;
    if (b->pressed_ > 0) --b->pressed_;
    auto ups = b->onPointerUp_;
    for (auto& c : ups) c();
    // As with a pointer: the click needs the button still there to release on.
    if (std::find(order.begin(), order.end(), b) != order.end()) b->Click();
    return;
  }
  Button* b = Focused();
  // A button that is covered or disabled isn't in the order and takes no press.
  if (!b || std::find(order.begin(), order.end(), b) == order.end()) return;
  ++b->pressed_;
  keyPressed_ = &b->gameObject();
  keyPressedWatch_ = keyPressed_->Watch();
  auto calls = b->onPointerDown_;
  for (auto& c : calls) c();
}

void UiSystem::DrawFocus(DrawList& list) const {
  const Button* b = Focused();
  Vec2 c[4];
  if (!b || !b->gameObject().activeInHierarchy() || !ScreenCorners(b->gameObject(), c)) return;
  // A ring just outside the control, thick enough to see on a phone.
  const float w = std::max(3.f, world_->Screen().width / 270.f);
  const Color ring = Color::Rgba255(255, 214, 64);
  // The ring is the upright box around all four corners, so it also encloses a turned button. Its
  // width is 4 pixels on a screen 1080 wide, and 3 on screens of 810 or less.
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) - w,
              x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) + w;
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}) - w,
              y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y}) + w;
  auto bar = [&](float ax, float ay, float bx, float by) {
    const Vec2 q[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    list.AddQuad("", BlendMode::Alpha, q, ring);
  };
  bar(x0, y0, x1, y0 + w);
  bar(x0, y1 - w, x1, y1);
  bar(x0, y0, x0 + w, y1);
  bar(x1 - w, y0, x1, y1);
}

// Gives the corners in drawing pixels, y down. Returns false and leaves out untouched when the
// element is hidden or its root has no canvas.
bool UiSystem::ScreenCorners(const GameObject& element, Vec2 out[4]) const {
  // Frames from the canvas down to the element.
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &element; o; o = o->parent()) chain.push_back(o);
  const GameObject* root = chain.back();
  const Canvas* canvas = root->GetComponent<Canvas>();
  if (!canvas || !element.activeInHierarchy()) return false;
  const ScreenInfo& screen = world_->Screen();
  Frame f = RootFrame(canvas->SizeFor(screen.width, screen.height));
  // Skips the root, which RootFrame already stands for, and builds the frames just as Walk does,
  // so the corners match what was drawn.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) f = ChildFrame(f, **it);
  const PixelMap px{canvas->ScaleFor(screen.width, screen.height),
                    static_cast<float>(screen.height)};
  const Rect& r = f.rect;
  // Clockwise from the top left as seen unturned; FocusOrder and the ring count on this order or
  // on opposite corners being two apart.
  out[0] = px(f.m.Apply({r.x, r.y + r.h}));
  out[1] = px(f.m.Apply({r.x + r.w, r.y + r.h}));
  out[2] = px(f.m.Apply({r.x + r.w, r.y}));
  out[3] = px(f.m.Apply({r.x, r.y}));
  return true;
}

}  // namespace engine
