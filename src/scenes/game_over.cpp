// The ranked run's result screen: scene "GameOver".
//
// Layout (UI units of the 1080 x 1920 canvas, y up from each anchor; a top-anchored element's
// offset is its top edge, a bottom-anchored one's its bottom edge):
//   "Game Over" heading      top edge, 90 below it
//   rank badge, its name     centre, 560 above it (badge box 360 x 300, the badge on its foot), the
//                            name 370 above it
//   result panel             centre, 75 above it, 920 x 470: "Score" big, "High Score" in gold
//   experience ring          right of the rank badge (scenes/payout.cpp lays out the pay-out)
//   play button              bottom edge, 330 above it, 700 x 200; "Rank Up" / "Deranked" on a
//                            ribbon 24 over its top edge, and above that the reason for the change
//   share, shop, home        bottom edge, 120 above it, round, 260 left of the centre, centred,
//                            260 right of it, each with its caption under it
//   quest list button        top-left, 40 in and 270 down (under the heading), 150 across
//   coin counter             the top-right corner, where the coin claim's coins fly to
//   coin claim               the claim and skip buttons take the play button's place (the
//                            skip button shows the play button again); the run's coins as a row
//                            over the claim button
//   crate panel, skin offer  popups on the popup canvas, over everything but the fade
//   rank warning             popup canvas: the menu's one dialog (ranks.h), hidden
// On a taller phone the heading and the buttons keep to their edges and the badge and result stay
// in the middle, so the extra room is shared above and below them.
// World: the menu sky without the planet.
#include <string>

#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/claim_script.h"
#include "progression/quest.h"
#include "run/high_score.h"
#include "run/play_button_script.h"
#include "run/ranking_system.h"
#include "scenes/backdrop.h"
#include "scenes/kit.h"
#include "scenes/payout.h"
#include "scenes/quest_panel.h"
#include "scenes/ranks.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/share_social_media.h"
#include "shell/android_controller_game_over.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kPanelTint = Color::Rgba255(30, 38, 84, 240);
constexpr Color kGold = Color::Rgba255(255, 222, 120);
constexpr Color kBody = Color::Rgba255(214, 222, 255);
// The largest badge is 707.7 x 577.3; at this scale every badge fits its 360 x 300 box.
constexpr float kBadgeScale = 0.5f;

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent,
                    Anchor anchor, Vec2 offset, Vec2 size, const std::string& text, float fontSize,
                    Color color, bool bold = false) {
  GameObject& o = kit::UiElement(scene, name, parent, anchor, offset, size);
  return kit::AddLabel(o, text, fontSize, color, bold);
}

// A round button with a white glyph and a caption under it.
engine::Button& IconButton(engine::Scene& scene, const std::string& name, GameObject& parent,
                           Vec2 offset, float size, const std::string& icon,
                           const std::string& caption, Color tint) {
  auto& button = kit::MakeButton(scene, name, parent, Anchor::Bottom, offset, {size, size}, "",
                                 "button_round", 0, tint);
  GameObject& glyph = kit::UiElement(scene, "Icon", button.gameObject(), Anchor::Center, {0, 0},
                                     {size * 0.54f, size * 0.54f});
  kit::AddImage(glyph, icon);
  auto& text = Label(scene, "Caption", button.gameObject(), Anchor::Bottom, {0, -64},
                     {size + 80, 56}, caption, 40, kBody, true);
  text.shadow = true;
  return button;
}

// Says why the rank changed, under the result, when the run moved it.
class RankChangeReason final : public engine::Behaviour<RankChangeReason> {
 public:
  engine::Ref<engine::Text> reason;
  void Start() override {
    if (!reason) return;
    const int change = player_data::Settings().GetInt(player_data::keys::RankUp);
    reason->text = RankChangeLine(change, player_data::SyncedVariables::EloLevel);
    reason->gameObject().SetActive(change == 1 || change == 2);
  }
};

