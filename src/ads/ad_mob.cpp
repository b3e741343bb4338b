#include "ads/ad_mob.h"

#include "platform/services.h"
#include "services/build_settings.h"

namespace ads {

std::string AdMob::App_ID = settings::kAdsAppId;
std::string AdMob::Video_AD_ID = settings::kAdsRewardedVideoUnit;

void AdMob::requestAd() {
  platform::AdsProvider* provider = platform::Current().ads;
  // A device without ads keeps no video, so no offer ever shows one.
  if (!provider) {
    rewardedVideo = nullptr;
    return;
  }
  rewardedVideo = provider->CreateRewardedAd(Video_AD_ID);
  if (rewardedVideo) rewardedVideo->Load();
}

void AdMob::Awake() {
  if (platform::AdsProvider* provider = platform::Current().ads) provider->Initialize(App_ID);
  requestAd();
}

}  // namespace ads
