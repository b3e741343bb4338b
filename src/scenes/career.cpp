// A career level: scene "CareerMode".
//
// World: the ranked run's stage, ship, lanes, removers and templates (run_pieces.h), with the
// career's own ship, mover, translator, spawner and revive offer, and the finish gate: a
// checkered banner across all three lanes between gold posts, with a trigger tagged "FinishLine"
// as wide as the view. UI (1080 x 1920 canvas, y up from each anchor): on canvas 10 the level's
// title at the top centre, the level bar under it (700 x 44) with star marks at 56 % and 97 %,
// the power-up slot top left, the revive offer; the first-level hint over the upper middle; on
// canvas 15 the result panel (a 940 x 1300 card: title, three stars, the two claims side by
// side, next / retry / menu in a row at the bottom), the rating request and the random-skin
// holder; the pause button and overlay (canvas 20); the transition (canvas 100).
#include <string>

#include "ads/ad_mob.h"
#include "career/career_event_spawner.h"
#include "career/career_move.h"
#include "career/career_space_ship.h"
#include "career/level_manager.h"
#include "career/level_setter.h"
#include "career/revive_script.h"
#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "progression/quest.h"
#include "progression/random_skin.h"
#include "run/candy_spawner.h"
#include "run/spaceship_near_miss.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"
#include "scenes/kit.h"
#include "scenes/payout.h"
#include "scenes/quest_panel.h"
#include "scenes/run_parts.h"
#include "scenes/run_pieces.h"
#include "scenes/scenes.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/rate_us.h"
#include "shell/android_controller_game.h"
#include "shell/pause_button.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace L = layout;

constexpr Color kPanelTint = Color::Rgba255(46, 58, 118, 250);
constexpr Color kUsed = Color::Rgba255(30, 36, 70, 215);
constexpr float kBarWidth = 700;
constexpr float kWorldPerUi = L::kViewWidth / 1080.f;

// A UI point on the top-anchored strip, in world units.
engine::Vec3 WorldOfTopUi(float halfView, Vec2 ui) {
  return {ui.x * kWorldPerUi, halfView + ui.y * kWorldPerUi, 0};
}

// Shows a world effect when its own UI object is shown: a UI mark and the burst that lights it.
class ShowsWithIt final : public engine::Behaviour<ShowsWithIt> {
 public:
  engine::Ref<GameObject> partner;
  void OnEnable() override {
    if (partner) partner->SetActive(true);
  }
};

// A world particle effect, hidden until shown.
engine::ParticleSystem& Effect(engine::Scene& scene, const std::string& name, engine::Vec3 at,
                               const std::string& picture, Color start) {
  GameObject& o = scene.Create(name);
  o.transform.localPosition = at;
  auto& p = o.AddComponent<engine::ParticleSystem>();
  p.picture = picture;
  p.startColor = start;
  p.sortingOrder = 20;
  o.SetActive(false);
  return p;
}

// The finish gate: the banner and the trigger across the lanes, sent down like an event.
GameObject& FinishLineTemplate(engine::Scene& scene) {
  GameObject& gate = scene.CreateTemplate("FinishLine");
  gate.SetTag("FinishLine");
  kit::MakeSprite(scene, "Banner", "finish_banner", {0, 0, 0}, {L::kViewWidth, 2.25f}, 3, &gate);
  GameObject& label = scene.Create("Glow", &gate);
  auto& glow = label.AddComponent<engine::ParticleSystem>();
  glow.picture = "spark";
  glow.emissionRate = 30;
  glow.startLifetime = {0.3f, 0.6f};
  glow.startSpeed = {1, 3};
  glow.startColor = Color::Rgba255(255, 222, 120, 220);
  glow.shapeRadius = 8;
  glow.sortingOrder = 4;
  gate.AddComponent<engine::Rigidbody>();
  auto& box = gate.AddComponent<engine::BoxCollider>();
  box.size = {L::kViewWidth, 1.5f};
  box.isTrigger = true;
  parts::Filtered(box, L::kCatEvent, L::kMaskScoreCollider);
  return gate;
}

