// The start menu, scene "StartMenu": the player's rank and best score, ranked play, the settings,
// the social panel, the ranks explained, the exit dialog and the hidden reward.
//
// Layout (UI units of the 1080 x 1920 canvas, y up; an element anchored to an edge is placed by
// that edge of its own):
//   settings (gear) button      top-left, 40 in, 150 x 150; social (heart) button beside it
//   coin counter                top-right, 40 in from each edge
//   "Orbelia"                   top edge, 250 below it
//   rank badge (opens the ranks panel), rank name, best score
//                               top edge, 590 / 790 / 920 below it
//   career button               bottom edge, 390 above it, 760 x 230 (level_select.cpp)
//   ranked play button          bottom edge, 140 above it, 700 x 230 (locked look below career
//                               level 5)
//   hidden reward               left edge, 700 above the bottom, shown after a minute on the menu
//   shop button                 right edge, 680 above the bottom, captioned
//   version label               bottom edge, 60 above it; in its place, the first time the menu
//                               shows the ranked button open, a line that says so
//   quests button               top-left, 380 in, beside the social button (quest_panel.cpp)
//   candy quest button          top-right, 40 in, 220 down, under the coin counter
// Panels (canvas above the menu, below the transition): the settings panel and the exit dialog
// appear in place over a dimmed menu; the ranks and social panels slide in from the right
// ("ranksPanelAnimation", "fbPanelAnimation" and their closing clips, 0.35 s).
// World: 18 units across; the ship idles at y = -4.3 between the score and the play button.
//
// The rank names are in ranks.h.
#include <array>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/coin_wallet.h"
#include "player_data/synced_variables.h"
#include "run/high_score.h"
#include "run/play_button_script.h"
#include "run/ranking_system.h"
#include "run/ranks_panel.h"
#include "scenes/backdrop.h"
#include "scenes/kit.h"
#include "scenes/level_select.h"
#include "scenes/options_panel.h"
#include "scenes/payout.h"
#include "scenes/quest_panel.h"
#include "scenes/ranks.h"
#include "scenes/run_parts.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/facebook_panel.h"
#include "services/facebook_script.h"
#include "services/game_services.h"
#include "shell/android_controller.h"
#include "shell/ranked_opening.h"
#include "shell/sound_controller.h"
#include "shell/start_menu_settings.h"
#include "shop/catalogue.h"
#include "tutorial/info_button.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kPanelTint = Color::Rgba255(46, 58, 118, 250);
constexpr Color kDim = Color(0, 0, 0.04f, 0.62f);
constexpr Color kChoiceIdle = Color::Rgba255(60, 72, 130);
constexpr Color kChoiceLit = Color::Rgba255(86, 110, 255);
constexpr float kSlide = 1400;  // off-screen to the right of any 9:16..9:21 canvas

std::string RankPicture(int rank) { return "rank_badge_" + std::to_string(rank); }

// A round icon button: a tinted plate with a white glyph.
engine::Button& IconButton(engine::Scene& scene, const std::string& name, GameObject& parent,
                           Anchor anchor, Vec2 offset, float size, const std::string& icon,
                           Color tint) {
  return kit::RoundIconButton(scene, name, parent, anchor, offset, size, icon, tint, 0.56f);
}

