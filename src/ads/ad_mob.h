#pragma once
// The shared rewarded video: initialises the ads SDK and keeps one video loading or loaded.
#include <memory>
#include <string>

#include "engine/component.h"
#include "platform/rewarded_ads.h"

namespace ads {

class AdMob final : public engine::Behaviour<AdMob> {
 public:
  static std::string App_ID;  // settings of the build
  static std::string Video_AD_ID;
  static inline std::shared_ptr<platform::RewardedAd> rewardedVideo;

  static void requestAd();
  void Awake() override;
};

}  // namespace ads