struct LevelHud {
  engine::Image* fill = nullptr;
  GameObject* bar = nullptr;  // carries the fill's animator; the fill's parent
  GameObject* hint = nullptr;
  engine::Text* title = nullptr;
  GameObject* burst1 = nullptr;
  GameObject* burst2 = nullptr;
};

// The title, the level bar (filled by its animation in `seconds`) and the first-level hint.
LevelHud BuildLevelHud(engine::Scene& scene, GameObject& canvas, float seconds, float halfView) {
  LevelHud h;
  GameObject& title = kit::UiElement(scene, "LevelText", canvas, Anchor::Top, {0, -70}, {700, 110});
  h.title = &kit::AddLabel(title, "Level", 84, Color::White(), true);
  h.title->shadow = true;

  GameObject& bar =
      kit::UiElement(scene, "LevelBar", canvas, Anchor::Top, {0, -210}, {kBarWidth, 44});
  kit::AddImage(bar, "button", Color::Rgba255(30, 36, 70, 230)).sliceUnits = 22;
  GameObject& fillObj = kit::UiElement(scene, "Fill", bar, Anchor::Stretch, {0, 0}, {-12, -12});
  h.fill = &kit::AddImage(fillObj, "button", kit::kButtonGreen);
  h.fill->fillMethod = engine::FillMethod::Horizontal;
  h.fill->fillAmount = 0;
  for (float at : {career::LevelManager::kFirstStarAt, career::LevelManager::kSecondStarAt}) {
    GameObject& mark =
        kit::UiElement(scene, "StarMark", bar, Anchor::Left, {at * kBarWidth - 36, 0}, {72, 72});
    kit::AddImage(mark, "star_empty");
  }
  auto clip = parts::Clip("LevelFill");
  clip->Add("Fill", AnimProperty::FillAmount, {{0, 0}, {seconds, 1}}, engine::Ease::Linear);
  auto& animator = bar.AddComponent<engine::Animator>();
  animator.states = {{"Fill", clip, ""}};
  animator.entry = "Fill";
  h.bar = &bar;

  // Each effect object is the lit star over its mark; showing it also fires its world burst.
  GameObject* lit[2] = {};
  for (int i = 0; i < 2; ++i) {
    const float at =
        i == 0 ? career::LevelManager::kFirstStarAt : career::LevelManager::kSecondStarAt;
    GameObject& star =
        kit::UiElement(scene, i == 0 ? "StarsParticleSystem" : "StarsParticleSystem2", bar,
                       Anchor::Left, {at * kBarWidth - 36, 0}, {72, 72});
    kit::AddImage(star, "star_gold");
    auto& p =
        Effect(scene, "StarBurst", WorldOfTopUi(halfView, {at * kBarWidth - kBarWidth / 2, -210}),
               "spark", Color::Rgba255(255, 226, 130));
    p.loop = false;
    p.emissionRate = 0;
    p.bursts = {{0, 40}};
    p.startSpeed = {3, 9};
    p.startLifetime = {0.3f, 0.7f};
    p.startSize = {0.2f, 0.45f};
    star.AddComponent<ShowsWithIt>().partner = &p.gameObject();
    star.SetActive(false);
    lit[i] = &star;
  }
  h.burst1 = lit[0];
  h.burst2 = lit[1];

  // Above the middle, clear of the pause overlay's text and Menu button.
  GameObject& hint =
      kit::UiElement(scene, "TutorialImage", canvas, Anchor::Center, {0, 340}, {900, 240});
  kit::AddCard(scene, hint, Color::Rgba255(46, 58, 118, 220));
  kit::AddLabel(kit::UiElement(scene, "Text", hint, Anchor::Stretch, {0, 0}, {-60, -40}),
                "Swipe or hold left and right to change lanes. Reach the finish line!", 46,
                kit::kBodyText);
  hint.SetActive(false);
  h.hint = &hint;
  return h;
}

