#pragma once
// The desktop's ads provider. A rewarded video is the game's own sponsor card (sponsor_card.h):
// loading takes a moment on the provider's worker thread, showing opens the card, the reward event
// comes when its countdown runs out and the close event when the player closes it. The worker
// raises every event by handing it to the main thread through the poster, as a phone SDK's
// thread would; the handlers run there.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rewarded_ads.h"
#include "platform/sponsor_card.h"

namespace platform {

enum class AdsMode {
  Sponsor,  // videos load and show the sponsor card
  None,     // every load fails: a device without ads
};

// "sponsor" or "none"; nothing for any other name.
std::optional<AdsMode> ParseAdsMode(const std::string& name);

// Where a rewarded ad stands, as the desktop provider tracks it.
enum class AdState { Idle, Loading, Loaded, Failed, Shown };

class DesktopAds final : public AdsProvider {
 public:
  // Hands a call to the main thread; may be called from the worker thread.
  using Poster = std::function<void(std::function<void()>)>;
  // Seconds on a steady clock; called from both threads.
  using Clock = std::function<double()>;

  struct Config {
    AdsMode mode = AdsMode::Sponsor;
    double loadSeconds = 1.5;
    double countdownSeconds = 5;
    Clock clock;  // empty: the steady clock
  };

  DesktopAds(Config config, Poster post);
  // Stops the worker; events not yet handed over are dropped, ads outliving the provider stay
  // as they are and never load or show.
  ~DesktopAds() override;
  DesktopAds(const DesktopAds&) = delete;
  DesktopAds& operator=(const DesktopAds&) = delete;

  void Initialize(const std::string& appId) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  // ---- the program's side of the card, main thread ----
  // The card being shown, if any, as of now on the provider's clock.
  std::optional<SponsorCardView> ShownCard() const;
  // The player closed the card (any time: closing early grants nothing).
  void CloseCard();

  std::string appId() const;
  // State of an ad made by this provider (Idle for any other).
  static AdState StateOf(const RewardedAd& ad);

  // Wakes the worker and returns once it has dealt with everything due by the clock's time now,
  // events handed over included. For whoever drives the clock: tests by hand, and the frame loop
  // on its frame clock once a frame, so that loads and countdowns end on frames the clock fixes.
  void Settle();

 private:
  struct Core;
  class Ad;
  std::shared_ptr<Core> core_;
  std::thread worker_;
};

}  // namespace platform
