#pragma once
// The shop's strip of pages, one screen wide each, turned by a sideways drag or by two arrows;
// and the menus' button into the shop.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace screen_base {
class SFXPlayer;
}

namespace shop {

// Scrolls a tall page up and down under a vertical drag, within its bounds. The swiper hands it the
// drags that are more up-and-down than sideways.
class PageScroller final : public engine::Behaviour<PageScroller> {
 public:
  float contentHeight = 0;  // canvas units of the content, top to bottom
  float viewHeight = 0;     // canvas units in view; 0: the canvas's height
  float restY = 0;          // the content's local y when scrolled to the top

  void Awake() override;
  void Scroll(float deltaUnits);  // positive: the content moves up
  float Offset() const { return offset_; }

 private:
  float offset_ = 0;
};

class PageSwiper final : public engine::Behaviour<PageSwiper> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created
  engine::Ref<engine::GameObject> leftArrow;            // scene
  engine::Ref<engine::GameObject> rightArrow;           // scene
  engine::Vec3 panelLocation;
  float percentThreshold = 0.2f;
  float easing = 0.5f;
  int totalPages = 1;
  int currentPage = 1;
  // Scene: the scroller of each page, in page order (null where a page does not scroll).
  std::vector<engine::Ref<PageScroller>> pageScrollers;

  void Awake() override;
  void Update() override;

  // Drag events, in screen pixels: the press position and the pointer now.
  void OnDrag(engine::Vec2 pressPixel, engine::Vec2 pointerPixel);
  void OnEndDrag(engine::Vec2 pressPixel, engine::Vec2 pointerPixel);

  void NextPage();
  void PreviousPage();

  // Pixels per canvas unit and the screen's width in canvas units: the strip lives on a canvas.
  float PixelsPerUnit() const;
  float ScreenWidthUnits() const;
  // A pixel drag shorter than this is a tap, not a drag.
  static constexpr float kDragSlopPixels = 12;
  // Canvas units a page scrolls for one notch of the mouse wheel.
  static constexpr float kWheelNotchUnits = 180;

 private:
  engine::Routine SmoothMove(engine::Vec3 start, engine::Vec3 end, float seconds);
  void MoveTo(engine::Vec3 target);
  void SetInteractable(bool on);

  // The pointer (or the finger) as a drag: where it went down, and whether it has moved far
  // enough sideways.
  bool pressed_ = false;
  bool byFinger_ = false;
  long finger_ = 0;  // the touch's id, while a finger drags
  bool dragging_ = false;
  bool vertical_ = false;
  engine::Vec2 press_;
  engine::Vec2 lastPointer_;
};

class ShopButton final : public engine::Behaviour<ShopButton> {
 public:
  engine::Ref<engine::GameObject> LevelLoader;          // scene
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer when created

  void Awake() override;
  void ShopButtonClicked();
};

}  // namespace shop
