#pragma once
// Small builders that scene code uses to lay out objects and UI in a line each.
#include <string>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace scenes::kit {

// Removes its object a while after it starts (one-shot effects), in scaled game time.
class DestroyAfter final : public engine::Behaviour<DestroyAfter> {
 public:
  float seconds = 1;
  void Start() override { world().Destroy(gameObject(), seconds); }
};

// The back key on a shown dialog hides it, as on a phone. While the dialog is shown it holds the
// back key, so the screen's own rules leave the press to it; the hold changes only after every
// frame's updates, and the press that closes it is taken, so it does not also act on the screen
// below, whichever of the two runs first.
class DialogBackKey final : public engine::Behaviour<DialogBackKey> {
 public:
  engine::Ref<engine::GameObject> panel;
  void Update() override {
    if (panel && panel->activeSelf() && world().Input().TakeBackKey(this)) panel->SetActive(false);
  }
  void LateUpdate() override {
    engine::InputState& input = world().Input();
    if (panel && panel->activeSelf())
      input.HoldBackKey(this, Watch());
    else
      input.ReleaseBackKey(this);
  }
  void OnDestroy() override { world().Input().ReleaseBackKey(this); }
};

// A canvas root at the reference 1080 x 1920 UI units.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// A UI element under `parent`: anchored, offset from the anchor in UI units (y up), sized.
engine::GameObject& UiElement(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, engine::Anchor anchor,
                              engine::Vec2 offset, engine::Vec2 size);

engine::Image& AddImage(engine::GameObject& o, const std::string& picture,
                        engine::Color tint = engine::Color::White(), bool raycastTarget = false);

engine::Text& AddLabel(engine::GameObject& o, const std::string& text, float fontSize,
                       engine::Color color = engine::Color::White(), bool bold = false,
                       engine::TextAlign align = engine::TextAlign::Center);

// A card: an opaque base of the panel's shape, nine-sliced so its corners keep their shape at any
// size, under a first child ("Fill") with the "panel" picture's border and glow. The card takes
// the pointer.
engine::Image& AddCard(engine::Scene& scene, engine::GameObject& o, engine::Color tint);
inline constexpr float kPanelCorner = 64;  // UI units of the panel picture's nine-slice corners

// The house colours of buttons: the plate pictures are white and take their colour from the tint.
inline constexpr engine::Color kButtonBlue = engine::Color::Rgba255(86, 110, 255);
inline constexpr engine::Color kButtonRed = engine::Color::Rgba255(236, 78, 112);
inline constexpr engine::Color kButtonGreen = engine::Color::Rgba255(60, 196, 120);
// The house's text on dark cards: gold headings over pale blue-white body text.
inline constexpr engine::Color kHeadingText = engine::Color::Rgba255(255, 222, 120);
inline constexpr engine::Color kBodyText = engine::Color(0.88f, 0.91f, 1, 1);

// A button with a tinted plate picture and a centred bold caption child named "Text".
engine::Button& MakeButton(engine::Scene& scene, const std::string& name,
                           engine::GameObject& parent, engine::Anchor anchor, engine::Vec2 offset,
                           engine::Vec2 size, const std::string& caption,
                           const std::string& picture = "button", float fontSize = 64,
                           engine::Color tint = kButtonBlue);
// A round button: a tinted plate with a white glyph `glyph` of its size across.
engine::Button& RoundIconButton(engine::Scene& scene, const std::string& name,
                                engine::GameObject& parent, engine::Anchor anchor,
                                engine::Vec2 offset, float size, const std::string& icon,
                                engine::Color tint, float glyph);

// A world sprite.
engine::SpriteRenderer& MakeSprite(engine::Scene& scene, const std::string& name,
                                   const std::string& picture, engine::Vec3 position,
                                   engine::Vec2 size, int sortingOrder,
                                   engine::GameObject* parent = nullptr);

}  // namespace scenes::kit
