#include "scenes/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "ads/revive_ranked.h"
#include "career/career_event_spawner.h"
#include "career/career_move.h"
#include "career/career_space_ship.h"
#include "career/level_manager.h"
#include "career/level_setter.h"
#include "career/revive_script.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "platform/synced_store.h"
#include "player_data/synced_variables.h"
#include "progression/claim_script.h"
#include "progression/crate_award.h"
#include "progression/random_skin.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/score_script.h"
#include "run/spaceship.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"
#include "scenes/shop_buyer.h"
#include "tutorial/tutorial.h"

namespace scenes {
namespace {

constexpr const char* kHarmful[] = {"Enemy",    "Bird",    "Zubor",    "VerdeZubor",
                                    "asteroid", "BarLeft", "BarRight", "SpecialBar"};
constexpr float kShipHalfW = layout::kShipColliderW / 2 + 0.25f;  // a little room to spare
constexpr float kShipTop = layout::kShipY + layout::kShipColliderH / 2;
constexpr float kShipBottom = layout::kShipY - layout::kShipColliderH / 2;
constexpr float kCrossingRoom = 1.0f;

// The half extents of an obstacle from its first collider.
engine::Vec2 HalfExtents(const engine::GameObject& o) {
  const engine::Vec3 s = o.LossyScale();
  for (const auto& c : o.components()) {
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(c.get()))
      return {box->size.x * s.x / 2, box->size.y * s.y / 2};
    if (auto* circle = dynamic_cast<const engine::CircleCollider*>(c.get())) {
      const float r = circle->radius * std::max(s.x, s.y);
      return {r, r};
    }
  }
  return {0, 0};
}

// Seconds of game time the pilot flies a ranked run: past the window's last growth and into the
// late speed-up.
constexpr double kRankedRunSeconds = 100;

// The career level that opens the ranked run.
constexpr int kRankedOpens = 5;

}  // namespace

void StartAutopilot(engine::World& world) {
  Autopilot::walletSeen = player_data::SyncedVariables::CoinWallet;
  Autopilot::mergedSeen = player_data::Store().currencyFromMerges();
  engine::GameObject& o = world.CreateObject("Autopilot");
  o.AddComponent<Autopilot>();
  world.DontDestroyOnLoad(o);
}

void Autopilot::Awake() {}

// How far up the lane is clear, as time before something harmful reaches the ship there.
int Autopilot::ChooseLane(float shipX, float glide) const {
  // Each tag is looked up once, not once per lane.
  std::vector<engine::GameObject*> harmful[std::size(kHarmful)];
  for (size_t t = 0; t < std::size(kHarmful); ++t)
    harmful[t] = world().FindGameObjectsWithTag(kHarmful[t]);
  float clearFor[3];
  // From one side to the other the ship drops to the middle at once and then glides out of it:
  // whatever in the middle would reach it on the way there bars the crossing.
  bool crossingBarred = false;
  for (int lane = 0; lane < 3; ++lane) {
    const float x = events::kLaneX[lane];
    float soonest = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t < std::size(kHarmful); ++t) {
      const std::string_view tag = kHarmful[t];
      const bool passesBelow =
          tag == "Enemy" || tag == "Zubor" || tag == "BarLeft" || tag == "BarRight";
      for (engine::GameObject* o : harmful[t]) {
        const engine::Vec3 p = o->Position();
        const engine::Vec2 h = HalfExtents(*o);
        if (std::abs(p.x - x) >= h.x + kShipHalfW) continue;
        if (p.y + h.y < kShipBottom) continue;       // already past
        if (passesBelow && p.y <= -13.8f) continue;  // harmless from here on
        const float distance = std::max(0.f, p.y - h.y - kShipTop);
        soonest = std::min(soonest, distance);
        if (lane == 1 && glide > 0) {
          const auto* body = o->GetComponentInParent<engine::Rigidbody>();
          const float fall = body ? std::abs(body->velocity().y) : 0;
          crossingBarred =
              crossingBarred || distance < fall * (h.x + kShipHalfW) / glide + kCrossingRoom;
        }
      }
    }
    clearFor[lane] = soonest;
  }
  // The lane that stays clear longest; on a tie, the one nearest the ship (then the middle).
  int best = lane_;
  for (int lane = 0; lane < 3; ++lane) {
    const float margin = 0.5f;
    const bool better =
        clearFor[lane] > clearFor[best] + margin ||
        (std::abs(clearFor[lane] - clearFor[best]) <= margin &&
         std::abs(events::kLaneX[lane] - shipX) < std::abs(events::kLaneX[best] - shipX) - 0.1f);
    if (better) best = lane;
  }
  if (best != 1 && lane_ != 1 && best != lane_ && crossingBarred) best = lane_;
  // Nothing near at all: rest in the middle.
  if (std::isinf(clearFor[1]) && std::isinf(clearFor[best])) best = 1;
  return best;
}

