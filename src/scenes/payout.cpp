// The result screen's pay-out (UI units of the 1080 x 1920 canvas, y up from each anchor):
//   coin counter      top-right corner, over the heading; each coin reaching the wallet pulses it
//   experience ring   right of the rank badge: centre (340, 540), 250 across, "Level\nN" inside
//   award box         over the claim button: the run's coins as a coin and a count
//   claim button      the play button's place (bottom edge 330 above the foot), "Claim\nN"
//   skip button       round, right of the claim button, shown while the coins fly
//   coin fountain     from the award box up towards the counter
//   crate panel       popup canvas: a card of three crates in a row, their crosses, and under
//                     them the hint, or once a crate is open the video and continue buttons
//   random-skin offer popup canvas: the skin in a ring that empties in ten seconds
//   ship won          popup canvas, over everything: the ship won by the video, its name, equip
#include "scenes/payout.h"

#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "player_data/coin_wallet.h"
#include "player_data/synced_variables.h"
#include "progression/claim_script.h"
#include "progression/crate_award.h"
#include "progression/level_system.h"
#include "progression/random_skin.h"
#include "progression/skin_won_card.h"
#include "run/play_checks.h"
#include "scenes/kit.h"
#include "screen_base/sfx_player.h"
#include "shell/android_controller_game_over.h"
#include "shell/skip_button_script.h"
#include "shop/random_roll.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGold = Color::Rgba255(255, 222, 120);
constexpr Color kBody = Color::Rgba255(214, 222, 255);
constexpr Color kCardTint = Color::Rgba255(30, 38, 84, 250);
constexpr Color kGrey = Color::Rgba255(120, 124, 150);

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent,
                    Anchor anchor, Vec2 offset, Vec2 size, const std::string& text, float fontSize,
                    Color color, bool bold = true) {
  auto& t = kit::AddLabel(kit::UiElement(scene, name, parent, anchor, offset, size), text, fontSize,
                          color, bold);
  t.shadow = true;
  return t;
}

// Dims what is under a popup and takes stray clicks.
GameObject& Dimmer(engine::Scene& scene, const std::string& name, GameObject& popups) {
  GameObject& o = kit::UiElement(scene, name, popups, Anchor::Stretch, {0, 0}, {0, 0});
  kit::AddImage(o, "", Color(0, 0, 0.03f, 0.6f), true);
  return o;
}

// A null player leaves the button silent and changes nothing else. The caller binds the button's
// action separately, so a button with sound carries two bindings.
void WithClick(engine::Button& button, screen_base::SFXPlayer* sfx) {
  if (sfx) button.Bind(sfx->gameObject(), &screen_base::SFXPlayer::PlayButtonSFX);
}

// Pulses the counter each time the balance grows, so every claimed coin is seen where it lands;
// the landing coins are heard as one tally ticking at a steady rate.
class CoinArrival final : public engine::Behaviour<CoinArrival> {
 public:
  engine::Ref<GameObject> icon;
  screen_base::SFXPlayer* sfx = nullptr;
  void Start() override { last_ = player_data::SyncedVariables::CoinWallet; }
  void Update() override {
    const std::int64_t now = player_data::SyncedVariables::CoinWallet;
    const double t = Time().realtimeSinceStartup;
    if (now > last_) {
      pulse_ = 1;
      if (sfx && t - lastTick_ >= screen_base::SFXPlayer::kTallyTickSeconds - 1e-9) {
        sfx->PlayCoinTallySFX();
        lastTick_ = t;
      }
    }
    last_ = now;
    if (!icon) return;
    pulse_ = std::max(0.f, pulse_ - 6 * static_cast<float>(Time().unscaledDeltaTime));
    const float s = 1 + 0.35f * pulse_;
    icon->transform.localScale = {s, s, 1};
  }

 private:
  std::int64_t last_ = 0;
  float pulse_ = 0;
  double lastTick_ = -1e9;
};

// ---- the experience ring ----

GameObject& LevelUpBurst(engine::Scene& scene) {
  GameObject& burst = scene.CreateTemplate("LevelUpBurst");
  auto& fx = burst.AddComponent<engine::ParticleSystem>();
  fx.loop = false;
  fx.duration = 0.2f;
  // With no steady emission the single burst at time 0 is the whole effect: 60 sparks at once,
  // gone after 1.1 s at the latest.
  fx.emissionRate = 0;
  fx.bursts = {{0, 60}};
  fx.startLifetime = {0.6f, 1.1f};
  fx.startSpeed = {260, 620};
  fx.startSize = {18, 40};
  fx.endSizeScale = 0.3f;
  fx.startColor = Color::Rgba255(255, 230, 140);
  fx.endColor = Color(1, 0.6f, 0.3f, 0);
  fx.drag = 1.5f;
  fx.picture = "spark";
  // Destroying itself suits a burst made from a template. The coin fountain below uses Disable
  // instead, because other scripts keep pointers to that one object.
  fx.stopAction = engine::ParticleStopAction::Destroy;
  return burst;
}

