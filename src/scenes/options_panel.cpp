/*
 * Builds the hidden options page and wires it to a separate page object that carries the logic.
 * The small helpers each lay out one kind of row and hand back the buttons, texts and fill images
 * they made. BuildOptionsPanel binds each button to a method of the page and stores the texts and
 * fills in the page's fields. Control then runs from a click to the page, which holds pointers
 * back into these widgets. The panel stays inactive until the opener's click reaches the page.
 */
#include "scenes/options_panel.h"

#include <string>

#include "scenes/kit.h"
#include "screen_base/sfx_player.h"
#include "shell/options_page.h"

namespace scenes::parts {
namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Page = shell::OptionsPage;

constexpr Color kPanelTint = Color::Rgba255(46, 58, 118, 250);
constexpr Color kDim = Color(0, 0, 0.04f, 0.62f);
constexpr Color kTrack = Color::Rgba255(30, 38, 84);
constexpr float kCardWidth = 940;

// Rows are placed by their centres, `y` below the card's top edge: a top-anchored element's
// offset is that of its own top edge.
Vec2 Centred(float x, float y, float height) { return {x, y + height * 0.5f}; }

engine::Text& Caption(engine::Scene& scene, GameObject& parent, const std::string& name, Vec2 at,
                      Vec2 size, const std::string& text, float fontSize, bool bold = true,
                      engine::TextAlign align = engine::TextAlign::Left) {
  // A caption at y -270 that is 90 high gets the offset -225, so it spans -225 to -315 and its
  // middle stays on -270. Rows of different heights line up when they are given the same y.
  GameObject& o =
      kit::UiElement(scene, name, parent, Anchor::Top, Centred(at.x, at.y, size.y), size);
  return kit::AddLabel(o, text, fontSize, Color::White(), bold, align);
}

// A volume row: its name, a minus button, the level as a bar with its number, a plus button.
struct VolumeRow {
  engine::Button* down;
  engine::Button* up;
  engine::Text* value;
  engine::Image* fill;
};
VolumeRow Volume(engine::Scene& scene, GameObject& card, const std::string& name,
                 const std::string& label, float y) {
  Caption(scene, card, name + "Label", {-300, y}, {280, 90}, label, 52);
  VolumeRow r{};
  // Across a card that reaches from -470 to 470, the label ends at -160, this button spans -145 to
  // -15, the bar 10 to 250 and the plus button 275 to 405. Widening one of them runs into the
  // next.
  r.down = &kit::MakeButton(scene, name + "Down", card, Anchor::Top, Centred(-80, y, 130),
                            {130, 130}, "-", "button_round", 72);
  GameObject& track =
      kit::UiElement(scene, name + "Bar", card, Anchor::Top, Centred(130, y, 64), {240, 64});
  kit::AddImage(track, "", kTrack);
  GameObject& fill = kit::UiElement(scene, "Fill", track, Anchor::Stretch, {0, 0}, {0, 0});
  r.fill = &kit::AddImage(fill, "", kit::kButtonGreen);
  // The fill is stretched over the whole track and cut by its fill amount, so a new level changes
  // that amount and not the element's size.
  r.fill->fillMethod = engine::FillMethod::Horizontal;
  GameObject& number = kit::UiElement(scene, "Value", track, Anchor::Stretch, {0, 0}, {0, 0});
  r.value = &kit::AddLabel(number, "", 46, Color::White(), true);
  r.value->shadow = true;
  r.up = &kit::MakeButton(scene, name + "Up", card, Anchor::Top, Centred(340, y, 130), {130, 130},
                          "+", "button_round", 72);
  return r;
}

// A key button: the action's name above, the key it sits on as the caption.
engine::Button& KeyButton(engine::Scene& scene, GameObject& card, const std::string& action,
                          Vec2 at, engine::Text** key) {
  // The name's centre is 100 above the key's: the button's top is 65 up and the name's lower edge
  // 70 up, which leaves 5 between them.
  Caption(scene, card, action + "KeyLabel", {at.x, at.y + 100}, {380, 60}, action, 40, false,
          engine::TextAlign::Center)
      .color = kit::kBodyText;
  auto& b = kit::MakeButton(scene, action + "KeyButton", card, Anchor::Top,
                            Centred(at.x, at.y, 130), {380, 130}, "-", "button", 52);
  *key = b.gameObject().Find("Text")->GetComponent<engine::Text>();
  return b;
}

GameObject& Card(engine::Scene& scene, GameObject& panel) {
  GameObject& dim = kit::UiElement(scene, "Dim", panel, Anchor::Stretch, {0, 0}, {0, 0});
  // The last argument makes the dimmer take the pointer, so nothing under the page is pressed
  // while it shows.
  kit::AddImage(dim, "", kDim, true);
  GameObject& card =
      kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 0}, {kCardWidth, 1560});
  kit::AddCard(scene, card, kPanelTint);
  GameObject& title =
      kit::UiElement(scene, "Heading", card, Anchor::Top, {0, -90}, {kCardWidth - 80, 110});
  kit::AddLabel(title, "Options", 76, kit::kHeadingText, true).shadow = true;
  return card;
}

}  // namespace

