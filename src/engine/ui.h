#pragma once
// The UI canvas: a reference 1080 x 1920 UI-unit screen fitted to the window in portrait, with
// elements anchored to an edge, a corner or the centre of their parent, so a taller phone keeps
// the layout and simply shows more room in the middle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class World;

// A canvas is the root of a UI tree. Canvases draw after the world, lowest sortingOrder first.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  float referenceWidth = 1080, referenceHeight = 1920;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
  // Pixels per UI unit, and the canvas size in UI units, for a screen of this size: the reference
  // is fitted inside the screen and the longer side gets the extra room.
  float ScaleFor(int pixelWidth, int pixelHeight) const;
  Vec2 SizeFor(int pixelWidth, int pixelHeight) const;
};

enum class Anchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch
};

// Where a UI element sits in its parent. Its position (the transform's local position, in UI units)
// is the offset of its pivot from its anchor, so an animation of the position slides it.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};  // fractions of the parent's rectangle
  Vec2 pivot{0.5f, 0.5f};                             // fraction of its own rectangle
  Vec2 sizeDelta{100, 100};  // its size, plus the anchors' span of the parent when stretched
  // What this element and everything below it draw lies within its rectangle (a card and what
  // is on it): while the rectangle is wholly outside the canvas, the canvas does not draw the
  // subtree. Its components still run, and its buttons still take the pointer and the focus.
  bool drawsWithin = false;

  // Anchors and pivot together: a corner, an edge, the centre, or stretched over the parent.
  void SetAnchor(Anchor anchor);
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<RectTransform>(*this);
  }
};

// Multiplies the alpha of everything below it; can make its subtree ignore the pointer.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasGroup>(*this); }
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;  // takes the pointer, so nothing under it does
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  std::string picture;  // empty: a flat colour
  FillMethod fillMethod = FillMethod::None;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3
  // left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  Clamped01 fillAmount = 1.f;  // stored within 0..1
  bool preserveAspect = false;
  float pictureAspect = 1;  // width / height, for preserveAspect
  // Nine-slice drawing: corners of `sliceUnits` UI units taken from `sliceUV` of the picture.
  float sliceUnits = 0;
  float sliceUV = 0.25f;
  BlendMode blend = BlendMode::Alpha;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;  // UI units
  bool bold = false;
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  float outline = 0;  // UI units
  Color outlineColor = Color::Black();
  bool shadow = false;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};

// A button: clicked when the pointer goes down and up on it; tints its image by state.
class Button final : public Component {
 public:
  // The smallest side of a touch target, in UI units: the 48-point target phones recommend on a
  // 1080-unit-wide portrait screen about 390 points across.
  static constexpr float kMinTouchUnits = 132;
  bool interactable = true;
  // False leaves the button to the pointer: the focus keys pass over it (a locked level, say,
  // which takes a tap but does nothing with it).
  bool focusable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.75f};

  // Plain listeners, or a component's method found on an object (the copy's object when the
  // button is instantiated from a template).
  void AddListener(std::function<void()> call);
  template <class T>
  void Bind(GameObject& target, void (T::*method)());
  void AddPointerDown(std::function<void()> call) { onPointerDown_.push_back(std::move(call)); }
  void AddPointerUp(std::function<void()> call) { onPointerUp_.push_back(std::move(call)); }

  void Click();  // what a click does: every listener, in order
  bool isPressed() const { return pressed_ > 0; }
  Color StateTint() const;

  std::unique_ptr<Component> Clone() const override;
  void RemapReferences(const ObjectMap& map) override;

 private:
  friend class UiSystem;
  struct Listener {
    GameObject* target;
    AliveWatch watch;
    std::function<void(GameObject*)> call;
  };
  std::vector<Listener> onClick_;
  std::vector<std::function<void()>> onPointerDown_, onPointerUp_;
  int pressed_ = 0;  // pointers holding it down
};

template <class T>
void Button::Bind(GameObject& target, void (T::*method)()) {
  onClick_.push_back({&target, target.Watch(), [method](GameObject* o) {
                        if (auto* c = o ? o->GetComponent<T>() : nullptr) (c->*method)();
                      }});
}

// Lays out, draws and feeds the pointer to every canvas.
class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(&world) {}
  void ProcessInput();
  void Draw(DrawList& list);
  // The pointer (or a touch) went down on a UI element this frame, or is held on one.
  bool PointerOverUi() const { return pointerOverUi_; }
  // The rectangle of a UI element in pixels (top-left origin): its four corners, clockwise from
  // the top-left. False when it is not under a shown canvas.
  bool ScreenCorners(const GameObject& element, Vec2 out[4]) const;
  // UI element under a pixel point (y up, as input reports it): the topmost raycast target.
  GameObject* RaycastTop(Vec2 pixel) const;

  // ---- focus: every screen driven without a pointer ----
  // Up and Down (and Left and Right once a focus shows) move a visible focus over the buttons
  // a pointer could press now (shown, interactable, on screen and on top, so an open panel's
  // controls and not the screen under it) in reading order; Return presses the focused one as a
  // pointer would. A pointer press hides the focus until the next focus key.
  std::vector<Button*> FocusOrder() const;
  Button* Focused() const;                   // the focused button while the focus shows, else null
  void HideFocus() { focusShown_ = false; }  // until the next Up or Down

 private:
  struct Target {
    GameObject* object;
    Affine toLocal;
    Rect localRect;
  };
  struct PointerState {
    long id;
    GameObject* button;
    AliveWatch watch;
  };
  void Collect(std::vector<Target>* targets, DrawList* list) const;
  GameObject* HitAt(const std::vector<Target>& targets, Vec2 pixel) const;
  void PointerDown(long id, Vec2 px, const std::vector<Target>& targets);
  void PointerUp(long id, Vec2 px, const std::vector<Target>& targets);
  std::vector<Button*> FocusOrder(const std::vector<Target>& targets) const;
  void ProcessFocus();
  void MoveFocus(const std::vector<Button*>& order, int step);
  void PressFocused(bool down, const std::vector<Button*>& order);
  void DrawFocus(DrawList& list) const;
  World* world_;
  std::vector<PointerState> pointers_;
  bool pointerOverUi_ = false;
  GameObject* focus_ = nullptr;
  AliveWatch focusWatch_;
  bool focusShown_ = false;
  GameObject* keyPressed_ = nullptr;  // the button Return holds down
  AliveWatch keyPressedWatch_;
};

}  // namespace engine
