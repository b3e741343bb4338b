#include "platform/desktop_ads.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>

namespace platform {

std::optional<AdsMode> ParseAdsMode(const std::string& name) {
  if (name == "sponsor") return AdsMode::Sponsor;
  if (name == "none") return AdsMode::None;
  return std::nullopt;
}

// Shared by an ad and the provider's worker; guarded by Core::mutex.
struct AdSlot {
  AdState state = AdState::Idle;
  std::weak_ptr<RewardedAd> ad;  // locked on the main thread only
};

struct DesktopAds::Core {
  Config config;
  Poster post;

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable settled;
  std::string appId;

  struct PendingLoad {
    double due;
    std::shared_ptr<AdSlot> slot;
  };
  std::vector<PendingLoad> loads;

  enum class Kind { Reward, Close };
  struct PendingEvent {
    Kind kind;
    std::weak_ptr<RewardedAd> ad;
  };
  std::deque<PendingEvent> events;

  SponsorCard card;
  std::weak_ptr<RewardedAd> cardAd;
  unsigned long cardsShown = 0;

  unsigned long pokes = 0;      // Settle requests
  unsigned long changes = 0;    // loads queued and cards opened: the worker's deadlines moved
  unsigned long settledAt = 0;  // the last request a whole pass of the worker has answered
  bool waiting = false;         // the worker is between passes, holding nothing to hand over
  bool stopping = false;

  explicit Core(Config c, Poster p)
      : config(std::move(c)), post(std::move(p)), card(config.countdownSeconds) {}

  double Now() const { return config.clock(); }
  // Something a pass would do at `now`. Under the mutex.
  bool AnythingDue(double now) const {
    if (!events.empty() || (card.Showing() && !card.RewardEarned() && card.EndTime() <= now))
      return true;
    for (const PendingLoad& l : loads)
      if (l.due <= now) return true;
    return false;
  }

  // Loads whose time has come are loaded (or failed). Both threads call it, under the lock, so a
  // load is over when its time is, however late the worker wakes.
  void FinishDueLoads(double now) {
    for (auto it = loads.begin(); it != loads.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      // An ad loaded again meanwhile has its own newer entry; only a still-loading ad changes.
      if (it->slot->state == AdState::Loading)
        it->slot->state = config.mode == AdsMode::None ? AdState::Failed : AdState::Loaded;
      it = loads.erase(it);
    }
  }
  void Run();
};

void DesktopAds::Core::Run() {
  std::unique_lock lock(mutex);
  while (true) {
    const unsigned long answering = pokes;
    const unsigned long seenChanges = changes;
    const double now = Now();

    FinishDueLoads(now);
    if (card.CompleteIfDue(now)) events.push_back({Kind::Reward, cardAd});

    // Hand the events over outside the lock: the poster takes locks of its own.
    std::deque<PendingEvent> ready;
    ready.swap(events);
    if (!ready.empty()) {
      lock.unlock();
      for (const PendingEvent& e : ready) {
        post([kind = e.kind, weak = e.ad] {
          auto ad = weak.lock();
          if (!ad) return;
          if (kind == Kind::Reward)
            ad->OnUserEarnedReward.Raise();
          else
            ad->OnAdClosed.Raise();
        });
      }
      lock.lock();
    }
    settledAt = answering;
    settled.notify_all();
    if (stopping) return;
    if (!events.empty()) continue;

    double next = std::numeric_limits<double>::infinity();
    for (const PendingLoad& l : loads) next = std::min(next, l.due);
    if (card.Showing() && !card.RewardEarned()) next = std::min(next, card.EndTime());
    // A new load or card brings a deadline the wait above did not know of.
    auto woken = [&] {
      return stopping || pokes != answering || !events.empty() || changes != seenChanges;
    };
    waiting = true;
    if (next == std::numeric_limits<double>::infinity()) {
      wake.wait(lock, woken);
    } else {
      // The clock may be a test's, which does not move by itself; Settle wakes the worker then.
      const double wait = std::clamp(next - Now(), 0.0, 3600.0);
      wake.wait_for(lock, std::chrono::duration<double>(wait), woken);
    }
    waiting = false;
  }
}

class DesktopAds::Ad final : public RewardedAd {
 public:
  explicit Ad(std::weak_ptr<Core> core) : core_(std::move(core)) {}