// A claim button: its label (the manager's claim text) and its claimed-state overlay at
// `usedChild`, a coin and, for the ad claim, a video mark.
engine::Button& ClaimButton(engine::Scene& scene, GameObject& card, const std::string& name,
                            float x, bool ad, engine::Text** label) {
  engine::Button& b = kit::MakeButton(scene, name, card, Anchor::Center, {x, -130}, {380, 230}, "",
                                      "button", 0, ad ? kit::kButtonBlue : kit::kButtonGreen);
  GameObject& o = b.gameObject();
  // Children in this order: the used overlay is child 2 of the free claim, 3 of the ad claim.
  if (ad) {
    *label = &kit::AddLabel(kit::UiElement(scene, "Text", o, Anchor::Stretch, {40, 0}, {-80, 0}),
                            "Claim\n0", 50, Color::White(), true);
    kit::AddImage(kit::UiElement(scene, "Coin", o, Anchor::Left, {40, 0}, {70, 70}), "coin");
    GameObject& mark = kit::UiElement(scene, "Video", o, Anchor::TopRight, {18, 18}, {96, 96});
    kit::AddImage(mark, "button_round", kit::kButtonRed);
    kit::AddLabel(kit::UiElement(scene, "Text", mark, Anchor::Stretch, {0, 0}, {0, 0}), "x2", 40,
                  Color::White(), true);
  } else {
    kit::AddImage(kit::UiElement(scene, "Coin", o, Anchor::Left, {40, 0}, {70, 70}), "coin");
    *label = &kit::AddLabel(kit::UiElement(scene, "Text", o, Anchor::Stretch, {40, 0}, {-80, 0}),
                            "Claim\n0", 50, Color::White(), true);
  }
  (*label)->shadow = true;
  GameObject& used = kit::UiElement(scene, "Claimed", o, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(used, "button", kUsed);
  kit::AddImage(kit::UiElement(scene, "Check", used, Anchor::Center, {0, 0}, {110, 110}),
                "check_mark", Color(1, 1, 1, 0.8f));
  used.SetActive(false);
  return b;
}

struct ResultPanel {
  GameObject* panel = nullptr;
  GameObject* questPanel = nullptr;
  engine::Text* title = nullptr;
  std::vector<engine::Image*> stars;
  GameObject* lockPlay = nullptr;
  engine::Text* freeText = nullptr;
  engine::Text* adText = nullptr;
  engine::Button* freeClaim = nullptr;
  engine::Button* adClaim = nullptr;
  engine::Button* next = nullptr;
  engine::Button* retry = nullptr;
  engine::Button* menu = nullptr;
};

// The result panel, hidden: "Level Complete" or "Level Failed", three stars, the two claims, and
// next (with its lock), retry and menu. The quests' holder sits on it, over the buttons.
ResultPanel BuildResultPanel(engine::Scene& scene, GameObject& canvas) {
  ResultPanel r;
  GameObject& panel =
      kit::UiElement(scene, "LevelFinishPanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(panel, "", Color(0, 0, 0.04f, 0.35f), true);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 40}, {940, 1180});
  kit::AddCard(scene, card, kPanelTint);
  r.title = &kit::AddLabel(kit::UiElement(scene, "Title", card, Anchor::Top, {0, -90}, {860, 120}),
                           "Level Complete", 84, kit::kHeadingText, true);
  r.title->shadow = true;
  for (int i = 0; i < 3; ++i) {
    const float lift = i == 1 ? 40 : 0;
    GameObject& star = kit::UiElement(scene, "Star" + std::to_string(i), card, Anchor::Top,
                                      {float(i - 1) * 230, -310 + lift}, {200, 200});
    r.stars.push_back(&kit::AddImage(star, "star_empty"));
  }
  kit::AddLabel(kit::UiElement(scene, "Coins", card, Anchor::Center, {0, 40}, {800, 70}),
                "Coins earned in this level", 42, kit::kBodyText);
  r.freeClaim = &ClaimButton(scene, card, "FreeClaim", -210, false, &r.freeText);
  r.adClaim = &ClaimButton(scene, card, "AdClaim", 210, true, &r.adText);
  r.menu = &kit::RoundIconButton(scene, "MenuButton", card, Anchor::Bottom, {-280, 70}, 170,
                                 "icon_home", Color::Rgba255(70, 84, 140), 0.5f);
  r.retry = &kit::MakeButton(scene, "RetryButton", card, Anchor::Bottom, {0, 80}, {300, 150},
                             "Retry", "button", 58, kit::kButtonRed);
  r.next = &kit::RoundIconButton(scene, "NextButton", card, Anchor::Bottom, {280, 70}, 170,
                                 "icon_next", kit::kButtonGreen, 0.5f);
  GameObject& lock =
      kit::UiElement(scene, "Lock", r.next->gameObject(), Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(lock, "button_round", kUsed);
  kit::AddImage(kit::UiElement(scene, "Icon", lock, Anchor::Center, {0, 0}, {80, 80}), "icon_lock");
  r.lockPlay = &lock;
  // Filled by the quests when they come; shown with every result.
  r.questPanel = &kit::UiElement(scene, "QuestPanel", panel, Anchor::Stretch, {0, 0}, {0, 0});
  r.questPanel->SetActive(false);
  panel.SetActive(false);
  r.panel = &panel;
  return r;
}

// The rating request after level 4, hidden; either answer shows the result panel.
GameObject& BuildRateUs(engine::Scene& scene, GameObject& canvas, GameObject& resultPanel,
                        screen_base::SFXPlayer& sfx) {
  GameObject& panel = kit::UiElement(scene, "RateUs", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(panel, "", Color(0, 0, 0.04f, 0.55f), true);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 40}, {900, 760});
  kit::AddCard(scene, card, kPanelTint);
  kit::AddLabel(kit::UiElement(scene, "Title", card, Anchor::Top, {0, -90}, {800, 110}),
                "Enjoying Orbelia?", 72, kit::kHeadingText, true)
      .shadow = true;
  kit::AddLabel(kit::UiElement(scene, "Text", card, Anchor::Center, {0, 60}, {780, 220}),
                "Rate the game and get 300 coins.", 46, kit::kBodyText);
  auto& rate = panel.AddComponent<services::RateUs>();
  rate.LevelPanel = &resultPanel;
  auto& submit = kit::MakeButton(scene, "RateButton", card, Anchor::Bottom, {-200, 80}, {340, 150},
                                 "Rate", "button", 58, kit::kButtonGreen);
  auto& later = kit::MakeButton(scene, "NotNowButton", card, Anchor::Bottom, {200, 80}, {340, 150},
                                "Not now", "button", 52, Color::Rgba255(120, 124, 150));
  for (engine::Button* b : {&submit, &later})
    b->Bind(sfx.gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  submit.Bind(panel, &services::RateUs::Submit);
  later.Bind(panel, &services::RateUs::NotNow);
  panel.SetActive(false);
  return panel;
}

struct Celebration {
  GameObject* fireworks = nullptr;
  GameObject* freeCoins = nullptr;
  GameObject* adCoins = nullptr;
};

// The fireworks over the top of the screen and the two coin showers, world effects above the run.
Celebration BuildCelebration(engine::Scene& scene, float halfView) {
  Celebration c;
  auto& fw =
      Effect(scene, "Fireworks", {0, halfView - 5, 0}, "spark", Color::Rgba255(255, 200, 120));
  fw.emissionRate = 0;
  fw.bursts = {{0, 60}, {0.45f, 50}, {0.9f, 60}};
  fw.duration = 1.4f;
  fw.startSpeed = {4, 11};
  fw.startLifetime = {0.6f, 1.2f};
  fw.startSize = {0.25f, 0.5f};
  fw.shapeRadius = 6;
  fw.gravity = {0, -6};
  fw.drag = 0.8f;
  c.fireworks = &fw.gameObject();
  for (int ad = 0; ad < 2; ++ad) {
    auto& coins = Effect(scene, ad ? "AdCoinSpawner" : "FreeCoinSpawner", {0, halfView + 1, 0},
                         "coin", Color::White());
    coins.blend = engine::BlendMode::Alpha;
    coins.emissionRate = ad ? 40.f : 22.f;
    coins.loop = false;
    coins.duration = 1.5f;
    coins.direction = -90;
    coins.spread = 30;
    coins.shapeRadius = 9;
    coins.startSpeed = {6, 12};
    coins.startLifetime = {2.5f, 3.5f};
    coins.startSize = {0.9f, 1.3f};
    coins.gravity = {0, -4};
    (ad ? c.adCoins : c.freeCoins) = &coins.gameObject();
  }
  return c;
}

// The spawner above the view with the level's templates and the finish gate, the candy spawner
// and the removers. Returns the spawner's object.
GameObject& BuildCareerSpawning(engine::Scene& scene, const parts::Templates& t) {
  const engine::ScreenInfo& screen = scene.world().Screen();
  const float halfView = L::HalfViewHeight(screen.width, screen.height);
  GameObject& spawnerObj = scene.Create("CareerEventSpawner");
  spawnerObj.transform.localPosition = {0, L::SpawnerY(halfView), 0};
  auto& spawner = spawnerObj.AddComponent<career::CareerEventSpawner>();
  spawner.Events = events::BuildTemplates(scene);
  spawner.MayFollow = events::CareerMayFollow;
  spawner.PowerUps = t.powerUps;
  spawner.FinishLine = &FinishLineTemplate(scene);
  spawnerObj.AddComponent<run::CandySpawner>().candy = t.candy;
  parts::BuildRemovers(scene);
  return spawnerObj;
}

// The level manager, pointed at the level's HUD, result panel and effects.
career::LevelManager& AddLevelManager(engine::Scene& scene, const parts::RunStage& stage,
                                      const LevelHud& hud, const ResultPanel& r,
                                      const Celebration& c, GameObject& spawner,
                                      const parts::Pause& pause) {
  GameObject& o = scene.Create("LevelManager");
  auto& m = o.AddComponent<career::LevelManager>();
  m.SFXPlayer = &stage.sfx->gameObject();
  m.StarsParticleSystem = hud.burst1;
  m.StarsParticleSystem2 = hud.burst2;
  m.LevelFillBar = hud.fill;
  m.LevelCompleteText = r.title;
  m.goldStar = "star_gold";
  for (engine::Image* star : r.stars) m.stars.push_back(star);
  m.lockPlay = r.lockPlay;
  m.eventSpawner = &spawner;
  m.pauseButton = &pause.button->gameObject();
  m.Fireworks = c.fireworks;
  m.FreeCoinSpawner = c.freeCoins;
  m.AdCoinSpawner = c.adCoins;
  m.LevelLoader = &stage.loader->gameObject();
  m.QuestPanel = r.questPanel;
  m.TutorialImage = hud.hint;
  m.FreeClaimText = r.freeText;
  m.AdClaimText = r.adText;
  m.LevelText = hud.title;
  for (engine::Button* b : {r.freeClaim, r.adClaim, r.next, r.retry, r.menu})
    b->Bind(stage.sfx->gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
  r.freeClaim->Bind(o, &career::LevelManager::FreeCollect);
  r.adClaim->Bind(o, &career::LevelManager::AdCollect);
  r.next->Bind(o, &career::LevelManager::NextLevel);
  r.retry->Bind(o, &career::LevelManager::RetryLevel);
  r.menu->Bind(o, &career::LevelManager::BackToMenu);
  return m;
}

// The bar fills in the time from the start to the finish gate's reaching the ship's lane line.
float LevelBarSeconds(float spawnerY) {
  const int level = career::LevelSetter::SelectedLevel;
  return career::CareerEventSpawner::FinishLineSpawnTime(level) +
         (spawnerY - L::kShipY) / -career::CareerEventSpawner::kLevelSpeed;
}

}  // namespace

void BuildCareerMode(engine::Scene& scene) {
  using namespace parts;  // NOLINT(google-build-using-namespace): the run's parts, read in order
  // A level is always one of the fifty; a bad number from outside plays level 1.
  int& level = career::LevelSetter::SelectedLevel;
  if (level < 1 || level > career::LevelSetter::kLevels) level = 1;
  const engine::ScreenInfo& screen = scene.world().Screen();
  const float halfView = L::HalfViewHeight(screen.width, screen.height);

  const RunStage stage = BuildRunStage(scene, true);
  scene.Create("AdMob").AddComponent<ads::AdMob>();
  const Effects effects = BuildEffects(scene);
  const Templates templates = BuildShotsAndPickups(scene, *stage.sfx, effects);
  const Hud hud = BuildHud(scene, /*score=*/false);
  const LevelHud levelHud =
      BuildLevelHud(scene, *hud.canvas, LevelBarSeconds(L::SpawnerY(halfView)), halfView);
  const ShipParts ship = BuildShip(scene, *stage.sfx, *hud.nearMissBadge);
  GameObject& shipObj = *ship.built.ship;
  if (auto* sensor = shipObj.GetComponentInChildren<run::SpaceshipNearMiss>(true)) {
    sensor->otherShipDown = &career::CareerSpaceShip::deadoncollider;
    sensor->otherShipSuspended = &career::CareerSpaceShip::deactivateNearMissTemporary;
  }
  const Lanes lanes = BuildLanes<career::CareerMove, career::CareerPlayerController>(
      scene, *hud.canvas, shipObj, effects, *templates.bigRocket);
  GameObject& spawner = BuildCareerSpawning(scene, templates);
  GameObject& revive = BuildRevive<career::ReviveScript>(scene, *hud.canvas, spawner, shipObj,
                                                         *lanes.swipe, *effects.shipExplosion);
  revive.GetComponent<career::ReviveScript>()->LevelBar = levelHud.bar;
  lanes.mover->GetComponent<career::CareerMove>()->revivePanel = &revive;

  GameObject& results = kit::MakeCanvas(scene, "ResultCanvas", 15);
  const ResultPanel result = BuildResultPanel(scene, results);
  GameObject& rateUs = BuildRateUs(scene, results, *result.panel, *stage.sfx);
  // The random-skin offer, over the result panel; it shows the panel when it ends. Its extra
  // trigger sits on the panel, so it acts when a result shows, never in the middle of a level.
  GameObject& skinOffer =
      BuildCareerSkinOffer(scene, results, *result.panel, stage.sfx, result.panel);
  skinOffer.name = "CareerRandomSkinOffer";
  progression::CareerRandomSkinController::SelectedLevel = &career::LevelSetter::SelectedLevel;
  // The quests, shown with every result: their button at the panel's top-left corner, their
  // list on a canvas of its own above the results.
  parts::BuildQuestPanel(scene, *result.questPanel, Anchor::TopLeft, {40, -40}, 150, *stage.sfx);
  result.questPanel->AddComponent<progression::QuestRowsOnShow>();
  const Celebration celebration = BuildCelebration(scene, halfView);

  const Pause pause = BuildPause(scene, *stage.loader, revive);
  auto& backKey = pause.controller->AddComponent<shell::AndroidControllerGame>();
  backKey.pauseButton = pause.button;
  backKey.tapToContinue = pause.overlay;
  backKey.LevelPanel = result.panel;
  backKey.rateUs = &rateUs;
  backKey.skinReward = &skinOffer;
  backKey.LevelLoader = &stage.loader->gameObject();

  career::LevelManager& manager =
      AddLevelManager(scene, stage, levelHud, result, celebration, spawner, pause);
  auto& s =
      AddSpaceship<career::CareerSpaceShip>(ship, stage, effects, templates, hud, lanes, revive);
  s.LevelFinishPanel = result.panel;
  s.LevelManagerObj = &manager.gameObject();
  s.RandomSkinButton = &skinOffer;
  s.rateUs = &rateUs;
  s.questPanel = result.questPanel;
  // A newcomer's first level: the lanes, the gun and the power-ups explained first. Built last,
  // so that its hold of time comes after every start.
  if (level == 1) BuildFirstPlayHelp(scene, stage, nullptr, pause);
}

}  // namespace scenes
