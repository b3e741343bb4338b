/*
 * Moves a strip of shop pages sideways and scrolls the page in view up and down. Update follows
 * one press from start to release: once it has moved far enough it takes an axis, then feeds
 * either OnDrag or the current page's PageScroller, and a sideways drag ends in OnEndDrag, which
 * decides whether the page turns. panelLocation is the strip's resting place for currentPage, so
 * the two must change together, while MoveTo only animates the object towards it. ShopButton
 * stands apart and loads the shop scene.
 */
#include "shop/page_swiper.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace shop {

using engine::Vec2;
using engine::Vec3;

namespace {

const engine::Canvas* CanvasOf(const engine::GameObject& o) {
  return o.GetComponentInParent<engine::Canvas>();
}

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp holds an overshooting time at
// exactly 1.
float Smoothstep(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void PageSwiper::Awake() {
  panelLocation = gameObject().transform.localPosition;
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

float PageSwiper::PixelsPerUnit() const {
  const engine::Canvas* canvas = CanvasOf(gameObject());
  const engine::ScreenInfo& screen = world().Screen();
  // Without a canvas one unit counts as one pixel, which also keeps the divisions by this value
  // defined.
  return canvas ? canvas->ScaleFor(screen.width, screen.height) : 1.f;
}

float PageSwiper::ScreenWidthUnits() const {
  return static_cast<float>(world().Screen().width) / PixelsPerUnit();
}

// The strip follows the finger sideways. Positions are canvas units; the drag is pixels.
void PageSwiper::OnDrag(Vec2 pressPixel, Vec2 pointerPixel) {
  const float d = (pressPixel.x - pointerPixel.x) / PixelsPerUnit();
  // Measured from the resting place, not from the current position, so repeated calls in one drag
  // do not add up. At 2 pixels per unit, a finger 200 pixels left of its press puts the strip 100
  // units left.
  gameObject().transform.localPosition = panelLocation - Vec3{d, 0, 0};
}

void PageSwiper::OnEndDrag(Vec2 pressPixel, Vec2 pointerPixel) {
  // The drag as a share of the screen width, positive when the finger went left, towards the next
  // page. On a screen 1080 pixels wide, 270 pixels left gives 0.25.
  const float f = (pressPixel.x - pointerPixel.x) / static_cast<float>(world().Screen().width);
  if (std::abs(f) < percentThreshold) {
    MoveTo(panelLocation);
    return;
  }
  // At the first or last page neither branch below applies, so the target stays the resting place
  // and the strip slides back.
  Vec3 target = panelLocation;
  if (f > 0 && currentPage < totalPages) {
    if (currentPage == 1 && leftArrow)
      leftArrow->SetActive(true);
    else if (currentPage == 3 && rightArrow)
      rightArrow->SetActive(false);
    ++currentPage;
    target = panelLocation + Vec3{-ScreenWidthUnits(), 0, 0};
  } else if (f < 0 && currentPage >= 2) {
    if (currentPage == 4 && rightArrow)
      rightArrow->SetActive(true);
    else if (currentPage == 2 && leftArrow)
      leftArrow->SetActive(false);
    --currentPage;
    target = panelLocation + Vec3{ScreenWidthUnits(), 0, 0};
  }
  MoveTo(target);
  // Updated at once, not when the slide ends, so the next drag or page turn starts from the new
  // page's place.
  panelLocation = target;
}

void PageSwiper::NextPage() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  if (currentPage == 1 && leftArrow) leftArrow->SetActive(true);
  if (currentPage == 3 && rightArrow) rightArrow->SetActive(false);
  // The last page stops here, after the click sound but before page and position change.
  if (currentPage == 4) return;
  ++currentPage;
  panelLocation = panelLocation + Vec3{-ScreenWidthUnits(), 0, 0};
  MoveTo(panelLocation);
}

void PageSwiper::PreviousPage() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  if (currentPage == 4 && rightArrow) rightArrow->SetActive(true);
  if (currentPage == 2 && leftArrow) leftArrow->SetActive(false);
  if (currentPage == 1) return;
  --currentPage;
  panelLocation = panelLocation + Vec3{ScreenWidthUnits(), 0, 0};
  MoveTo(panelLocation);
}

void PageSwiper::MoveTo(Vec3 target) {
  // Starts from where the strip is now, so after a drag it glides on from under the finger.
  StartRoutine(SmoothMove(gameObject().transform.localPosition, target, easing));
}

engine::Routine PageSwiper::SmoothMove(Vec3 start, Vec3 end, float seconds) {
  float t = 0;
  while (t <= 1) {
    // The floor on the duration prevents a division by zero. The last pass takes t beyond 1, where
    // Smoothstep gives 1, so the strip lands exactly on its end.
    t += static_cast<float>(Time().deltaTime) / std::max(seconds, 1e-4f);
    const float s = Smoothstep(t);
    gameObject().transform.localPosition = start + (end - start) * s;
    co_await engine::NextFrame();
  }
}

// While the pointer drags, the cards under it take no click: a drag that ends where it began
// buys nothing.
void PageSwiper::SetInteractable(bool on) {
  auto* group = gameObject().GetComponent<engine::CanvasGroup>();
  // The group is added the first time it is needed, so the object need not carry one beforehand.
  if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
  group->interactable = on;
}

void PageSwiper::Update() {
  const engine::InputState& input = world().Input();
  // The wheel scrolls the page in view, half a row of cards a notch; it turns no page.
  if (input.mouseWheel() != 0 && currentPage >= 1 &&
      currentPage <= static_cast<int>(pageScrollers.size()))
    if (PageScroller* scroller = pageScrollers[currentPage - 1])
      scroller->Scroll(-input.mouseWheel() * kWheelNotchUnits);
  // The pointer drags, or on a phone the first finger down while nothing drags.
  const auto start = [&](Vec2 at) {
    pressed_ = true;
    dragging_ = false;
    press_ = at;
    // Starts equal to the press, so the first scroll step is measured from there and not from an
    // earlier drag's end.
    lastPointer_ = at;
  };
  if (input.GetMouseButtonDown(0)) {
    byFinger_ = false;
    start(input.mousePosition());
  } else if (!pressed_ && input.touchCount() > 0 &&
             input.touches()[0].phase == engine::TouchPhase::Began) {
    byFinger_ = true;
    // The finger is followed by its id, as its place in the touch list may change while others
    // come and go.
    finger_ = input.touches()[0].id;
    start(input.touches()[0].position);
  }
  if (!pressed_) return;
  const engine::Touch* finger = nullptr;
  if (byFinger_)
    for (const engine::Touch& t : input.touches())
      if (t.id == finger_) finger = &t;
  // A finger that has vanished from the list counts as still at its last known place, so the
  // release below has a position to judge.
  const Vec2 at = !byFinger_ ? input.mousePosition() : finger ? finger->position : lastPointer_;
  const Vec2 moved = at - press_;
  if (!dragging_ && std::max(std::abs(moved.x), std::abs(moved.y)) > kDragSlopPixels) {
    dragging_ = true;
    // The axis is chosen once per drag and kept until release. A move of 30 across and 40 up is
    // vertical; a tie goes sideways.
    vertical_ = std::abs(moved.y) > std::abs(moved.x);
    SetInteractable(false);
  }
  if (dragging_) {
    if (!vertical_) {
      OnDrag(press_, at);
    } else if (currentPage >= 1 && currentPage <= static_cast<int>(pageScrollers.size())) {
      if (PageScroller* scroller = pageScrollers[currentPage - 1])
        scroller->Scroll((at.y - lastPointer_.y) / PixelsPerUnit());
    }
  }
  lastPointer_ = at;
  // A missing finger or a button no longer held also counts as a release, so a lost end event
  // cannot leave the press hanging.
  const bool released = byFinger_ ? !finger || finger->phase == engine::TouchPhase::Ended ||
                                        finger->phase == engine::TouchPhase::Canceled
                                  : input.GetMouseButtonUp(0) || !input.GetMouseButton(0);
  if (released) {
    if (dragging_ && !vertical_) OnEndDrag(press_, at);
    pressed_ = false;
    dragging_ = false;
    SetInteractable(true);
  }
}

void ShopButton::Awake() {
  SFXPlayerScript = SFXPlayer ? SFXPlayer->GetComponent<screen_base::SFXPlayer>() : nullptr;
}

void ShopButton::ShopButtonClicked() {
  if (auto* loader =
          LevelLoader ? LevelLoader->GetComponent<screen_base::LevelLoaderScript>() : nullptr)
    loader->LoadNextLevel("Shop", 0);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

// Kept as the zero point that every scroll offset is added to.
void PageScroller::Awake() { restY = gameObject().transform.localPosition.y; }

void PageScroller::Scroll(float deltaUnits) {
  float view = viewHeight;
  if (view <= 0) {
    const engine::Canvas* canvas = CanvasOf(gameObject());
    const engine::ScreenInfo& screen = world().Screen();
    view = canvas ? canvas->SizeFor(screen.width, screen.height).y : 1920.f;
  }
  // Content 2500 units high in a view of 1920 can scroll 580. Content shorter than the view gives
  // 0 and stays put.
  const float most = std::max(0.f, contentHeight - view);
  offset_ = std::clamp(offset_ + deltaUnits, 0.f, most);
  gameObject().transform.localPosition.y = restY + offset_;
}

}  // namespace shop
