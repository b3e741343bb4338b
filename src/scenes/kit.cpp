/*
 * Creates the objects, canvases, buttons and sprites that the scene builders place. Each function
 * adds its component, fills in the fields and returns a reference, so the caller can set more or
 * bind handlers. UiElement, AddImage and AddLabel are the base steps, which the card and button
 * builders combine. Nothing is kept here between calls; the objects belong to the scene passed in.
 */
#include "scenes/kit.h"

namespace scenes::kit {

using engine::Anchor;
using engine::GameObject;
using engine::Vec2;

GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& o = scene.Create(name);
  o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return o;
}

GameObject& UiElement(engine::Scene& scene, const std::string& name, GameObject& parent,
                      Anchor anchor, Vec2 offset, Vec2 size) {
  GameObject& o = scene.Create(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.SetAnchor(anchor);
  rt.sizeDelta = size;
  // The local position holds the offset from the anchor, so later code that writes it replaces the
  // offset instead of adding to it.
  o.transform.localPosition = {offset.x, offset.y, 0};
  return o;
}

engine::Image& AddImage(GameObject& o, const std::string& picture, engine::Color tint,
                        bool raycastTarget) {
  auto& img = o.AddComponent<engine::Image>();
  img.picture = picture;
  img.color = tint;
  img.raycastTarget = raycastTarget;
  return img;
}

engine::Text& AddLabel(GameObject& o, const std::string& text, float fontSize, engine::Color color,
                       bool bold, engine::TextAlign align) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.align = align;
  return t;
}

// Call this before giving the card its other children, so that "Fill" comes first and the content
// goes over it. The base forces alpha to 1, while "Fill" keeps the tint's own alpha. The returned
// image is the base.
engine::Image& AddCard(engine::Scene& scene, GameObject& o, engine::Color tint) {
  // An opaque base of the panel's shape, then the panel's own picture (its border and glow) over
  // it: the picture alone, even doubled, lets text under the card show through.
  engine::Image& card = AddImage(o, "panel_solid", engine::Color(tint.r, tint.g, tint.b, 1), true);
  card.sliceUnits = kPanelCorner;
  AddImage(UiElement(scene, "Fill", o, Anchor::Stretch, {0, 0}, {0, 0}), "panel", tint).sliceUnits =
      kPanelCorner;
  return card;
}

engine::Button& MakeButton(engine::Scene& scene, const std::string& name, GameObject& parent,
                           Anchor anchor, Vec2 offset, Vec2 size, const std::string& caption,
                           const std::string& picture, float fontSize, engine::Color tint) {
  GameObject& o = UiElement(scene, name, parent, anchor, offset, size);
  AddImage(o, picture, tint, true);
  auto& button = o.AddComponent<engine::Button>();
  // With a caption, "Text" is child 0 and whatever the caller adds follows it; the level buttons
  // count on this for their lock plate at child 1. Without one, no child is made and fontSize goes
  // unused.
  if (!caption.empty()) {
    GameObject& label = UiElement(scene, "Text", o, Anchor::Stretch, {0, 0}, {0, 0});
    auto& t = AddLabel(label, caption, fontSize, engine::Color::White(), true);
    t.shadow = true;
    t.outline = 3;
    t.outlineColor = engine::Color(0, 0, 0, 0.35f);
  }
  return button;
}

engine::Button& RoundIconButton(engine::Scene& scene, const std::string& name, GameObject& parent,
                                Anchor anchor, Vec2 offset, float size, const std::string& icon,
                                engine::Color tint, float glyph) {
  auto& button =
      MakeButton(scene, name, parent, anchor, offset, {size, size}, "", "button_round", 0, tint);
  // The glyph is a fraction of the button: size 140 with glyph 0.5 gives a 70 x 70 icon.
  AddImage(UiElement(scene, "Icon", button.gameObject(), Anchor::Center, {0, 0},
                     {size * glyph, size * glyph}),
           icon);
  return button;
}

engine::SpriteRenderer& MakeSprite(engine::Scene& scene, const std::string& name,
                                   const std::string& picture, engine::Vec3 position, Vec2 size,
                                   int sortingOrder, GameObject* parent) {
  GameObject& o = scene.Create(name, parent);
  // Relative to the parent when one is given.
  o.transform.localPosition = position;
  auto& s = o.AddComponent<engine::SpriteRenderer>();
  s.picture = picture;
  s.size = size;
  s.sortingOrder = sortingOrder;
  return s;
}

}  // namespace scenes::kit
