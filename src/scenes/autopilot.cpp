#include "scenes/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "ads/revive_ranked.h"
#include "engine/physics.h"
#include "engine/render.h"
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

}  // namespace

void StartAutopilot(engine::World& world) {
  engine::GameObject& o = world.CreateObject("Autopilot");
  o.AddComponent<Autopilot>();
  world.DontDestroyOnLoad(o);
}

void Autopilot::Awake() {}

// How far up the lane is clear, as time before something harmful reaches the ship there.
int Autopilot::ChooseLane(float shipX) const {
  // Each tag is looked up once, not once per lane.
  std::vector<engine::GameObject*> harmful[std::size(kHarmful)];
  for (size_t t = 0; t < std::size(kHarmful); ++t)
    harmful[t] = world().FindGameObjectsWithTag(kHarmful[t]);
  float clearFor[3];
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
        soonest = std::min(soonest, std::max(0.f, p.y - h.y - kShipTop));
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
  // Nothing near at all: rest in the middle.
  if (std::isinf(clearFor[1]) && std::isinf(clearFor[best])) best = 1;
  return best;
}

void Autopilot::Steer() {
  run::Move* move = world().FindObjectOfType<run::Move>();
  run::Spaceship* ship = world().FindObjectOfType<run::Spaceship>();
  if (!move || !ship) return;
  const float shipX = ship->gameObject().Position().x;
  const int want = ChooseLane(shipX);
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
  const std::int64_t wallet = player_data::SyncedVariables::CoinWallet;
  if (wallet > wallet_) stats.coinsBanked += wallet - wallet_;
  wallet_ = wallet;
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

void Autopilot::Update() {
  const engine::Scene* active = world().ActiveScene();
  const std::string scene = active ? active->name() : "";
  if (scene != scene_) {
    scene_ = scene;
    sceneTime_ = 0;
    lane_ = 1;
    lastPrevEvent_ = -1;
    runCounted_ = false;
    lastAct_ = 0;
    wallet_ = player_data::SyncedVariables::CoinWallet;
  }
  sceneTime_ += Time().unscaledDeltaTime;

  if (scene_ == "Game") {
    if (auto* spawner = world().FindObjectOfType<run::EventSpawner>()) {
      if (spawner->prevEvent != lastPrevEvent_ && spawner->prevEvent >= 0) ++stats.eventsSpawned;
      lastPrevEvent_ = spawner->prevEvent;
    }
    // A first play opens the help pages, which hold the run: confirm them as a player would.
    if (auto* pages = world().FindObjectOfType<tutorial::Tutorial>();
        pages && pages->gameObject().activeInHierarchy())
      pages->Okay();
    // Skip an open offer once: after a skip its panel is down and the run is ending.
    if (auto* offer = world().FindObjectOfType<ads::ReviveRanked>();
        offer && offer->HeartFill && offer->HeartFill->gameObject().activeInHierarchy())
      offer->Skip();
    auto* ship = world().FindObjectOfType<run::Spaceship>();
    if (ship && !runCounted_) {
      runCounted_ = true;
      shopped_ = false;
      runScore_ = 0;
      ++stats.runs;
    }
    if (ship && run::ScoreScript::score > runScore_) {
      stats.totalScore += run::ScoreScript::score - runScore_;
      runScore_ = run::ScoreScript::score;
      stats.bestScore = std::max(stats.bestScore, runScore_);
    }
    if (ship && !run::Spaceship::deadoncollider) Steer();
  } else if (scene_ == "GameOver" || scene_ == "StartMenu") {
    if (scene_ == "GameOver" && TakePayout()) return;
    // A moment on the screen, then the shop once between runs, then the next run.
    if (sceneTime_ - lastAct_ > 1.5 && !world().LoadPending())
      world().LoadScene(shopped_ ? "Game" : "Shop", engine::LoadType::AtOnceReplace);
  } else if (scene_ == "Shop") {
    if (sceneTime_ > 0.5 && !world().LoadPending()) {
      shopped_ = true;
      const std::int64_t before = player_data::SyncedVariables::CoinWallet;
      if (!BuyCheapest(world()).empty()) ++stats.buys;
      stats.coinsSpent += before - player_data::SyncedVariables::CoinWallet;
      world().LoadScene("Game", engine::LoadType::AtOnceReplace);
    }
  }
}

}  // namespace scenes