progression::LevelSystem& BuildExperienceRing(engine::Scene& scene, GameObject& canvas,
                                              screen_base::SFXPlayer* sfx) {
  GameObject& ring =
      kit::UiElement(scene, "ExperienceRing", canvas, Anchor::Center, {340, 540}, {250, 250});
  kit::AddImage(ring, "ring", Color(0.35f, 0.42f, 0.8f, 0.55f));
  GameObject& fillObj =
      kit::UiElement(scene, "ExperienceFill", ring, Anchor::Stretch, {0, 0}, {0, 0});
  auto& fill = kit::AddImage(fillObj, "ring", kGold);
  fill.fillMethod = engine::FillMethod::Radial360;
  fill.fillOrigin = 2;  // from the top, clockwise
  fill.fillAmount = 0;
  auto& text = Label(scene, "LevelText", ring, Anchor::Center, {0, 0}, {200, 150}, "Level\n0", 44,
                     Color::White());
  // Only the ring's own parts are set here. The claim button, award box and crate panel don't
  // exist yet, so BuildPayout fills the remaining fields after making them.
  auto& system = ring.AddComponent<progression::LevelSystem>();
  if (sfx) system.SFXPlayer = &sfx->gameObject();
  system.circleprogress = &fill;
  system.leveltext = &text;
  system.levelUpParticleSystem = &LevelUpBurst(scene);
  return system;
}

// ---- the coin claim ----

struct Claim {
  progression::ClaimScript* script;
  engine::Button* claim;
  engine::Button* skip;
  GameObject* awardBox;
};

using engine::AnimProperty;

// The award box bows out once its coins are in the wallet.
std::shared_ptr<engine::AnimationClip> AwardBoxClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "AwardBoxAnimation";
  clip->Add("", AnimProperty::ScaleX, {{0, 1}, {0.12f, 1.15f}, {0.4f, 0}});
  clip->Add("", AnimProperty::ScaleY, {{0, 1}, {0.12f, 1.15f}, {0.4f, 0}});
  // Step holds each value until the next key, so the box stays active while it shrinks and is
  // switched off at 0.4 s, when its scale has reached 0.
  clip->Add("", AnimProperty::Active, {{0, 1}, {0.39f, 1}, {0.4f, 0}}, engine::Ease::Step);
  return clip;
}

engine::ParticleSystem& CoinFountain(engine::Scene& scene, GameObject& awardBox) {
  // The fountain is a child of the award box, so switching the box off takes the flying coins with
  // it. The box therefore has to stay until they have landed.
  GameObject& o = kit::UiElement(scene, "CoinSpawner", awardBox, Anchor::Center, {0, 20}, {10, 10});
  auto& fx = o.AddComponent<engine::ParticleSystem>();
  // Activating the object doesn't start the coins: whoever starts the fountain must both activate
  // it and play it.
  fx.playOnAwake = false;
  fx.loop = false;
  fx.duration = 1;
  fx.startLifetime = {1.1f, 1.3f};
  // Speed times lifetime gives the reach: 1500 for 1.1 s is 1650 units, 1800 for 1.3 s is 2340.
  // The counter's coin is about 1300 units away on the 1080 x 1920 canvas, so both ranges must
  // keep the reach above that.
  fx.startSpeed = {1500, 1800};
  fx.startSize = {46, 64};
  fx.endSizeScale = 0.7f;
  fx.startColor = Color::White();
  fx.endColor = Color(1, 1, 1, 0.5f);
  fx.direction = 74;  // up and to the right, where the counter is
  fx.spread = 14;
  fx.picture = "coin";
  fx.blend = engine::BlendMode::Alpha;
  fx.stopAction = engine::ParticleStopAction::Disable;
  o.SetActive(false);
  return fx;
}

