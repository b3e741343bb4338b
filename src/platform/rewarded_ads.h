#pragma once
// The ads SDK's rewarded videos. Events may be raised on a thread of the provider's own; the
// provider hands each to the main thread (the world's Post, through the poster it was built with)
// before any handler runs, and a handler subscribed through a Subscription that is gone is not
// called. Load, IsLoaded and Show are main-thread calls; a video plays once.
#include <functional>
#include <memory>
#include <string>

#include "platform/event.h"

namespace platform {

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  Event<> OnAdClosed;
  Event<> OnUserEarnedReward;
};

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace platform