// A full-screen dim that takes the pointer, so nothing under an open panel can be pressed.
GameObject& Dim(engine::Scene& scene, GameObject& parent) {
  GameObject& dim = kit::UiElement(scene, "Dim", parent, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(dim, "", kDim, true);
  return dim;
}

// A card with a heading, in the middle of its parent.
GameObject& Card(engine::Scene& scene, GameObject& parent, Vec2 offset, Vec2 size,
                 const std::string& heading) {
  GameObject& card = kit::UiElement(scene, "Card", parent, Anchor::Center, offset, size);
  kit::AddCard(scene, card, kPanelTint);
  GameObject& title =
      kit::UiElement(scene, "Heading", card, Anchor::Top, {0, -90}, {size.x - 80, 110});
  auto& t = kit::AddLabel(title, heading, 76, kit::kHeadingText, true);
  t.shadow = true;
  return card;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent,
                    Anchor anchor, Vec2 offset, Vec2 size, const std::string& text, float fontSize,
                    Color color = kit::kBodyText, bool bold = false,
                    engine::TextAlign align = engine::TextAlign::Center) {
  GameObject& o = kit::UiElement(scene, name, parent, anchor, offset, size);
  return kit::AddLabel(o, text, fontSize, color, bold, align);
}

// The sliding panels' clips: the card comes in from the right while the dim fades in, and leaves
// the same way.
void AddSlideClips(engine::Animation& animation, const std::string& open,
                   const std::string& close) {
  auto in = parts::Clip(open);
  in->Add("Card", AnimProperty::PositionX, {{0, kSlide}, {0.35f, 0}});
  in->Add("Dim", AnimProperty::Active, {{0, 1}}, engine::Ease::Step);
  in->Add("Dim", AnimProperty::Alpha, {{0, 0}, {0.35f, kDim.a}});
  auto out = parts::Clip(close);
  out->Add("Card", AnimProperty::PositionX, {{0, 0}, {0.35f, kSlide}});
  out->Add("Dim", AnimProperty::Alpha, {{0, kDim.a}, {0.35f, 0}});
  out->Add("Dim", AnimProperty::Active, {{0, 1}, {0.35f, 0}}, engine::Ease::Step);
  animation.AddClip(in);
  animation.AddClip(out);
}

GameObject& SlidingPanel(engine::Scene& scene, GameObject& canvas, const std::string& name,
                         Vec2 cardSize, const std::string& heading, const std::string& openClip,
                         const std::string& closeClip, GameObject** card) {
  GameObject& panel = kit::UiElement(scene, name, canvas, Anchor::Stretch, {0, 0}, {0, 0});
  Dim(scene, panel).SetActive(false);
  *card = &Card(scene, panel, {0, 0}, cardSize, heading);
  (*card)->transform.localPosition.x = kSlide;
  AddSlideClips(panel.AddComponent<engine::Animation>(), openClip, closeClip);
  return panel;
}

// ---- the panels ----

void BuildRanksPanel(engine::Scene& scene, GameObject& canvas, screen_base::SFXPlayer& sfx,
                     engine::Button& badgeButton) {
  GameObject* card = nullptr;
  GameObject& panel = SlidingPanel(scene, canvas, "RanksPanel", {980, 1500}, "Ranks",
                                   "ranksPanelAnimation", "ranksPanelCloseAnimation", &card);
  Label(scene, "Explanation", *card, Anchor::Top, {0, -245}, {880, 200}, kRankRule, 38);
  // Eleven badges, four to a row, each with its name and its mark: a run over it wins there.
  constexpr float kCellW = 225, kCellH = 250;
  for (int rank = 0; rank <= 10; ++rank) {
    const int row = rank / 4, col = rank % 4;
    const int inRow = row < 2 ? 4 : 3;
    const float x = (float(col) - float(inRow - 1) * 0.5f) * kCellW;
    const float y = 300 - float(row) * kCellH;
    GameObject& cell = kit::UiElement(scene, "Rank" + std::to_string(rank), *card, Anchor::Center,
                                      {x, y - 60}, {kCellW - 10, kCellH - 10});
    GameObject& badge = kit::UiElement(scene, "Badge", cell, Anchor::Top, {0, -10}, {150, 130});
    auto& image = kit::AddImage(badge, RankPicture(rank));
    const Vec2 size = run::RankingSystem::BadgeSize(rank);
    image.preserveAspect = true;
    image.pictureAspect = size.x / size.y;
    Label(scene, "Name", cell, Anchor::Bottom, {0, 50}, {kCellW, 50}, RankName(rank), 30,
          Color::White(), true);
    Label(scene, "Score", cell, Anchor::Bottom, {0, 10}, {kCellW, 40}, RankMark(rank), 28,
          kit::kBodyText);
  }
  auto& close = kit::MakeButton(scene, "CloseButton", *card, Anchor::Bottom, {0, 110}, {420, 140},
                                "Close", "button", 56, kit::kButtonRed);

  auto& ranks = scene.Create("RanksPanelController").AddComponent<run::RanksPanel>();
  ranks.SFXPlayer = &sfx.gameObject();
  ranks.ranksPanel = &panel;
  badgeButton.Bind(ranks.gameObject(), &run::RanksPanel::OpenPanel);
  close.Bind(ranks.gameObject(), &run::RanksPanel::ClosePanel);
}

struct SocialRow {
  const char* name;  // the row's object: it tells the link script which reward flag is its own
  const char* icon;
  const char* caption;
  Color tint;
  void (services::FacebookScript::*action)();
};

void BuildSocialPanel(engine::Scene& scene, GameObject& canvas, screen_base::SFXPlayer& sfx,
                      engine::Button& opener) {
  GameObject* card = nullptr;
  GameObject& panel = SlidingPanel(scene, canvas, "SocialPanel", {940, 1400}, "Support Orbelia",
                                   "fbPanelAnimation", "fbPanelCloseAnimation", &card);
  Label(scene, "Explanation", *card, Anchor::Top, {0, -200}, {840, 100},
        "Each one pays 300 coins, once.", 40, kit::kBodyText);
  const SocialRow rows[] = {
      {"RateUsGoogle", "icon_star", "Rate the game", Color::Rgba255(255, 170, 40),
       &services::FacebookScript::RateGooglePlay},
      {"LikeFacebook", "icon_like", "Like our page", Color::Rgba255(66, 103, 210),
       &services::FacebookScript::FaceBookLike},
      {"FollowInstagram", "icon_camera", "Follow our photos", Color::Rgba255(214, 70, 150),
       &services::FacebookScript::InstagramFollow},
      {"SubscribeYoutube", "icon_channel", "Watch our channel", Color::Rgba255(226, 52, 52),
       &services::FacebookScript::YoutubeSubscribe},
  };
  float y = 280;
  for (const SocialRow& r : rows) {
    GameObject& row = kit::UiElement(scene, r.name, *card, Anchor::Center, {0, y - 60}, {820, 170});
    auto& button = kit::MakeButton(scene, "LinkButton", row, Anchor::Center, {0, 0}, {820, 160}, "",
                                   "button", 0, r.tint);
    GameObject& icon =
        kit::UiElement(scene, "Icon", button.gameObject(), Anchor::Left, {50, 0}, {96, 96});
    kit::AddImage(icon, r.icon);
    Label(scene, "Text", button.gameObject(), Anchor::Left, {180, 18}, {600, 70}, r.caption, 50,
          Color::White(), true, engine::TextAlign::Left)
        .shadow = true;
    Label(scene, "Reward", button.gameObject(), Anchor::Left, {180, -38}, {600, 50}, "+300 coins",
          36, Color::Rgba255(255, 230, 150), true, engine::TextAlign::Left);
    // Claimed: a check mark stands in for the button.
    GameObject& done = kit::UiElement(scene, "CheckMark", row, Anchor::Center, {0, 0}, {820, 160});
    kit::AddImage(done, "button",
                  Color(r.tint.r * 0.45f, r.tint.g * 0.45f, r.tint.b * 0.45f, 0.9f));
    GameObject& tick = kit::UiElement(scene, "Tick", done, Anchor::Left, {48, 0}, {100, 100});
    kit::AddImage(tick, "check_mark", kit::kButtonGreen);
    Label(scene, "Text", done, Anchor::Left, {180, 0}, {600, 70}, r.caption, 50,
          Color(1, 1, 1, 0.75f), true, engine::TextAlign::Left);
    done.SetActive(false);
    auto& script = button.gameObject().AddComponent<services::FacebookScript>();
    script.LikeButton = &button.gameObject();
    script.CheckMark = &done;
    button.Bind(button.gameObject(), r.action);
    button.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
    y -= 185;
  }
  auto& close = kit::MakeButton(scene, "CloseButton", *card, Anchor::Bottom, {0, 100}, {420, 140},
                                "Close", "button", 56, kit::kButtonRed);

  auto& social = scene.Create("SocialPanelController").AddComponent<services::FacebookPanel>();
  social.SFXPlayer = &sfx.gameObject();
  social.facebookPanel = &panel;
  opener.Bind(social.gameObject(), &services::FacebookPanel::OpenPanel);
  close.Bind(social.gameObject(), &services::FacebookPanel::ClosePanel);
}

// Lights the plate of the ticked choice; the sound controller shows and hides the ticks.
class ChoiceHighlight final : public engine::Behaviour<ChoiceHighlight> {
 public:
  struct Choice {
    engine::Ref<engine::Image> plate;
    engine::Ref<engine::Image> tick;
  };
  std::vector<Choice> choices;
  void LateUpdate() override {
    for (const Choice& c : choices)
      if (c.plate && c.tick)
        c.plate->color = c.tick->gameObject().activeSelf() ? kChoiceLit : kChoiceIdle;
  }
};

// The settings panel: the sound switch, the control scheme with its check marks, and the guided
// tutorial. Returns the panel (hidden).
GameObject& BuildSettingsPanel(engine::Scene& scene, GameObject& canvas,
                               screen_base::SFXPlayer& sfx, screen_base::LevelLoaderScript& loader,
                               engine::Button& opener) {
  GameObject& panel =
      kit::UiElement(scene, "SettingsPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  Dim(scene, panel);
  GameObject& card = Card(scene, panel, {0, 0}, {920, 1560}, "Settings");

  // Sound: the round switch with its icon.
  // Level with the switch: both centred 365 under the card's top.
  Label(scene, "SoundLabel", card, Anchor::Top, {-150, -325}, {420, 80}, "Sound", 56,
        Color::White(), true, engine::TextAlign::Left);
  auto& soundButton = kit::MakeButton(scene, "SoundButton", card, Anchor::Top, {250, -270},
                                      {190, 190}, "", "sound_button_on", 0, Color::White());
  GameObject& soundIcon = kit::UiElement(scene, "SoundIcon", soundButton.gameObject(),
                                         Anchor::Center, {0, 0}, {110, 110});
  auto& soundIconImage = kit::AddImage(soundIcon, "sound_icon_on");

  // Controls: two choices, the selected one lit and ticked in its corner, clear of its caption.
  // A heading as Sound's is, from the same left edge.
  Label(scene, "ControlsLabel", card, Anchor::Top, {-150, -460}, {420, 80}, "Controls", 56,
        Color::White(), true, engine::TextAlign::Left);
  auto& lit = scene.Create("SchemeHighlight", &card).AddComponent<ChoiceHighlight>();
  auto choice = [&](const std::string& name, float x, const std::string& caption,
                    const std::string& hint, engine::Image** check) -> engine::Button& {
    auto& b = kit::MakeButton(scene, name, card, Anchor::Top, {x, -640}, {390, 240}, "", "button",
                              0, kChoiceIdle);
    Label(scene, "Text", b.gameObject(), Anchor::Top, {0, -80}, {300, 70}, caption, 56,
          Color::White(), true);
    Label(scene, "Hint", b.gameObject(), Anchor::Bottom, {0, 30}, {350, 60}, hint, 32,
          kit::kBodyText);
    GameObject& tick =
        kit::UiElement(scene, "Check", b.gameObject(), Anchor::TopRight, {-20, -20}, {56, 56});
    *check = &kit::AddImage(tick, "check_mark", kit::kButtonGreen);
    lit.choices.push_back({b.gameObject().GetComponent<engine::Image>(), *check});
    return b;
  };
  engine::Image* swipeCheck = nullptr;
  engine::Image* holdCheck = nullptr;
  auto& swipe = choice("SwipeButton", -200, "Swipe", "flick left or right", &swipeCheck);
  auto& hold = choice("HoldButton", 200, "Hold", "press a side", &holdCheck);

  auto& tutorialButton = kit::MakeButton(scene, "TutorialButton", card, Anchor::Bottom, {0, 300},
                                         {620, 160}, "How to play", "button", 60);
  auto& close = kit::MakeButton(scene, "CloseButton", card, Anchor::Bottom, {0, 110}, {420, 140},
                                "Close", "button", 56, kit::kButtonRed);

  auto& info = scene.Create("InfoButton").AddComponent<tutorial::InfoButton>();
  info.SettingsPanel = &panel;
  info.SFXPlayer = &sfx.gameObject();
  info.LevelLoader = &loader.gameObject();
  opener.Bind(info.gameObject(), &tutorial::InfoButton::ShowSettings);
  tutorialButton.Bind(info.gameObject(), &tutorial::InfoButton::ShowTutorial);

  // On the menu object (always shown), so that the sound setting applies when the menu opens,
  // the panel being hidden then.
  auto& sound = scene.Create("SoundController").AddComponent<shell::SoundController>();
  sound.SoundIcon = &soundIconImage;
  sound.SoundButtonImage = soundButton.gameObject().GetComponent<engine::Image>();
  sound.SoundSprites = {"sound_icon_on", "sound_button_on", "sound_icon_off", "sound_button_off"};
  sound.SettingsPanel = &panel;
  sound.swipeCheck = swipeCheck;
  sound.holdCheck = holdCheck;
  sound.SFXPlayer = &sfx.gameObject();
  soundButton.Bind(sound.gameObject(), &shell::SoundController::SoundVolume);
  swipe.Bind(sound.gameObject(), &shell::SoundController::SelectSwipe);
  hold.Bind(sound.gameObject(), &shell::SoundController::SelectHold);
  close.Bind(sound.gameObject(), &shell::SoundController::QuitSettingsPanel);
  // Into the options page: volumes, fewer flashes, the keys.
  auto& more = kit::MakeButton(scene, "MoreButton", card, Anchor::Top, {0, -915}, {420, 150},
                               "More", "button", 56);
  parts::BuildOptionsPanel(scene, canvas, sfx, more);
  panel.SetActive(false);
  return panel;
}

// A modal message over a dimmed menu with one or two buttons; hidden.
GameObject& Dialog(engine::Scene& scene, GameObject& canvas, const std::string& name,
                   const std::string& heading, const std::string& text, float height) {
  GameObject& dialog = kit::UiElement(scene, name, canvas, Anchor::Stretch, {0, 0}, {0, 0});
  Dim(scene, dialog);
  GameObject& card = Card(scene, dialog, {0, 60}, {900, height}, heading);
  Label(scene, "Text", card, Anchor::Top, {0, -215}, {800, height - 430}, text, 42, kit::kBodyText);
  dialog.SetActive(false);
  return dialog;
}

// The rank: the badge (a button into the ranks panel), its name and the best score. Returns the
// badge's button.
engine::Button& BuildRank(engine::Scene& scene, GameObject& canvas) {
  GameObject& rankArea =
      kit::UiElement(scene, "RankArea", canvas, Anchor::Top, {0, -590}, {320, 280});
  auto& badgeButton = rankArea.AddComponent<engine::Button>();
  kit::AddImage(rankArea, "", Color(0, 0, 0, 0), true);  // the whole area takes the tap
  // The badge stands on a point just over its name (whose top is 790 under the canvas's top), so
  // a badge of any height meets it.
  GameObject& badgeFrame =
      kit::UiElement(scene, "BadgeFrame", rankArea, Anchor::Center, {0, -56}, {1, 1});
  badgeFrame.transform.localScale = {0.5f, 0.5f, 1};  // the badges are drawn up to 708 wide
  GameObject& badge =
      kit::UiElement(scene, "RankBadge", badgeFrame, Anchor::Bottom, {0, 0}, {165, 425});
  auto& rankImage = kit::AddImage(badge, RankPicture(0));
  auto& ranking = badge.AddComponent<run::RankingSystem>();
  ranking.RankImage = &rankImage;
  for (int rank = 0; rank <= 10; ++rank) ranking.ranks.push_back(RankPicture(rank));
  auto& rankName = Label(scene, "RankName", canvas, Anchor::Top, {0, -790}, {800, 80}, "", 58,
                         Color::White(), true);
  rankName.shadow = true;
  auto& caption = rankName.gameObject().AddComponent<RankCaption>();
  caption.badge = &ranking;
  caption.caption = &rankName;
  auto& info = kit::UiElement(scene, "RankInfo", rankArea, Anchor::TopRight, {40, 10}, {70, 70});
  kit::AddImage(info, "icon_info", Color(0.8f, 0.87f, 1, 0.85f));

  GameObject& best = kit::UiElement(scene, "HighScore", canvas, Anchor::Top, {0, -920}, {800, 150});
  auto& bestText = kit::AddLabel(best, "High Score\n0", 50, kit::kHeadingText, true);
  bestText.shadow = true;
  best.AddComponent<run::HighScore>().highScoreText = &bestText;
  return badgeButton;
}

}  // namespace

void BuildStartMenu(engine::Scene& scene) {
  // ---- world ----
  MakeMenuBackdrop(scene);
  auto& ship = kit::MakeSprite(scene, "Ship", shop::kDefaultSkin, {0, -4.3f, 0}, {3.2f, 3.2f}, 5);
  auto& shipBob = ship.gameObject().AddComponent<Bob>();
  shipBob.tilt = 3;
  parts::AddEngineTrail(scene, ship.gameObject(), -1.3f);
  AddEquippedSkin(ship);

  screen_base::SFXPlayer& sfx = MakeSfxPlayer(scene);
  screen_base::LevelLoaderScript& loader = MakeLevelLoader(scene);
  // The one GameServices normally comes from the loading screen; a start here makes its own.
  scene.Create("GameServices").AddComponent<services::GameServices>();

  auto& music = scene.Create("Music").AddComponent<engine::AudioSource>();
  music.clip = kTitleTheme;
  music.volume = 0.55f;
  music.loop = true;
  music.playOnAwake = true;

  // ---- the menu ----
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas");
  MakeGameTitle(scene, canvas);

  auto& settingsButton = IconButton(scene, "SettingsButton", canvas, Anchor::TopLeft, {40, -40},
                                    150, "icon_settings", Color::Rgba255(70, 84, 140));
  auto& socialButton = IconButton(scene, "SocialButton", canvas, Anchor::TopLeft, {210, -40}, 150,
                                  "icon_like", Color::Rgba255(214, 70, 150));

  // The coin balance, top right: a gold coin and the counter.
  BuildCoinCounter(scene, canvas, Anchor::TopRight, {-40, -70});

  engine::Button& badgeButton = BuildRank(scene, canvas);

  // Ranked play: the plate's picture tells whether it is open.
  GameObject& ranked =
      kit::UiElement(scene, "RankedButton", canvas, Anchor::Bottom, {0, 140}, {700, 230});
  kit::AddImage(ranked, "ranked_button_open", Color::White(), true);
  auto& rankedButton = ranked.AddComponent<engine::Button>();
  auto& rankedText = Label(scene, "Text", ranked, Anchor::Center, {-20, 0}, {560, 150}, "Ranked",
                           92, Color::White(), true);
  rankedText.shadow = true;
  rankedText.outline = 4;
  rankedText.outlineColor = Color(0, 0, 0, 0.35f);

  auto& version = kit::UiElement(scene, "Version", canvas, Anchor::Bottom, {0, 60}, {600, 60});
  kit::AddLabel(version, "v" ORBELIA_SCENES_VERSION, 34, Color(0.7f, 0.75f, 0.9f, 0.7f));
  // Under the ranked button, in the version's place, the first time the menu shows it open.
  auto& openNote = Label(scene, "RankedOpenNote", canvas, Anchor::Bottom, {0, 40}, {1000, 90},
                         "Ranked play is open!", 56, kit::kHeadingText, true);
  openNote.shadow = true;
  openNote.gameObject().SetActive(false);

  // The hidden reward: a glowing egg that drifts in after a minute on the menu.
  GameObject& egg =
      kit::UiElement(scene, "EasterEggPanel", canvas, Anchor::BottomLeft, {60, 700}, {220, 300});
  GameObject& eggPicture = kit::UiElement(scene, "Egg", egg, Anchor::Top, {0, 0}, {200, 240});
  kit::AddImage(eggPicture, "easter_egg", Color::White(), true);
  auto& eggButton = eggPicture.AddComponent<engine::Button>();
  Label(scene, "Text", egg, Anchor::Bottom, {0, 10}, {260, 60}, "+1000", 46, kit::kHeadingText,
        true)
      .shadow = true;
  egg.SetActive(false);

  MakeShopButton(scene, canvas, Anchor::BottomRight, {-60, 680}, sfx, loader);

  // ---- panels, over the menu and under the transition ----
  GameObject& panels = kit::MakeCanvas(scene, "PanelCanvas", 10);
  BuildRanksPanel(scene, panels, sfx, badgeButton);
  BuildSocialPanel(scene, panels, sfx, socialButton);
  BuildSettingsPanel(scene, panels, sfx, loader, settingsButton);
  // The quests beside the social button, the candy quest under the coins; each panel holds the back
  // key while it is open, which the menu's back key respects.
  parts::BuildQuestPanel(scene, canvas, Anchor::TopLeft, {380, -40}, 150, sfx);
  parts::BuildCandyPanel(scene, canvas, Anchor::TopRight, {-40, -220}, 150, sfx);

  const RankWarning warning = BuildRankWarning(scene, panels);
  GameObject& exit =
      Dialog(scene, panels, "ExitDialog", "Leave Orbelia?", "Your progress is saved.", 600);
  auto& quit = kit::MakeButton(scene, "QuitButton", *exit.Find("Card"), Anchor::Bottom, {-200, 70},
                               {340, 140}, "Quit", "button", 58, kit::kButtonRed);
  auto& stay = kit::MakeButton(scene, "StayButton", *exit.Find("Card"), Anchor::Bottom, {200, 70},
                               {340, 140}, "Stay", "button", 58, kit::kButtonGreen);

  // ---- the menu's components ----
  GameObject& menu = scene.Create("StartMenu");
  auto& play = menu.AddComponent<run::PlayButtonScript>();
  play.SFXPlayer = &sfx.gameObject();
  play.RankWarningPanel = warning.panel;
  play.LevelLoader = &loader.gameObject();
  rankedButton.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  rankedButton.Bind(menu, &run::PlayButtonScript::LoadGameScene);
  for (engine::Button* b : {warning.okay, warning.close}) {
    b->Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
    b->Bind(menu, &run::PlayButtonScript::CloseRankWarning);
  }

  auto& opening = menu.AddComponent<shell::RankedOpening>();
  opening.RankButton = &ranked;
  opening.Note = &openNote.gameObject();
  opening.Hidden = &version;

  auto& settings = menu.AddComponent<shell::StartMenuSettings>();
  settings.rankButtonImages = {"ranked_button_open", "ranked_button_locked"};
  settings.RankButton = &ranked;
  settings.EasterEggPanel = &egg;
  eggButton.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayAwardBoxSFX);
  eggButton.Bind(menu, &shell::StartMenuSettings::ClaimEasterEgg);

  menu.AddComponent<kit::DialogBackKey>().panel = warning.panel;
  auto& back = menu.AddComponent<shell::AndroidController>();
  back.careerButton = &BuildLevelSelect(scene, canvas, panels, sfx, loader);
  back.rankedButton = &rankedButton;
  back.ExitObject = &exit;
  quit.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  quit.Bind(menu, &shell::AndroidController::QuitGame);
  stay.Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  stay.Bind(menu, &shell::AndroidController::ResumeGame);
}

}  // namespace scenes
