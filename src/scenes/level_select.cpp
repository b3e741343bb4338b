// The level-select panel (UI units of the 1080 x 1920 canvas, y up):
//   "Career" button     bottom edge, 390 above it, 760 x 230: over the ranked button, under the
//                       menu's ship
//   panel               a dim over the menu and a 940 x 1240 card in the middle, "Career" on top,
//                       "Levels 1 - 10" under it; two rows of five 150 x 150 level buttons, each
//                       with its number, dimmed under a lock plate while locked; a line on how
//                       levels open; the page arrows under it, left and right; a close button on
//                       the card's top right.
#include "scenes/level_select.h"

#include <string>

#include "career/career_mode_script.h"
#include "career/level_panel_configuration.h"
#include "career/level_setter.h"
#include "engine/world.h"
#include "scenes/kit.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kPanelTint = Color::Rgba255(46, 58, 118, 250);
constexpr Color kDim = Color(0, 0, 0.04f, 0.62f);
constexpr Color kLevelPlate = Color::Rgba255(86, 110, 255);
constexpr Color kLockPlate = Color::Rgba255(26, 30, 60, 170);
constexpr float kCell = 150, kPitchX = 170, kPitchY = 200;

// Shows which page is open: "Levels 11 - 20", from the buttons' own labels.
class PageCaption final : public engine::Behaviour<PageCaption> {
 public:
  engine::RefList<GameObject> levels;
  engine::Ref<engine::Text> caption;
  void LateUpdate() override {
    if (!caption || levels.size() == 0 || !levels.front() || !levels.back()) return;
    caption->text =
        "Levels " + std::to_string(career::LevelPanelConfiguration::LabelOf(*levels.front())) +
        " - " + std::to_string(career::LevelPanelConfiguration::LabelOf(*levels.back()));
  }
};

// One level button: its number (child 0) and its lock plate (child 1, shown: locked).
GameObject& LevelButton(engine::Scene& scene, GameObject& card, int index,
                        screen_base::SFXPlayer& sfx, screen_base::LevelLoaderScript& loader) {
  const int row = index / 5, col = index % 5;
  const Vec2 at{(float(col) - 2) * kPitchX, 110 - float(row) * kPitchY};
  engine::Button& button =
      kit::MakeButton(scene, "Level" + std::to_string(index + 1), card, Anchor::Center, at,
                      {kCell, kCell}, std::to_string(index + 1), "button_round", 68, kLevelPlate);
  GameObject& o = button.gameObject();
  // The plate dims the number under it rather than hiding it; a small lock sits at its foot.
  GameObject& lock = kit::UiElement(scene, "Lock", o, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(lock, "button_round", kLockPlate);
  kit::AddImage(kit::UiElement(scene, "Icon", lock, Anchor::Center, {36, -38}, {50, 50}),
                "icon_lock", Color(1, 1, 1, 0.9f));
  auto& setter = o.AddComponent<career::LevelSetter>();
  setter.LevelLoader = &loader.gameObject();
  button.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  button.Bind(o, &career::LevelSetter::SelectLevel);
  return o;
}

}  // namespace

engine::Button& BuildLevelSelect(engine::Scene& scene, GameObject& menuCanvas,
                                 GameObject& panelCanvas, screen_base::SFXPlayer& sfx,
                                 screen_base::LevelLoaderScript& loader) {
  engine::Button& careerButton =
      kit::MakeButton(scene, "CareerButton", menuCanvas, Anchor::Bottom, {0, 390}, {760, 230},
                      "Career", "button", 96, kit::kButtonGreen);

  GameObject& panel =
      kit::UiElement(scene, "LevelPanel", panelCanvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(kit::UiElement(scene, "Dim", panel, Anchor::Stretch, {0, 0}, {0, 0}), "", kDim,
                true);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 40}, {940, 1000});
  kit::AddCard(scene, card, kPanelTint);
  auto& title =
      kit::AddLabel(kit::UiElement(scene, "Heading", card, Anchor::Top, {0, -80}, {800, 110}),
                    "Career", 80, kit::kHeadingText, true);
  title.shadow = true;
  auto& caption =
      kit::AddLabel(kit::UiElement(scene, "Page", card, Anchor::Top, {0, -190}, {800, 70}),
                    "Levels 1 - 10", 46, kit::kBodyText);

  auto& config = panel.AddComponent<career::LevelPanelConfiguration>();
  auto& pageCaption = panel.AddComponent<PageCaption>();
  pageCaption.caption = &caption;
  for (int i = 0; i < career::LevelPanelConfiguration::kPerPage; ++i)
    config.Levels.push_back(&LevelButton(scene, card, i, sfx, loader));
  pageCaption.levels = config.Levels;

  kit::AddLabel(kit::UiElement(scene, "Hint", card, Anchor::Bottom, {0, 250}, {820, 70}),
                "Finish a level to open the next one.", 40, kit::kBodyText);

  auto& prev = kit::RoundIconButton(scene, "PrevPage", card, Anchor::Bottom, {-300, 70}, 140,
                                    "icon_back", kit::kButtonBlue, 0.5f);
  auto& next = kit::RoundIconButton(scene, "NextPage", card, Anchor::Bottom, {300, 70}, 140,
                                    "icon_next", kit::kButtonBlue, 0.5f);
  config.PrevPage = &prev.gameObject();
  config.NextPage = &next.gameObject();
  auto& close = kit::RoundIconButton(scene, "CloseButton", card, Anchor::TopRight, {20, 20}, 120,
                                     "icon_close", kit::kButtonRed, 0.5f);

  GameObject& controller = scene.Create("CareerModeScript");
  auto& career = controller.AddComponent<career::CareerModeScript>();
  career.levelPanel = &panel;
  for (engine::Button* b : {&careerButton, &prev, &next, &close})
    b->Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  careerButton.Bind(controller, &career::CareerModeScript::ShowLevelPanel);
  close.Bind(controller, &career::CareerModeScript::QuitLevelPanel);
  prev.Bind(panel, &career::LevelPanelConfiguration::PrevLevel);
  next.Bind(panel, &career::LevelPanelConfiguration::NextLevel);
  panel.SetActive(false);
  return careerButton;
}

}  // namespace scenes