// Every press is heard: the sound goes first, then the button's own operation.
void WithClick(engine::Button& button, screen_base::SFXPlayer& sfx) {
  button.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
}

}  // namespace

void BuildGameOver(engine::Scene& scene) {
  MakeMenuBackdrop(scene, false);
  screen_base::SFXPlayer& sfx = MakeSfxPlayer(scene);
  screen_base::LevelLoaderScript& loader = MakeLevelLoader(scene);

  GameObject& canvas = kit::MakeCanvas(scene, "Canvas");
  {
    auto& heading = Label(scene, "Heading", canvas, Anchor::Top, {0, -90}, {1000, 150}, "Game Over",
                          112, Color(0.92f, 0.97f, 1, 1), true);
    heading.outline = 5;
    heading.outlineColor = Color(0.18f, 0.32f, 0.85f, 1);
    heading.shadow = true;
  }

  // ---- the rank badge ----
  GameObject& badgeBox =
      kit::UiElement(scene, "RankBadge", canvas, Anchor::Center, {0, 560}, {360, 300});
  GameObject& glow = kit::UiElement(scene, "Glow", badgeBox, Anchor::Center, {0, 0}, {560, 420});
  kit::AddImage(glow, "title_glow", Color(0.55f, 0.75f, 1, 0.55f));
  // Standing on the box's foot, so that every badge, whatever its height, sits just over its name.
  GameObject& badgeImage =
      kit::UiElement(scene, "RankImage", badgeBox, Anchor::Bottom, {0, 0}, {165, 425});
  badgeImage.transform.localScale = {kBadgeScale, kBadgeScale, 1};
  auto& rankImage = kit::AddImage(badgeImage, "rank_badge_0");
  auto& ranking = badgeBox.AddComponent<run::RankingSystem>();
  ranking.RankImage = &rankImage;
  for (int rank = 0; rank <= 10; ++rank)
    ranking.ranks.push_back("rank_badge_" + std::to_string(rank));
  {
    auto& name = Label(scene, "RankName", canvas, Anchor::Center, {0, 370}, {600, 70}, RankName(0),
                       50, kGold, true);
    name.shadow = true;
    auto& caption = badgeBox.AddComponent<RankCaption>();
    caption.badge = &ranking;
    caption.caption = &name;
  }

  // ---- the result ----
  GameObject& panel =
      kit::UiElement(scene, "ResultPanel", canvas, Anchor::Center, {0, 75}, {920, 470});
  kit::AddImage(panel, "panel", kPanelTint).sliceUnits = kit::kPanelCorner;
  auto& last = Label(scene, "ObtainedScore", panel, Anchor::Top, {0, -30}, {860, 250}, "Score\n0",
                     104, Color::White(), true);
  last.shadow = true;
  GameObject& rule = kit::UiElement(scene, "Divider", panel, Anchor::Top, {0, -292}, {700, 4});
  kit::AddImage(rule, "", Color(0.55f, 0.65f, 1, 0.35f));
  GameObject& trophy = kit::UiElement(scene, "Trophy", panel, Anchor::Bottom, {-250, 58}, {96, 96});
  kit::AddImage(trophy, "icon_trophy", kGold);
  auto& best = Label(scene, "HighScore", panel, Anchor::Bottom, {30, 26}, {560, 150},
                     "High Score\n0", 58, kGold, true);
  best.shadow = true;
  auto& result = panel.AddComponent<run::HighScore>();
  result.highScoreText = &best;
  result.obtainedScoreText = &last;

  // ---- the rank warning: ranked play opens with the career ----
  GameObject& popups = kit::MakeCanvas(scene, "PopupCanvas", 30);
  const RankWarning warning = BuildRankWarning(scene, popups);

  // ---- play again ----
  auto& play = kit::MakeButton(scene, "PlayButton", canvas, Anchor::Bottom, {0, 330}, {700, 200},
                               "Play again", "button", 80, kit::kButtonGreen);
  // The label's own object carries the ribbon's plate, so the script shows and hides both.
  // Over the button, clear of its top edge; the reason for the change stands over the ribbon.
  GameObject& ribbon =
      kit::UiElement(scene, "RankUpText", play.gameObject(), Anchor::Top, {0, 120}, {440, 96});
  // A light plate: the script's green and rose read best on it.
  kit::AddImage(ribbon, "button", Color::Rgba255(246, 248, 255));
  kit::AddLabel(ribbon, "Rank Up", 60, Color::Rgba255(45, 166, 61, 255), true);
  ribbon.SetActive(false);
  {
    auto& reason = Label(scene, "RankReason", play.gameObject(), Anchor::Top, {0, 250}, {900, 110},
                         "", 38, kBody);
    reason.shadow = true;
    play.gameObject().AddComponent<RankChangeReason>().reason = &reason;
  }
  auto& playScript = play.gameObject().AddComponent<run::PlayButtonScript>();
  playScript.RankUpText = ribbon.GetComponent<engine::Text>();
  playScript.SFXPlayer = &sfx.gameObject();
  playScript.RankWarningPanel = warning.panel;
  playScript.LevelLoader = &loader.gameObject();
  WithClick(play, sfx);
  play.Bind(play.gameObject(), &run::PlayButtonScript::LoadGameScene);
  for (engine::Button* b : {warning.okay, warning.close}) {
    WithClick(*b, sfx);
    b->Bind(play.gameObject(), &run::PlayButtonScript::CloseRankWarning);
  }

  // ---- share and home ----
  GameObject& shareObj = scene.Create("ShareSocialMedia");
  auto& share = shareObj.AddComponent<services::ShareSocialMedia>();
  share.LevelLoader = &loader.gameObject();
  share.SFXPlayer = &sfx.gameObject();
  auto& shareButton = IconButton(scene, "ShareButton", canvas, {-260, 120}, 170, "icon_share",
                                 "Share", kit::kButtonBlue);
  WithClick(shareButton, sfx);
  shareButton.Bind(shareObj, &services::ShareSocialMedia::ShareScore);
  // ReturnHome plays the button sound itself.
  auto& homeButton = IconButton(scene, "HomeButton", canvas, {260, 120}, 170, "icon_home", "Home",
                                Color::Rgba255(70, 84, 140));
  homeButton.Bind(shareObj, &services::ShareSocialMedia::ReturnHome);
  engine::Button& shopButton = MakeShopButton(scene, canvas, Anchor::Bottom, {0, 120}, sfx, loader);

  // ---- the quests ----
  const parts::QuestPanel quests =
      parts::BuildQuestPanel(scene, canvas, Anchor::TopLeft, {40, -270}, 150, sfx);

  const PayoutParts payout = BuildPayout(scene, {&canvas, &popups, &play, &best, &last, &sfx});
  // The shop is where a player goes to spend the run's coins: they are banked on the way.
  shopButton.Bind(*payout.coinController, &progression::ClaimScript::BankUnclaimed);

  // ---- the back key ----
  // While the quest list is open its own back key closes it. While the claim waits the key starts
  // the claim; the crate panel keeps it; otherwise home at once. The coin claim's skip button takes
  // the key first while the coins fly.
  auto& back = scene.Create("AndroidController").AddComponent<shell::AndroidControllerGameOver>();
  back.questsPanel = quests.panel;
  shell::AndroidControllerGameOver::questListOpen = &progression::Quest::questPanelActive;
  back.coinController = payout.coinController;
  back.claimButton = payout.claimButton;
  back.CrateActive = payout.cratePanel;
  shell::AndroidControllerGameOver::startCoinClaim = [](GameObject* coinController) {
    if (auto* claim =
            coinController ? coinController->GetComponent<progression::ClaimScript>() : nullptr)
      claim->StartParticleSystem();
  };
}

}  // namespace scenes