template <class Mover, class Ship>
void Autopilot::Steer() {
  Mover* move = world().FindObjectOfType<Mover>();
  Ship* ship = world().FindObjectOfType<Ship>();
  if (!move || !ship || Ship::deadoncollider) return;
  const float shipX = ship->gameObject().Position().x;
  const int want = ChooseLane(shipX, Mover::speed);
  if (want == lane_) return;
  // Through the controls a player has: let go of the side held, then hold the new one.
  if (lane_ == 0) move->ReleaseLeft();
  if (lane_ == 2) move->ReleaseRight();
  if (want == 0) move->MoveLeft();
  if (want == 2) move->MoveRight();
  lane_ = want;
}

bool Autopilot::TakePayout() {
  // A player's pace: each step is seen before the next.
  constexpr double kPause = 0.6;
  if (sceneTime_ - lastAct_ < kPause) return true;
  const auto act = [this](engine::Button* b) {
    if (b) b->Click();
    lastAct_ = sceneTime_;
    return true;
  };
  if (auto* offer = world().FindObjectOfType<progression::RandomSkinButton>())
    return act(offer->SkipAdButton);
  if (auto* crates = world().FindObjectOfType<progression::CrateAward>())
    return act(crates->howMany == 0 ? crates->crate1.get() : crates->continueButton.get());
  if (auto* claim = world().FindObjectOfType<progression::ClaimScript>()) {
    if (claim->particlesystem_enabled) {  // the coins are on their way
      lastAct_ = sceneTime_;
      return true;
    }
    if (claim->claimButton && claim->claimButton->gameObject().activeInHierarchy())
      return act(claim->claimButton);
  }
  return false;
}

namespace {

// Presses a shown, pressable button as a tap would.
bool Press(engine::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  auto* b = o->GetComponent<engine::Button>();
  if (!b || !b->interactable) return false;
  b->Click();
  return true;
}

// A first play opens the help pages, which hold the run: the pilot closes them, unconfirmed, so
// that the first run a person plays after it still shows them.
void ClosePages(engine::World& world) {
  if (auto* pages = world.FindObjectOfType<tutorial::Tutorial>();
      pages && pages->gameObject().activeInHierarchy())
    pages->QuitTutorial();
}

template <class Offer>
void SkipOpenOffer(engine::World& world) {
  // Skip an open offer once: after a skip its panel is down and the run is ending.
  if (auto* offer = world.FindObjectOfType<Offer>();
      offer && offer->HeartFill && offer->HeartFill->gameObject().activeInHierarchy())
    offer->Skip();
}

}  // namespace

void Autopilot::PlayRanked() {
  if (auto* spawner = world().FindObjectOfType<run::EventSpawner>()) {
    if (spawner->prevEvent != lastPrevEvent_ && spawner->prevEvent >= 0) ++stats.eventsSpawned;
    lastPrevEvent_ = spawner->prevEvent;
  }
  ClosePages(world());
  SkipOpenOffer<ads::ReviveRanked>(world());
  auto* ship = world().FindObjectOfType<run::Spaceship>();
  if (ship && !runCounted_) {
    runCounted_ = true;
    shopped_ = false;
    lastWasRanked_ = true;
    runScore_ = 0;
    runStart_ = Time().time;
    ++stats.runs;
  }
  if (ship && run::ScoreScript::score > runScore_) {
    stats.totalScore += run::ScoreScript::score - runScore_;
    runScore_ = run::ScoreScript::score;
    stats.cutOffScore = runScore_;  // until the run ends
  }
  // A soak is to walk the whole game, the career too: past its length a ranked run is left to
  // end at the next hit, where it would otherwise go on for most of an hour.
  if (ship && Time().time - runStart_ < kRankedRunSeconds) Steer<run::Move, run::Spaceship>();
}