Claim BuildCoinClaim(engine::Scene& scene, const PayoutHosts& h) {
  GameObject& claimObj = scene.Create("CoinController");
  auto& claim = kit::MakeButton(scene, "ClaimButton", *h.canvas, Anchor::Bottom, {0, 330},
                                {700, 200}, "Claim\n0", "button", 64, Color::Rgba255(236, 170, 40));
  GameObject& box =
      kit::UiElement(scene, "AwardBox", *h.canvas, Anchor::Bottom, {0, 560}, {520, 120});
  kit::AddImage(box, "panel", Color::Rgba255(46, 54, 110, 235)).sliceUnits = 40;
  kit::AddImage(kit::UiElement(scene, "Coin", box, Anchor::Left, {40, 0}, {90, 90}), "coin");
  auto& count = Label(scene, "Count", box, Anchor::Left, {150, 0}, {340, 90},
                      "+" + std::to_string(player_data::CoinScript::coin_amount) +
                          (player_data::CoinScript::coin_amount == 1 ? " coin" : " coins"),
                      52, kGold);
  count.align = engine::TextAlign::Left;
  box.AddComponent<engine::Animation>().AddClip(AwardBoxClip());
  auto& skip = kit::RoundIconButton(scene, "SkipButton", *h.canvas, Anchor::Bottom, {440, 355}, 150,
                                    "icon_next", kGrey, 0.5f);
  skip.gameObject().SetActive(false);
  engine::ParticleSystem& fountain = CoinFountain(scene, box);

  auto& script = claimObj.AddComponent<progression::ClaimScript>();
  if (h.sfx) script.SFXPlayer = &h.sfx->gameObject();
  script.CoinSpawner = &fountain;
  script.claimText = claim.gameObject().Find("Text")->GetComponent<engine::Text>();
  script.claimButton = &claim;
  script.playButton = h.playButton;
  script.SkipButton = &skip;
  script.AwardBox = &box;
  WithClick(claim, h.sfx);
  claim.Bind(claimObj, &progression::ClaimScript::StartParticleSystem);

  auto& skipper = skip.gameObject().AddComponent<shell::SkipButtonScript>();
  skipper.CoinSpawner = &fountain;
  skipper.claimButton = &claim;
  skipper.playButton = h.playButton;
  skipper.AwardBox = &box;
  WithClick(skip, h.sfx);
  skip.Bind(skip.gameObject(), &shell::SkipButtonScript::Skip);
  return {&script, &claim, &skip, &box};
}

// ---- the crate panel ----

// Shows `hint` while `until` is hidden: the crates' hint gives way to the buttons that come with
// the first crate opened.
class HintUntilShown final : public engine::Behaviour<HintUntilShown> {
 public:
  engine::Ref<GameObject> hint, until;
  void LateUpdate() override {
    if (hint && until) hint->SetActive(!until->activeSelf());
  }
};

