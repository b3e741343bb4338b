#pragma once
// A game world with the desktop ads provider on a clock the test moves by hand; the provider's
// worker hands its events to the world, which the test pumps as the main thread.
#include <atomic>
#include <memory>

#include "ads/ad_mob.h"
#include "platform/desktop_ads.h"
#include "platform/services.h"
#include "support/game_fixture.h"

namespace adstest {

class AdsTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ads::AdMob::rewardedVideo = nullptr;
    UseProvider(platform::AdsMode::Sponsor);
  }
  void TearDown() override {
    ads::AdMob::rewardedVideo = nullptr;
    platform::Current().ads = nullptr;
    ads_.reset();
    GameTest::TearDown();
  }
  void UseProvider(platform::AdsMode mode) {
    platform::Current().ads = nullptr;
    ads_.reset();
    platform::DesktopAds::Config config;
    config.mode = mode;
    config.loadSeconds = 1.5;
    config.countdownSeconds = 5;
    config.clock = [this] { return clock_.load(); };
    engine::World* world = world_.get();
    ads_ = std::make_unique<platform::DesktopAds>(
        config, [world](std::function<void()> call) { world->Post(std::move(call)); });
    platform::Current().ads = ads_.get();
  }
  // Real time passes for the provider only: the card suspends the game, so no frame is stepped.
  void AdTime(double seconds) {
    clock_ = clock_.load() + seconds;
    ads_->Settle();
  }
  bool CardShown() const { return ads_->ShownCard().has_value(); }
  void CloseCard() {
    ads_->CloseCard();
    ads_->Settle();
  }
  platform::AdState VideoState() const {
    return ads::AdMob::rewardedVideo ? platform::DesktopAds::StateOf(*ads::AdMob::rewardedVideo)
                                     : platform::AdState::Idle;
  }

  std::atomic<double> clock_{1000};
  std::unique_ptr<platform::DesktopAds> ads_;
};

}  // namespace adstest
