// The shared rewarded video: initialised, requested and replaced.
#include <gtest/gtest.h>

#include "ads/ad_mob.h"
#include "ads/ads_fixture.h"
#include "services/build_settings.h"

namespace {

using ads::AdMob;
using platform::AdState;

// Adds nothing to the fixture but a suite name. The fixture clears the static video before and
// after each test, so no test sees another's.
class AdMobTest : public adstest::AdsTest {};

TEST_F(AdMobTest, CreationInitialisesTheProviderAndLoadsOneVideo) {
  EXPECT_EQ(AdMob::App_ID, settings::kAdsAppId);
  EXPECT_EQ(AdMob::Video_AD_ID, settings::kAdsRewardedVideoUnit);
  Object("Ads").AddComponent<AdMob>();
  EXPECT_EQ(ads_->appId(), settings::kAdsAppId);
  ASSERT_TRUE(AdMob::rewardedVideo);
  EXPECT_EQ(VideoState(), AdState::Loading);
  // Matches the fixture's load time of 1.5 seconds, so the request made on creation has just
  // finished.
  AdTime(1.5);
  EXPECT_TRUE(AdMob::rewardedVideo->IsLoaded());
}

TEST_F(AdMobTest, EachCreationAndEachRequestReplacesTheVideo) {
  Object("Ads").AddComponent<AdMob>();
  const auto first = AdMob::rewardedVideo;
  AdTime(1.5);
  Object("Ads again").AddComponent<AdMob>();
  EXPECT_NE(AdMob::rewardedVideo, first);
  // No provider time has passed since the second creation, so Loading shows that this is a new
  // request and not the loaded first video.
  EXPECT_EQ(VideoState(), AdState::Loading);
  const auto second = AdMob::rewardedVideo;
  AdMob::requestAd();
  EXPECT_NE(AdMob::rewardedVideo, second);
  EXPECT_EQ(VideoState(), AdState::Loading);
}

TEST_F(AdMobTest, NoProviderMeansNoVideo) {
  Object("Ads").AddComponent<AdMob>();
  ASSERT_TRUE(AdMob::rewardedVideo);
  platform::Current().ads = nullptr;
  AdMob::requestAd();  // a stale video from elsewhere is not kept
  EXPECT_FALSE(AdMob::rewardedVideo);
  Object("Ads again").AddComponent<AdMob>();
  EXPECT_FALSE(AdMob::rewardedVideo);
}

TEST_F(AdMobTest, WithAdsOffTheVideoNeverLoads) {
  // Has to precede AddComponent, because creation sends the request to whichever provider is
  // current.
  UseProvider(platform::AdsMode::None);
  Object("Ads").AddComponent<AdMob>();
  AdTime(30);
  // With ads off there is still a video object, which ends up Failed after twenty times the normal
  // load time; without a provider the handle itself is null.
  ASSERT_TRUE(AdMob::rewardedVideo);
  EXPECT_FALSE(AdMob::rewardedVideo->IsLoaded());
  EXPECT_EQ(VideoState(), AdState::Failed);
}

}  // namespace