progression::CrateAward& BuildCratePanel(engine::Scene& scene, const PayoutHosts& h,
                                         const Claim& claim) {
  // The card holds the title, the crates, and under them either the hint (before a crate is
  // opened) or the video and continue buttons in its place: no part of it stands empty.
  GameObject& panel = Dimmer(scene, "CratePanel", *h.popups);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 0}, {980, 820});
  kit::AddCard(scene, card, kCardTint);
  Label(scene, "Title", card, Anchor::Top, {0, -40}, {900, 120}, "Level up!", 92, kGold);
  auto& hint = Label(scene, "Hint", card, Anchor::Bottom, {0, 140}, {900, 130},
                     "Open a crate for its coins:\n10, 100 or 500", 46, kBody, false);
  auto& award = panel.AddComponent<progression::CrateAward>();
  engine::Button* crates[3];
  engine::Text* values[3];
  engine::Image* crosses[3];
  for (int k = 0; k < 3; ++k) {
    const float x = (k - 1) * 300.f;
    const std::string n = std::to_string(k + 1);
    // The value and the cross stand in the crate's place, so they stay when its button goes.
    GameObject& slot = kit::UiElement(scene, "Slot" + n, card, Anchor::Top, {x, -180}, {260, 260});
    auto& crate = kit::MakeButton(scene, "Crate" + n, slot, Anchor::Center, {0, 0}, {260, 260}, "",
                                  "crate", 0, Color::White());
    // The label's own object is what opening shows; the coin stands over it.
    values[k] =
        &Label(scene, "Value" + n, slot, Anchor::Bottom, {0, 20}, {260, 90}, "0", 72, kGold);
    GameObject& valueObj = values[k]->gameObject();
    kit::AddImage(kit::UiElement(scene, "Coin", valueObj, Anchor::Top, {0, 140}, {130, 130}),
                  "coin");
    valueObj.SetActive(false);
    GameObject& crossObj =
        kit::UiElement(scene, "Cross" + n, slot, Anchor::Center, {0, 0}, {200, 200});
    crosses[k] = &kit::AddImage(crossObj, "icon_close", Color::Rgba255(236, 78, 112, 230));
    crossObj.SetActive(false);
    crates[k] = &crate;
  }
  award.crate1 = crates[0], award.crate2 = crates[1], award.crate3 = crates[2];
  award.crate1Txt = values[0], award.crate2Txt = values[1], award.crate3Txt = values[2];
  award.Xcrate1 = crosses[0], award.Xcrate2 = crosses[1], award.Xcrate3 = crosses[2];
  crates[0]->Bind(panel, &progression::CrateAward::PressCrate1);
  crates[1]->Bind(panel, &progression::CrateAward::PressCrate2);
  crates[2]->Bind(panel, &progression::CrateAward::PressCrate3);
  auto& watch = kit::MakeButton(scene, "WatchAdButton", card, Anchor::Bottom, {0, 180}, {720, 140},
                                "Watch video: one more", "button", 46, kit::kButtonBlue);
  watch.gameObject().Find("Text")->GetComponent<engine::RectTransform>()->sizeDelta = {-60, 0};
  WithClick(watch, h.sfx);
  watch.Bind(panel, &progression::CrateAward::PressWatchAddButton);
  watch.gameObject().SetActive(false);
  auto& next = kit::MakeButton(scene, "ContinueButton", card, Anchor::Bottom, {0, 30}, {520, 134},
                               "Continue", "button", 60, kit::kButtonGreen);
  WithClick(next, h.sfx);
  next.Bind(panel, &progression::CrateAward::ContinueGame);
  next.gameObject().SetActive(false);

  auto& swap = card.AddComponent<HintUntilShown>();
  swap.hint = &hint.gameObject();
  swap.until = &next.gameObject();
  if (h.sfx) award.SFXPlayer = &h.sfx->gameObject();
  award.watchAd = &watch;
  award.continueButton = &next;
  award.CrateBackground = panel.GetComponent<engine::Image>();
  award.ClaimButton = claim.claim;
  award.awardbox = claim.awardBox;
  award.playButton = h.playButton;
  award.highscore = h.highscore;
  award.score = h.score;
  panel.SetActive(false);
  return award;
}

// ---- the random-skin offer ----

// Names the skin on show: its picture is named with the skin's display name.
class PictureName final : public engine::Behaviour<PictureName> {
 public:
  engine::Ref<engine::Text> name;
  // Copies the name every frame while the skin is on show, so whoever changes the picture needn't
  // touch the label. Picture names are therefore text the player reads.
  void Update() override {
    if (auto* image = gameObject().GetComponent<engine::Image>(); image && name)
      name->text = image->picture;
  }
};

// The card both offers use: a title, the skin in its countdown ring, a video and a skip.
struct OfferCard {
  GameObject* panel;
  engine::Image* ring;
  engine::Image* skin;
  engine::Button* watch;
  engine::Button* skip;
};

// Builds the looks alone: the two buttons get just their click sound. Each caller adds its own
// offer script to the panel and binds the buttons to it.
OfferCard BuildOfferCard(engine::Scene& scene, GameObject& parent, screen_base::SFXPlayer* sfx) {
  GameObject& panel = Dimmer(scene, "RandomSkinOffer", parent);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 0}, {900, 1200});
  kit::AddCard(scene, card, kCardTint);
  Label(scene, "Title", card, Anchor::Top, {0, -50}, {840, 120}, "A new ship!", 88, kGold);
  Label(scene, "Hint", card, Anchor::Top, {0, -175}, {840, 70}, "Watch a video to make it yours",
        44, kBody, false);
  GameObject& back = kit::UiElement(scene, "RingBack", card, Anchor::Center, {0, 60}, {440, 440});
  kit::AddImage(back, "ring", Color(0.35f, 0.42f, 0.8f, 0.5f));
  GameObject& ringObj = kit::UiElement(scene, "Countdown", back, Anchor::Stretch, {0, 0}, {0, 0});
  auto& ring = kit::AddImage(ringObj, "ring", Color::Rgba255(120, 220, 255));
  // This ring lies over the fainter one with the same picture, so the back shows through as the
  // fill amount falls. Origin 2 is the top, as in the experience ring.
  ring.fillMethod = engine::FillMethod::Radial360;
  ring.fillOrigin = 2;
  GameObject& skinObj = kit::UiElement(scene, "Skin", back, Anchor::Center, {0, 0}, {290, 290});
  auto& skin = kit::AddImage(skinObj, "ship_default");
  skin.preserveAspect = true;
  // The ring reaches down to 160 below the card's centre, the name spans 165 to 235, and the video
  // button starts at 240, so none of them has room to grow.
  auto& name =
      Label(scene, "SkinName", card, Anchor::Center, {0, -200}, {840, 70}, "", 50, Color::White());
  skinObj.AddComponent<PictureName>().name = &name;
  auto& watch = kit::MakeButton(scene, "WatchButton", card, Anchor::Bottom, {0, 200}, {620, 160},
                                "Watch video", "button", 60, kit::kButtonGreen);
  WithClick(watch, sfx);
  auto& skip = kit::MakeButton(scene, "NoThanks", card, Anchor::Bottom, {0, 50}, {380, 120},
                               "No thanks", "button", 48, kGrey);
  WithClick(skip, sfx);
  // Hidden before the caller adds its script, so that script's fields are filled by the time the
  // panel is first shown.
  panel.SetActive(false);
  return {&panel, &ring, &skin, &watch, &skip};
}

