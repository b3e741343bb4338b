/*
 * Turns rank numbers and stored ratings into the words the player sees, and builds the dialog
 * shown while ranked play is locked. The text helpers keep no state: the name table and the points
 * per rank come from the header, and the rank change line and the badge caption both take their
 * names from the same clamped lookup. The dialog is handed back hidden with its two buttons
 * unbound, so the caller must bind them before showing it.
 */
#include "scenes/ranks.h"

#include "run/ranking_system.h"
#include "scenes/kit.h"

namespace scenes {

const char* RankName(int rank) {
  const int last = int(kRankNames.size()) - 1;
  // Clamped before the cast, since a negative rank would become a huge index: -1 gives "Recruit"
  // and 14 gives "Star Marshal".
  return kRankNames[size_t(rank < 0 ? 0 : rank > last ? last : rank)];
}

std::string RankMark(int rank) { return "mark " + std::to_string(rank * kPointsPerRank); }

std::string RankChangeLine(int change, int eloLevel) {
  if (change != 1 && change != 2) return "";
  // Whole division drops the progress within a rank: a rating of 45 is rank 2, "Ensign", with a
  // mark of 40.
  const int rank = eloLevel / kPointsPerRank;
  // The same words whether the rank moved or stood at an end of the ladder.
  return std::string(change == 1 ? "Wins filled your gauge" : "Losses drained your gauge") +
         ": your rank is " + RankName(rank) + ". Now a run over " +
         std::to_string(rank * kPointsPerRank) + " is a win.";
}

// Copied each frame, so the caption follows the badge whenever its rank index changes; with either
// reference empty the text stays as it was.
void RankCaption::Update() {
  if (badge && caption) caption->text = RankName(badge->rankindex);
}

RankWarning BuildRankWarning(engine::Scene& scene, engine::GameObject& canvas) {
  using engine::Anchor;
  using engine::Color;
  constexpr Color kTint = Color::Rgba255(30, 38, 84, 240);
  constexpr Color kGold = Color::Rgba255(255, 222, 120);
  RankWarning w;
  engine::GameObject& panel =
      kit::UiElement(scene, "RankWarningPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(panel, "", Color(0, 0, 0.03f, 0.8f), true);  // nothing under it can be pressed
  engine::GameObject& card =
      kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 60}, {900, 720});
  kit::AddCard(scene, card, kTint);
  kit::AddImage(kit::UiElement(scene, "Lock", card, Anchor::Top, {0, -70}, {150, 150}), "icon_lock",
                kGold);
  kit::AddLabel(kit::UiElement(scene, "Title", card, Anchor::Top, {0, -240}, {820, 100}),
                "Ranked is locked", 70, kGold, true)
      .shadow = true;
  kit::AddLabel(kit::UiElement(scene, "Text", card, Anchor::Top, {0, -345}, {860, 150}),
                "Ranked mode opens at career level 5.\nPlay the career to unlock it.", 40,
                Color::Rgba255(214, 222, 255));
  w.okay = &kit::MakeButton(scene, "OkayButton", card, Anchor::Bottom, {0, 60}, {420, 140},
                            "Got it", "button", 60, kit::kButtonBlue);
  w.close = &kit::MakeButton(scene, "CloseButton", card, Anchor::TopRight, {-24, -24}, {120, 120},
                             "", "button_round", 0, kit::kButtonRed);
  kit::AddImage(
      kit::UiElement(scene, "Icon", w.close->gameObject(), Anchor::Center, {0, 0}, {62, 62}),
      "icon_close");
  // Hidden only once the whole tree is built; showing the panel brings back the dim and the card
  // together.
  panel.SetActive(false);
  w.panel = &panel;
  return w;
}

}  // namespace scenes