GameObject& BuildOptionsPanel(engine::Scene& scene, GameObject& canvas, screen_base::SFXPlayer& sfx,
                              engine::Button& opener) {
  GameObject& panel =
      kit::UiElement(scene, "OptionsPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  GameObject& card = Card(scene, panel);
  // The page lives on an object of its own, outside the panel: the panel is inactive until opened,
  // and the opener's click needs a target that isn't switched off with it.
  auto& page = scene.Create("OptionsPage").AddComponent<Page>();
  GameObject& at = page.gameObject();

  const VolumeRow music = Volume(scene, card, "Music", "Music", -270);
  const VolumeRow effects = Volume(scene, card, "Effects", "Effects", -430);
  music.down->Bind(at, &Page::MusicDown);
  music.up->Bind(at, &Page::MusicUp);
  effects.down->Bind(at, &Page::EffectsDown);
  effects.up->Bind(at, &Page::EffectsUp);

  Caption(scene, card, "FlashesLabel", {-220, -590}, {440, 90}, "Fewer flashes", 52);
  auto& flashes = kit::MakeButton(scene, "FlashesButton", card, Anchor::Top,
                                  Centred(250, -590, 130), {300, 130}, "Off", "button", 52);
  flashes.Bind(at, &Page::ToggleFewerFlashes);

  Caption(scene, card, "KeysLabel", {0, -720}, {800, 80}, "Keys", 56, true,
          engine::TextAlign::Center);
  // Each pointer is unset until its KeyButton call stores the caption found on the button's child
  // "Text", so the four calls must come before the page's key fields are filled.
  engine::Text *left, *right, *back, *pause;
  KeyButton(scene, card, "Left", {-205, -880}, &left).Bind(at, &Page::RebindLeft);
  KeyButton(scene, card, "Right", {205, -880}, &right).Bind(at, &Page::RebindRight);
  KeyButton(scene, card, "Back", {-205, -1080}, &back).Bind(at, &Page::RebindBack);
  KeyButton(scene, card, "Pause", {205, -1080}, &pause).Bind(at, &Page::RebindPause);
  GameObject& status =
      kit::UiElement(scene, "Status", card, Anchor::Top, Centred(0, -1200, 70), {860, 70});
  page.statusText = &kit::AddLabel(status, "", 40, kit::kHeadingText);

  auto& reset = kit::MakeButton(scene, "ResetKeysButton", card, Anchor::Bottom, {-215, 110},
                                {380, 140}, "Reset keys", "button", 50);
  reset.Bind(at, &Page::ResetKeys);
  auto& close = kit::MakeButton(scene, "CloseButton", card, Anchor::Bottom, {215, 110}, {380, 140},
                                "Close", "button", 56, kit::kButtonRed);
  close.Bind(at, &Page::CloseOptions);
  opener.Bind(at, &Page::OpenOptions);

  page.OptionsPanel = &panel;
  page.musicValue = music.value;
  page.musicFill = music.fill;
  page.effectsValue = effects.value;
  page.effectsFill = effects.fill;
  page.flashesText = flashes.gameObject().Find("Text")->GetComponent<engine::Text>();
  page.leftKey = left;
  page.rightKey = right;
  page.backKey = back;
  page.pauseKey = pause;
  page.SFXPlayer = &sfx.gameObject();
  panel.SetActive(false);
  return panel;
}

}  // namespace scenes::parts