// The ship won by the video, by picture and name, with the choice to fly it now; hidden until
// the video's reward comes. The back key closes it.
GameObject& BuildSkinWonCard(engine::Scene& scene, GameObject& parent,
                             screen_base::SFXPlayer* sfx) {
  GameObject& panel = Dimmer(scene, "SkinWon", parent);
  GameObject& card = kit::UiElement(scene, "Card", panel, Anchor::Center, {0, 0}, {900, 1000});
  kit::AddCard(scene, card, kCardTint);
  Label(scene, "Title", card, Anchor::Top, {0, -50}, {840, 120}, "You won a ship!", 84, kGold);
  GameObject& shipObj = kit::UiElement(scene, "Ship", card, Anchor::Center, {0, 90}, {380, 380});
  auto& ship = kit::AddImage(shipObj, "ship_default");
  ship.preserveAspect = true;
  auto& name =
      Label(scene, "SkinName", card, Anchor::Center, {0, -170}, {840, 80}, "", 58, Color::White());
  auto& won = panel.AddComponent<progression::SkinWonCard>();
  won.ship = &ship;
  won.name = &name;
  auto& equip = kit::MakeButton(scene, "EquipWon", card, Anchor::Bottom, {-190, 60}, {380, 150},
                                "Equip", "button", 58, kit::kButtonGreen);
  WithClick(equip, sfx);
  equip.Bind(panel, &progression::SkinWonCard::Equip);
  auto& later = kit::MakeButton(scene, "LaterWon", card, Anchor::Bottom, {190, 60}, {380, 150},
                                "Later", "button", 58, kGrey);
  WithClick(later, sfx);
  later.Bind(panel, &progression::SkinWonCard::Close);
  scene.Create("SkinWonBackKey").AddComponent<kit::DialogBackKey>().panel = &panel;
  panel.SetActive(false);
  return panel;
}

void BuildRandomSkinOffer(engine::Scene& scene, const PayoutHosts& h, const Claim& claim,
                          progression::CrateAward& crates, GameObject& claimController) {
  const OfferCard card = BuildOfferCard(scene, *h.popups, h.sfx);
  auto& offer = card.panel->AddComponent<progression::RandomSkinButton>();
  offer.CircleProgress = card.ring;
  offer.SkipAdButton = card.skip;
  offer.DefaultSkins = shop::RandomSkinNames();
  offer.RandomSkinImage = card.skin;
  offer.claimButton = claim.claim;
  offer.playButton = h.playButton;
  offer.SkipButton = claim.skip;
  offer.AwardBox = claim.awardBox;
  offer.coincontroller = &claim.script->gameObject();
  offer.ClaimController = &claimController;
  offer.CrateBackground = crates.gameObject().GetComponent<engine::Image>();
  offer.highscore = h.highscore;
  offer.score = h.score;
  offer.WonCard = &BuildSkinWonCard(scene, *h.popups, h.sfx);
  card.watch->Bind(*card.panel, &progression::RandomSkinButton::WatchAd);
  card.skip->Bind(*card.panel, &progression::RandomSkinButton::SkipAd);

  auto& decide =
      scene.Create("RandomSkinController").AddComponent<progression::RandomSkinControllerScript>();
  decide.WatchAd = card.panel;
  decide.SkipAd = &card.skip->gameObject();
  decide.claimButton = claim.claim;
  decide.AwardBox = claim.awardBox;
  decide.coincontroller = &claim.script->gameObject();
  decide.ClaimController = &claimController;
}

}  // namespace