  void Load() override {
    auto core = core_.lock();
    if (!core) return;
    {
      std::lock_guard lock(core->mutex);
      if (slot_->state == AdState::Loading || slot_->state == AdState::Loaded) return;
      slot_->state = AdState::Loading;
      core->loads.push_back({core->Now() + core->config.loadSeconds, slot_});
      ++core->changes;
    }
    core->wake.notify_all();
  }

  bool IsLoaded() const override {
    auto core = core_.lock();
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    core->FinishDueLoads(core->Now());
    return slot_->state == AdState::Loaded;
  }

  void Show() override {
    auto core = core_.lock();
    if (!core) return;
    {
      std::lock_guard lock(core->mutex);
      core->FinishDueLoads(core->Now());
      // One card at a time, and each video plays once.
      if (slot_->state != AdState::Loaded || core->card.Showing()) return;
      slot_->state = AdState::Shown;
      core->card.Open(core->Now(), SponsorMessage(core->cardsShown++));
      core->cardAd = slot_->ad;
      ++core->changes;
    }
    core->wake.notify_all();
  }

  AdState State() const {
    auto core = core_.lock();
    if (!core) return slot_->state;
    std::lock_guard lock(core->mutex);
    core->FinishDueLoads(core->Now());
    return slot_->state;
  }

  std::shared_ptr<AdSlot> slot_ = std::make_shared<AdSlot>();

 private:
  std::weak_ptr<Core> core_;
};

DesktopAds::DesktopAds(Config config, Poster post) {
  if (!config.clock) {
    const auto start = std::chrono::steady_clock::now();
    config.clock = [start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
  core_ = std::make_shared<Core>(std::move(config), std::move(post));
  worker_ = std::thread([core = core_.get()] { core->Run(); });
}

DesktopAds::~DesktopAds() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    core_->events.clear();
  }
  core_->wake.notify_all();
  worker_.join();
}

void DesktopAds::Initialize(const std::string& appId) {
  std::lock_guard lock(core_->mutex);
  core_->appId = appId;
}

std::string DesktopAds::appId() const {
  std::lock_guard lock(core_->mutex);
  return core_->appId;
}

std::shared_ptr<RewardedAd> DesktopAds::CreateRewardedAd(const std::string& /*adUnitId*/) {
  // The desktop has one kind of video, whatever the unit.
  auto ad = std::make_shared<Ad>(core_);
  ad->slot_->ad = ad;
  return ad;
}

std::optional<SponsorCardView> DesktopAds::ShownCard() const {
  std::lock_guard lock(core_->mutex);
  if (!core_->card.Showing()) return std::nullopt;
  const double left = core_->card.SecondsLeft(core_->Now());
  return SponsorCardView{core_->card.message(), left, core_->card.RewardEarned() || left <= 0};
}

void DesktopAds::CloseCard() {
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->card.Showing()) return;
    // A countdown that ran out before the worker noticed still earns its reward, ahead of the
    // close.
    if (core_->card.Close(core_->Now()))
      core_->events.push_back({Core::Kind::Reward, core_->cardAd});
    core_->events.push_back({Core::Kind::Close, core_->cardAd});
    core_->cardAd.reset();
  }
  core_->wake.notify_all();
}

AdState DesktopAds::StateOf(const RewardedAd& ad) {
  const auto* desktop = dynamic_cast<const Ad*>(&ad);
  return desktop ? desktop->State() : AdState::Idle;
}

void DesktopAds::Settle() {
  std::unique_lock lock(core_->mutex);
  // A worker waiting with nothing due has nothing to hand over: no need to wake it (the frame
  // loop settles every frame).
  if (core_->waiting && core_->settledAt == core_->pokes && !core_->AnythingDue(core_->Now()))
    return;
  const unsigned long request = ++core_->pokes;
  core_->wake.notify_all();
  core_->settled.wait(lock, [&] { return core_->settledAt >= request; });
}

}  // namespace platform
