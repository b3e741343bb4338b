// The quest list: a card that slides in from the right over a dimmed screen ("questPanelAnimation"
// and "questPanelCloseAnimation", 0.35 s), heading "Quests", four rows (the quest's picture, what
// to do, the reward with a coin, and the claim button that shows the progress until the quest is
// done), a close button at the foot.
// The candy panel: a card over a dimmed screen with the candy, the count and a close button; it
// appears in place.
//
// Layout (UI units, y up; an element anchored to an edge is placed by that edge of its own):
//   quest card      centre, 960 x 1480; rows 880 x 220, centred 350, 110, -130, -370 above the
//                   card's centre; close button bottom edge, 70 above the card's foot
//   candy card      centre, 900 x 1100: the candy, the text, the count as a bar 775 under
//                   the card's top
//   badge           the opening button's top-right corner, 44% of the button across
#include "scenes/quest_panel.h"

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/input.h"
#include "player_data/synced_variables.h"
#include "progression/christmas_quest.h"
#include "progression/quest.h"
#include "scenes/kit.h"
#include "scenes/run_parts.h"
#include "screen_base/sfx_player.h"

namespace scenes::parts {
namespace {

using engine::Anchor;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kPanelTint = Color::Rgba255(46, 58, 118, 250);
constexpr Color kRowTint = Color::Rgba255(28, 36, 86, 245);
constexpr Color kDim = Color(0, 0, 0.04f, 0.62f);
constexpr Color kClaimIdle = Color::Rgba255(60, 72, 130);
constexpr Color kQuestTint = Color::Rgba255(255, 170, 40);
constexpr Color kCandyTint = Color::Rgba255(214, 52, 74);
constexpr float kSlide = 1400;  // off-screen to the right of any 9:16..9:21 canvas

GameObject& Dim(engine::Scene& scene, GameObject& parent) {
  GameObject& dim = kit::UiElement(scene, "Dim", parent, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(dim, "", kDim, true);  // takes the pointer: nothing under the panel is pressed
  return dim;
}

GameObject& Card(engine::Scene& scene, GameObject& parent, Vec2 size, const std::string& heading) {
  GameObject& card = kit::UiElement(scene, "Card", parent, Anchor::Center, {0, 0}, size);
  kit::AddCard(scene, card, kPanelTint);
  GameObject& title =
      kit::UiElement(scene, "Heading", card, Anchor::Top, {0, -90}, {size.x - 80, 110});
  kit::AddLabel(title, heading, 76, kit::kHeadingText, true).shadow = true;
  return card;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent,
                    Anchor anchor, Vec2 offset, Vec2 size, const std::string& text, float fontSize,
                    Color color, bool bold, engine::TextAlign align = engine::TextAlign::Center) {
  GameObject& o = kit::UiElement(scene, name, parent, anchor, offset, size);
  return kit::AddLabel(o, text, fontSize, color, bold, align);
}

void AddSlideClips(engine::Animation& animation) {
  auto in = Clip("questPanelAnimation");
  in->Add("Card", AnimProperty::PositionX, {{0, kSlide}, {0.35f, 0}});
  in->Add("Dim", AnimProperty::Active, {{0, 1}}, engine::Ease::Step);
  in->Add("Dim", AnimProperty::Alpha, {{0, 0}, {0.35f, kDim.a}});
  auto out = Clip("questPanelCloseAnimation");
  out->Add("Card", AnimProperty::PositionX, {{0, 0}, {0.35f, kSlide}});
  out->Add("Dim", AnimProperty::Alpha, {{0, kDim.a}, {0.35f, 0}});
  out->Add("Dim", AnimProperty::Active, {{0, 1}, {0.35f, 0}}, engine::Ease::Step);
  animation.AddClip(in);
  animation.AddClip(out);
}

// A claim button lights up green once its quest can be claimed.
class ClaimLook final : public engine::Behaviour<ClaimLook> {
 public:
  struct Row {
    engine::Ref<engine::Image> plate;
    engine::Ref<engine::Text> caption;
  };
  std::vector<Row> rows;
  void LateUpdate() override {
    for (const Row& r : rows)
      if (r.plate && r.caption)
        r.plate->color = r.caption->text == "Claim" ? kit::kButtonGreen : kClaimIdle;
  }
};

// Fills the candy bar with the count of candies of the twenty, each time the panel shows.
class CandyBar final : public engine::Behaviour<CandyBar> {
 public:
  engine::Ref<engine::Image> fill;
  void OnEnable() override {
    if (fill)
      fill->fillAmount = float(player_data::SyncedVariables::ChristmasQuest) /
                         float(progression::ChristmasQuest::kCandiesForSanta);
  }
};

struct RowDef {
  const char* name;  // the quest's row name: it tells the row which quest it is
  const char* picture;
};

// One quest row in the card, `y` from the card's centre to the row's.
void BuildRow(engine::Scene& scene, GameObject& card, const RowDef& def, float y,
              screen_base::SFXPlayer& sfx, GameObject& badge, ClaimLook& look) {
  GameObject& row = kit::UiElement(scene, std::string(def.name) + "Row", card, Anchor::Center,
                                   {0, y}, {880, 220});
  kit::AddImage(row, "panel", kRowTint).sliceUnits = kit::kPanelCorner;
  auto& icon = kit::AddImage(kit::UiElement(scene, "Icon", row, Anchor::Left, {40, 0}, {140, 140}),
                             def.picture);
  icon.preserveAspect = true;
  auto& description = Label(scene, def.name, row, Anchor::Left, {190, 34}, {420, 70}, "", 42,
                            Color::White(), true, engine::TextAlign::Left);
  description.shadow = true;
  kit::AddImage(kit::UiElement(scene, "Coin", row, Anchor::Left, {190, -40}, {54, 54}), "coin");
  auto& reward = Label(scene, "Reward", row, Anchor::Left, {256, -40}, {370, 56}, "", 40,
                       kit::kHeadingText, true, engine::TextAlign::Left);
  auto& claim = kit::MakeButton(scene, "QuestClaimButton", row, Anchor::Right, {-25, 0}, {240, 130},
                                "", "button", 52, kClaimIdle);
  GameObject& captionObject =
      kit::UiElement(scene, "Text", claim.gameObject(), Anchor::Stretch, {0, 0}, {0, 0});
  auto& caption = kit::AddLabel(captionObject, "", 44, Color::White(), true);
  caption.shadow = true;
  caption.wrap = false;

  auto& item = row.AddComponent<progression::QuestItem>();
  item.SFXPlayer = &sfx.gameObject();
  item.descriptionText = &description;
  item.rewardText = &reward;
  item.claimButtonText = &caption;
  item.QuestNotification = &badge;
  claim.Bind(row, &progression::QuestItem::ClaimQuest);
  look.rows.push_back({claim.gameObject().GetComponent<engine::Image>(), &caption});
}

}  // namespace

QuestPanel BuildQuestPanel(engine::Scene& scene, GameObject& parent, Anchor anchor, Vec2 offset,
                           float size, screen_base::SFXPlayer& sfx) {
  QuestPanel out;
  out.opener = &kit::RoundIconButton(scene, "QuestButton", parent, anchor, offset, size,
                                     "icon_quest", kQuestTint, 0.56f);
  GameObject& badge =
      kit::UiElement(scene, "QuestNotification", out.opener->gameObject(), Anchor::TopRight,
                     {size * 0.12f, size * 0.12f}, {size * 0.44f, size * 0.44f});
  kit::AddImage(badge, "quest_badge_0");
  badge.AddComponent<progression::QuestNotification>().notification = {
      "quest_badge_1", "quest_badge_2", "quest_badge_3", "quest_badge_4", "quest_badge_0"};

  GameObject& canvas = kit::MakeCanvas(scene, "QuestCanvas", kQuestCanvasOrder);
  GameObject& panel = kit::UiElement(scene, "QuestsPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  Dim(scene, panel).SetActive(false);
  GameObject& card = Card(scene, panel, {960, 1480}, "Quests");
  card.transform.localPosition.x = kSlide;
  AddSlideClips(panel.AddComponent<engine::Animation>());
  Label(scene, "Explanation", card, Anchor::Top, {0, -205}, {860, 60},
        "Finish a quest to claim its coins.", 38, kit::kBodyText, false);

  auto& look = card.AddComponent<ClaimLook>();
  const RowDef rows[] = {{"BirdQuest", "bird"},
                         {"EnemyQuest", "enemy"},
                         {"PowerupQuest", "powerup_shield"},
                         {"ScoreQuest", "icon_trophy"}};
  float y = 350;
  for (const RowDef& def : rows) {
    BuildRow(scene, card, def, y, sfx, badge, look);
    y -= 240;
  }
  auto& close = kit::MakeButton(scene, "CloseButton", card, Anchor::Bottom, {0, 70}, {420, 140},
                                "Close", "button", 56, kit::kButtonRed);

  auto& quest = scene.Create("QuestController").AddComponent<progression::Quest>();
  quest.SFXPlayer = &sfx.gameObject();
  quest.questsPanel = &panel;
  out.opener->Bind(quest.gameObject(), &progression::Quest::OpenQuests);
  close.Bind(quest.gameObject(), &progression::Quest::CloseQuests);
  out.panel = &panel;
  out.quest = &quest;
  return out;
}

CandyPanel BuildCandyPanel(engine::Scene& scene, GameObject& parent, Anchor anchor, Vec2 offset,
                           float size, screen_base::SFXPlayer& sfx) {
  CandyPanel out;
  out.opener = &kit::MakeButton(scene, "CandyButton", parent, anchor, offset, {size, size}, "",
                                "button_round", 0, kCandyTint);
  kit::AddImage(kit::UiElement(scene, "Icon", out.opener->gameObject(), Anchor::Center, {0, 0},
                               {size * 0.7f, size * 0.7f}),
                "candy")
      .preserveAspect = true;

  GameObject& canvas = kit::MakeCanvas(scene, "CandyCanvas", kQuestCanvasOrder);
  GameObject& panel =
      kit::UiElement(scene, "ChristmasQuestPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  Dim(scene, panel);
  GameObject& card = Card(scene, panel, {900, 1100}, "Candy Quest");
  kit::AddImage(kit::UiElement(scene, "Candy", card, Anchor::Top, {0, -200}, {170, 170}), "candy")
      .preserveAspect = true;
  // What the quest counts, which its own text leaves unsaid.
  Label(scene, "What", card, Anchor::Top, {0, -375}, {840, 60},
        "Catch the candies that fall in runs and levels", 38, kit::kBodyText, false);
  auto& description = Label(scene, "Description", card, Anchor::Top, {0, -450}, {840, 300}, "", 46,
                            Color::White(), true);
  description.shadow = true;
  // The count as a bar too, filled when the panel shows.
  GameObject& bar = kit::UiElement(scene, "CandyBar", card, Anchor::Top, {0, -775}, {620, 44});
  kit::AddImage(bar, "button", Color::Rgba255(44, 54, 108));
  auto& fill = kit::AddImage(kit::UiElement(scene, "Fill", bar, Anchor::Stretch, {0, 0}, {0, 0}),
                             "button", kCandyTint);
  fill.fillMethod = engine::FillMethod::Horizontal;
  panel.AddComponent<CandyBar>().fill = &fill;
  auto& close = kit::MakeButton(scene, "CloseButton", card, Anchor::Bottom, {0, 90}, {420, 140},
                                "Close", "button", 56, kit::kButtonRed);
  panel.SetActive(false);

  GameObject& controller = scene.Create("ChristmasQuest");
  auto& quest = controller.AddComponent<progression::ChristmasQuest>();
  quest.christmasQuestObj = &panel;
  quest.christmasDescription = &description;
  controller.AddComponent<kit::DialogBackKey>().panel = &panel;
  for (engine::Button* b : {out.opener, &close})
    b->Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  out.opener->Bind(controller, &progression::ChristmasQuest::ChristmasButton);
  close.Bind(controller, &progression::ChristmasQuest::CancelButton);
  out.panel = &panel;
  out.quest = &quest;
  return out;
}

}  // namespace scenes::parts