void Autopilot::PlayCareer() {
  // Retry and next load the same scene again: a new level is a new level manager.
  auto* manager = world().FindObjectOfType<career::LevelManager>();
  if (manager && (levelWatch_.expired() || manager != level_)) {
    level_ = manager;
    levelWatch_ = manager->Watch();
    lane_ = 1;
    lastPrevEvent_ = -1;
    runCounted_ = false;
    resultHandled_ = false;
    resultSeen_ = -1;
  }
  if (auto* spawner = world().FindObjectOfType<career::CareerEventSpawner>()) {
    if (spawner->prevEvent != lastPrevEvent_ && spawner->prevEvent >= 0) ++stats.eventsSpawned;
    lastPrevEvent_ = spawner->prevEvent;
  }
  if (!runCounted_) {
    runCounted_ = true;
    lastWasRanked_ = false;
    ++stats.runs;
  }
  ClosePages(world());
  SkipOpenOffer<career::ReviveScript>(world());
  // The rating request: not now, as most players answer.
  if (engine::GameObject* rate = world().Find("RateUs"); rate && rate->activeInHierarchy())
    Press(rate->Find("Card/NotNowButton"));
  if (auto* ship = world().FindObjectOfType<career::CareerSpaceShip>();
      ship && ship->gameObject().activeInHierarchy())
    Steer<career::CareerMove, career::CareerSpaceShip>();
  LeaveCareerResult();
}

void Autopilot::LeaveCareerResult() {
  engine::GameObject* panel = world().Find("LevelFinishPanel");
  if (!panel || !panel->activeInHierarchy() || resultHandled_) return;
  if (resultSeen_ < 0) {
    resultSeen_ = sceneTime_;
    engine::GameObject* title = panel->Find("Card/Title");
    auto* text = title ? title->GetComponent<engine::Text>() : nullptr;
    if (text && text->text == "Level Complete") ++stats.levelsCompleted;
  }
  // A moment to look at the result, then the free claim, then on.
  if (sceneTime_ - resultSeen_ < 1.5 || world().LoadPending()) return;
  resultHandled_ = true;
  Press(panel->Find("Card/FreeClaim"));
  // Once the ranked run is open, the menu: ranked runs and career levels then go by turns.
  if (player_data::SyncedVariables::CareerLevel >= kRankedOpens) {
    Press(panel->Find("Card/MenuButton"));
    return;
  }
  if (!Press(panel->Find("Card/NextButton"))) Press(panel->Find("Card/RetryButton"));
}

void Autopilot::TallyWallet() {
  // Coins a cloud merge brought (the other device's, or a second charge given back) were not
  // banked by this play.
  const std::int64_t wallet = player_data::SyncedVariables::CoinWallet;
  const std::int64_t merged = player_data::Store().currencyFromMerges();
  const std::int64_t banked = wallet - walletSeen - (merged - mergedSeen);
  if (banked > 0) stats.coinsBanked += banked;
  walletSeen = wallet;
  mergedSeen = merged;
}

void Autopilot::StartNextRun() {
  if (stats.careerLevel < kRankedOpens || lastWasRanked_) {
    career::LevelSetter::SelectedLevel =
        std::min(stats.careerLevel + 1, career::LevelSetter::kLevels);
    world().LoadScene("CareerMode", engine::LoadType::AtOnceReplace);
  } else {
    world().LoadScene("Game", engine::LoadType::AtOnceReplace);
  }
}

void Autopilot::Update() {
  const engine::Scene* active = world().ActiveScene();
  const std::string scene = active ? active->name() : "";
  if (scene != scene_) {
    // A ranked run ends in its result screen, which has saved its score.
    if (scene_ == "Game" && scene == "GameOver" && lastWasRanked_) {
      stats.bestScore = std::max(stats.bestScore, runScore_);
      stats.cutOffScore = 0;
    }
    scene_ = scene;
    sceneTime_ = 0;
    lane_ = 1;
    lastPrevEvent_ = -1;
    runCounted_ = false;
    lastAct_ = 0;
    resultHandled_ = false;
    resultSeen_ = -1;
  }
  sceneTime_ += Time().unscaledDeltaTime;

  TallyWallet();
  stats.careerLevel = player_data::SyncedVariables::CareerLevel;
  if (scene_ == "Game") {
    PlayRanked();
  } else if (scene_ == "CareerMode") {
    PlayCareer();
  } else if (scene_ == "GameOver" || scene_ == "StartMenu") {
    if (scene_ == "GameOver" && TakePayout()) return;
    // A moment on the screen, then the shop once between ranked runs, then the next run.
    if (sceneTime_ - lastAct_ > 1.5 && !world().LoadPending()) {
      if (stats.careerLevel >= kRankedOpens && !shopped_)
        world().LoadScene("Shop", engine::LoadType::AtOnceReplace);
      else
        StartNextRun();
    }
  } else if (scene_ == "Shop") {
    if (sceneTime_ > 0.5 && !world().LoadPending()) {
      shopped_ = true;
      const std::int64_t before = player_data::SyncedVariables::CoinWallet;
      if (!BuyCheapest(world()).empty()) ++stats.buys;
      stats.coinsSpent += before - player_data::SyncedVariables::CoinWallet;
      TallyWallet();
      StartNextRun();
    }
  }
}

}  // namespace scenes