GameObject& BuildCoinCounter(engine::Scene& scene, GameObject& canvas, Anchor anchor, Vec2 offset) {
  // "999.99M" in bold at 64 units is about 300 wide: the label has room to spare.
  GameObject& coins = kit::UiElement(scene, "Coins", canvas, anchor, offset, {440, 100});
  GameObject& icon = kit::UiElement(scene, "CoinIcon", coins, Anchor::Right, {0, 0}, {90, 90});
  kit::AddImage(icon, "coin");
  GameObject& label = kit::UiElement(scene, "CoinText", coins, Anchor::Left, {0, 0}, {330, 100});
  // Right-aligned so that the number keeps its place next to the coin whatever its length: 330 for
  // the label and 90 for the coin leave 20 between them in the box of 440.
  auto& text = kit::AddLabel(label, "0", 64, Color::White(), true, engine::TextAlign::Right);
  text.shadow = true;
  text.wrap = false;
  coins.AddComponent<player_data::WalletScript>().coinText = &text;
  return coins;
}

// The canvas, the popups and the play button are used without a check and must not be null. The
// sound player may be null: the parts are then built without it.
PayoutParts BuildPayout(engine::Scene& scene, const PayoutHosts& h) {
  // In the corner over the heading, which spans the middle of the top edge.
  GameObject& counter = BuildCoinCounter(scene, *h.canvas, Anchor::TopRight, {-30, -12});
  auto& arrival = counter.AddComponent<CoinArrival>();
  arrival.icon = counter.Find("CoinIcon");
  arrival.sfx = h.sfx;

  progression::LevelSystem& ring = BuildExperienceRing(scene, *h.canvas, h.sfx);
  // The order matters: the crate panel needs the claim's widgets, and the skin offer needs both
  // the claim and the crate panel. The ring is made before them and gets its pointers afterwards.
  const Claim claim = BuildCoinClaim(scene, h);
  progression::CrateAward& crates = BuildCratePanel(scene, h, claim);
  ring.CrateBackground = crates.gameObject().GetComponent<engine::Image>();
  ring.ClaimButton = claim.claim;
  ring.awardbox = claim.awardBox;
  ring.coinController = &claim.script->gameObject();
  ring.highscore = h.highscore;
  ring.score = h.score;

  // Not to be confused with the CoinController object, which carries the coin claim. The skin
  // offer takes both objects, each in its own field.
  GameObject& nothing = scene.Create("ClaimController");
  auto& none = nothing.AddComponent<progression::ClaimController>();
  none.claimButton = claim.claim;
  none.playButton = h.playButton;
  none.SkipButton = claim.skip;
  none.AwardBox = claim.awardBox;
  none.CrateAward = &crates.gameObject();
  BuildRandomSkinOffer(scene, h, claim, crates, nothing);

  // The play button waits for the pay-out; the pay-out's steps show it when they are done.
  h.playButton->gameObject().SetActive(false);
  scene.Create("PlayChecks").AddComponent<run::PlayCheckMonitor>().watchWallet = true;
  return {&claim.script->gameObject(), claim.claim, &crates.gameObject()};
}

GameObject& BuildCareerSkinOffer(engine::Scene& scene, GameObject& parent, GameObject& levelPanel,
                                 screen_base::SFXPlayer* sfx, GameObject* triggerParent) {
  const OfferCard card = BuildOfferCard(scene, parent, sfx);
  auto& offer = card.panel->AddComponent<progression::CareerRandomSkinButton>();
  offer.CircleProgress = card.ring;
  offer.SkipAdButton = card.skip;
  offer.DefaultSkins = shop::RandomSkinNames();
  offer.RandomSkinImage = card.skin;
  offer.levelPanel = &levelPanel;
  offer.WonCard = &BuildSkinWonCard(scene, parent, sfx);
  card.watch->Bind(*card.panel, &progression::CareerRandomSkinButton::WatchAd);
  card.skip->Bind(*card.panel, &progression::CareerRandomSkinButton::SkipAd);
  GameObject& trigger = scene.Create("CareerRandomSkinController", triggerParent);
  trigger.AddComponent<progression::CareerRandomSkinController>().RandomSkinButton = card.panel;
  return *card.panel;
}

}  // namespace scenes
