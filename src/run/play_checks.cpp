/*
 * Keeps static tallies of what a run scores and pays, and logs a breach when they disagree with
 * the game. A run's start clears the tallies for scores and payers, game events then feed them,
 * and FrameEnded compares the coin tally with the RunResult and, once PayoutStarted has taken a
 * base, the wallet tally with CoinWallet. A coin change must therefore be reported before the
 * frame's check, or it is logged as a discrepancy. The once-only rules rest on counts by object
 * id, and Removing tests a tree's sprites against the camera's view.
 */
#include "run/play_checks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "player_data/synced_variables.h"
#include "run/run_result.h"

namespace run {

namespace {

// Builds the text for a breach line, such as 'Coin' #7 (pickup) of 'Row' #3 at (1.00, 2.50); a tag
// that is the default or repeats the name is left out.
std::string Describe(const engine::GameObject& o) {
  std::string s = "'" + o.name + "' #" + std::to_string(o.id());
  if (!o.CompareTag("Untagged") && o.tag() != o.name) s += " (" + o.tag() + ")";
  if (const engine::GameObject* p = o.parent())
    s += " of '" + p->name + "' #" + std::to_string(p->id());
  const engine::Vec3 at = o.Position();
  char where[64];
  std::snprintf(where, sizeof where, " at (%.2f, %.2f)", at.x, at.y);
  return s + where;
}

struct Rect {
  float left, bottom, right, top;
  bool Meets(const Rect& o) const {
    // Strict comparisons: a sprite whose left edge is at 5 does not meet a view whose right edge
    // is at 5.
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// The first drawn sprite of `root`'s tree that the camera sees, if any.
const engine::GameObject* DrawnInView(const engine::GameObject& root, const Rect& view) {
  // An inactive object ends the search here, children included.
  if (!root.activeInHierarchy()) return nullptr;
  if (const auto* sprite = root.GetComponent<engine::SpriteRenderer>(); sprite && sprite->enabled) {
    const engine::Affine m = root.LocalToWorld();
    // hypot gives the scale along each sprite axis and stays positive for a mirrored sprite: size
    // 2 at scale 3 gives a half extent of 3.
    const float hw = 0.5f * sprite->size.x * std::hypot(m.a, m.b);
    const float hh = 0.5f * sprite->size.y * std::hypot(m.c, m.d);
    if (Rect{m.tx - hw, m.ty - hh, m.tx + hw, m.ty + hh}.Meets(view)) return &root;
  }
  for (const engine::GameObject* child : root.children())
    if (const engine::GameObject* seen = DrawnInView(*child, view)) return seen;
  return nullptr;
}

}  // namespace

void PlayChecks::Enable(bool on) { enabled_ = on; }

// Leaves enabled_ as it was, so a reset does not switch the checks on or off.
void PlayChecks::Reset() {
  breaches_ = 0;
  scored_.clear();
  nearMisses_.clear();
  payers_.clear();
  coinsPaid_ = 0;
  overObjectBound_ = false;
  watchingWallet_ = false;
  walletBase_ = 0;
  walletPaid_ = 0;
}

void PlayChecks::Breach(engine::World& world, const std::string& what) {
  ++breaches_;
  engine::Log("check: frame " + std::to_string(world.Time().frameCount) + ", seed " +
              std::to_string(world.seed()) + ": " + what);
}

bool PlayChecks::SeenBefore(std::unordered_map<unsigned long, int>& seen,
                            const engine::GameObject& o) {
  // A new id starts at 0, so the first call returns false and the second true; callers then read
  // the count from the same map for their message.
  return ++seen[o.id()] > 1;
}

// breaches_ is kept, so the count covers all runs since the last Reset.
void PlayChecks::RunStarted() {
  if (!enabled_) return;
  // Ids are unique within one world; a run begins in a new scene, perhaps of a new world.
  scored_.clear();
  nearMisses_.clear();
  payers_.clear();
  coinsPaid_ = 0;
  watchingWallet_ = false;
}

void PlayChecks::PayoutStarted(const engine::World& world) {
  if (!enabled_) return;
  // The run's pending coins are checked as the run paid them; a result screen opened on its own
  // (a test, --scene) starts from what it finds.
  const RunResult* result = FindRunResult(world);
  coinsPaid_ = result ? result->coin_amount : 0;
  watchingWallet_ = true;
  walletBase_ = player_data::SyncedVariables::CoinWallet;
  walletPaid_ = 0;
}

void PlayChecks::RunStarted(int carried) {
  RunStarted();
  // Must follow the plain RunStarted, which zeroes the tally; with 12 carried, FrameEnded expects
  // 12 pending coins.
  if (enabled_) coinsPaid_ = carried;
}

void PlayChecks::Scored(const engine::GameObject& eventRoot) {
  if (!enabled_) return;
  if (SeenBefore(scored_, eventRoot))
    Breach(eventRoot.world(), "event " + Describe(eventRoot) + " scored " +
                                  std::to_string(scored_[eventRoot.id()]) + " times");
}

void PlayChecks::NearMissLeft(const engine::GameObject& strip) {
  if (!enabled_) return;
  if (SeenBefore(nearMisses_, strip))
    Breach(strip.world(), "near-miss strip " + Describe(strip) + " paid " +
                              std::to_string(nearMisses_[strip.id()]) + " times");
}

void PlayChecks::CoinsPaid(int amount, const engine::GameObject* source, CoinsTo to) {
  if (!enabled_) return;
  if (to == CoinsTo::Run) coinsPaid_ += amount;
  if (to == CoinsTo::WalletFromRun) coinsPaid_ -= amount;
  // A claim of 50 takes 50 off the run's tally and adds 50 here. Amounts added before the result
  // screen opens do not matter, as PayoutStarted zeroes this.
  if (to != CoinsTo::Run) walletPaid_ += amount;
  if (source && SeenBefore(payers_, *source))
    Breach(source->world(), Describe(*source) + " paid coins again");
}

void PlayChecks::LevelCoinsClaimed(int amount, int earned, const engine::GameObject& panel) {
  if (!enabled_) return;
  // Shares payers_ with CoinsPaid, so a panel also named as the source there would count as paying
  // twice.
  if (SeenBefore(payers_, panel))
    Breach(panel.world(), Describe(panel) + " paid a level's coins again");
  // For 30 earned, 30 and 60 pass and 45 is a breach.
  if (amount != earned && amount != 2 * earned)
    Breach(panel.world(), Describe(panel) + " paid " + std::to_string(amount) + " for " +
                              std::to_string(earned) + " level coins");
}

void PlayChecks::Removing(const engine::GameObject& root) {
  if (!enabled_) return;
  engine::World& world = root.world();
  const engine::Camera* camera = world.MainCamera();
  const engine::ScreenInfo& screen = world.Screen();
  if (!camera || screen.width <= 0 || screen.height <= 0) return;
  const engine::Vec3 c = camera->gameObject().Position();
  const float halfH = camera->orthographicSize;
  // The casts keep the fraction: a half height of 5 on a 1080 by 1920 screen gives 2.8125.
  const float halfW = halfH * static_cast<float>(screen.width) / static_cast<float>(screen.height);
  if (const engine::GameObject* seen =
          DrawnInView(root, {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH}))
    Breach(world, "remover took " + Describe(root) + " while " + Describe(*seen) + " is in view");
}

void PlayChecks::FrameEnded(engine::World& world) {
  if (!enabled_) return;
  // One line when the count goes over the bound, not one per frame while it stays there.
  const bool over = world.objectCount() > kMaxLiveObjects;
  if (over && !overObjectBound_)
    Breach(world, std::to_string(world.objectCount()) + " live objects, more than " +
                      std::to_string(kMaxLiveObjects));
  // Stored on both outcomes, so dropping to the bound or below lets the next excess be reported
  // again.
  overObjectBound_ = over;
  const RunResult* result = FindRunResult(world);
  const int shown = result ? result->coin_amount : 0;
  if (shown != coinsPaid_) {
    Breach(world, "the run has " + std::to_string(shown) + " coins but paid out " +
                      std::to_string(coinsPaid_));
    coinsPaid_ = shown;  // one line per discrepancy, not one per frame
  }
  if (!watchingWallet_) return;
  // Growth since the base was taken: 130 now over a base of 100 is 30. Spending while the wallet
  // is watched would also show as a mismatch.
  const std::int64_t banked = player_data::SyncedVariables::CoinWallet - walletBase_;
  if (banked != walletPaid_) {
    Breach(world, "the wallet gained " + std::to_string(banked) + " coins but was paid " +
                      std::to_string(walletPaid_));
    walletPaid_ = banked;
  }
}

void PlayCheckMonitor::Awake() {
  // watchWallet must be set before this runs, and the base taken before the first coin is claimed.
  if (watchWallet) PlayChecks::PayoutStarted(world());
}

void PlayCheckMonitor::LateUpdate() { PlayChecks::FrameEnded(world()); }

}  // namespace run
