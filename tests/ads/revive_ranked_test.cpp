// The ranked run's revive offer: the heart, the video, the revive and the end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/ad_mob.h"
#include "ads/ads_fixture.h"
#include "ads/revive_ranked.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/event_spawner.h"
#include "run/player_controller.h"
#include "run/score_script.h"
#include "run/spaceship.h"

namespace {

using ads::AdMob;
using ads::ReviveRanked;
using engine::GameObject;
using platform::AdState;

constexpr float kShipY = -12;

class ReviveTest : public adstest::AdsTest {
 protected:
  void SetUp() override { AdsTest::SetUp(); }

  // The run as the "Game" scene lays it out: the offer object carries the component, its child
  // frame is the offer panel, the heart sits two levels below the frame.
  void Build() {
    Object("Ads").AddComponent<AdMob>();

    GameObject& music = Object("Soundtrack");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.clip = "music";
    source.playOnAwake = true;

    engine::Scene& scene = *world_->ActiveScene();
    auto tmpl = [&](const std::string& tag) -> GameObject* {
      GameObject& t = scene.CreateTemplate(tag);
      t.SetTag(tag);
      return &t;
    };

    GameObject& spawnerObject = Object("EventSpawner");
    spawnerObject.transform.localPosition = {0, 24, 0};
    spawner_ = &spawnerObject.AddComponent<run::EventSpawner>();
    // Two kinds of event, one of them listed twice.
    spawner_->Events = {tmpl("EventA"), tmpl("EventB"), tmpl("EventA")};

    GameObject& swipe = Object("SwipeManager");
    lanes_ = &swipe.AddComponent<run::PlayerController>();

    offer_ = &Object("RevivePanel");
    frame_ = &world_->CreateObject("Frame", offer_);
    GameObject& heartBack = world_->CreateObject("HeartBack", frame_);
    GameObject& heart = world_->CreateObject("HeartFill", &heartBack);
    heart_ = &heart.AddComponent<engine::Image>();

    GameObject& ship = Object("SpaceShip");
    ship.SetTag("SpaceShip");
    ship.transform.localPosition = {0, kShipY, 0};
    ship_ = &ship.AddComponent<run::Spaceship>();
    ship_->soundTrackObject = &music;
    ship_->revivePanel = offer_;
    ship_->FlashAnimation = tmpl("Flash");

    revive_ = &offer_->AddComponent<ReviveRanked>();
    revive_->HeartFill = heart_;
    revive_->eventSpawner = &spawnerObject;
    revive_->spaceShip = &ship;
    revive_->SwipeManager = &swipe;
    offer_->SetActive(false);
    Frames(1);
    AdTime(1.5);  // the first video is in
  }

  GameObject& Thing(const std::string& tag, float x = 0, float y = 0) {
    GameObject& o = Object(tag);
    o.SetTag(tag);
    o.transform.localPosition = {x, y, 0};
    return o;
  }
  // A fatal hit as the ship reports it, then the frame that follows.
  void FatalHit() {
    ship_->OnTriggerEnter(Thing("Enemy", ship_->gameObject().Position().x, kShipY));
    Frames(1);
  }
  void RunFor(double seconds) { Frames(int(std::lround(seconds / kFrame))); }
  int Count(const std::string& tag) const {
    return int(world_->FindGameObjectsWithTag(tag).size());
  }
  bool MusicPlaying() const {
    for (const auto& [id, clip] : audio_.playing)
      if (clip == "music") return true;
    return false;
  }
  bool OfferOpen() const { return offer_->activeSelf() && frame_->activeInHierarchy(); }
  // Death() is the only call that ends the run; DeathFX has no part in `dead`.
  bool RunEnded() const { return ship_->dead; }

  run::EventSpawner* spawner_ = nullptr;
  run::PlayerController* lanes_ = nullptr;
  run::Spaceship* ship_ = nullptr;
  ReviveRanked* revive_ = nullptr;
  GameObject* offer_ = nullptr;
  GameObject* frame_ = nullptr;
  engine::Image* heart_ = nullptr;
};

TEST_F(ReviveTest, AFatalHitClearsTheEventsPausesTheSpawnerAndFillsTheHeart) {
  Build();
  Thing("EventA", 0, 5);
  Thing("EventB", 5, 10);
  Thing("EventA", -5, 15);
  Thing("Bystander");
  heart_->fillAmount = 0.3f;
  ASSERT_TRUE(spawner_->ActiveSpawner);
  FatalHit();
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(Count("EventA") + Count("EventB"), 0);
  EXPECT_EQ(Count("Bystander"), 1);
  EXPECT_FALSE(spawner_->ActiveSpawner);
  EXPECT_NEAR(heart_->fillAmount, 1.f, 0.01f);
  EXPECT_TRUE(Shared().deadoncollider);  // the fall has started
  EXPECT_FALSE(MusicPlaying());
  EXPECT_FLOAT_EQ(revive_->DefaultSpaceshipY, kShipY);
  EXPECT_FALSE(RunEnded());
}

TEST_F(ReviveTest, DoingNothingEndsTheRunFiveSecondsOfGameTimeLater) {
  Build();
  FatalHit();
  RunFor(4.9);
  EXPECT_FALSE(RunEnded());
  EXPECT_NEAR(heart_->fillAmount, 0.02f, 0.01f);
  RunFor(0.2);
  EXPECT_TRUE(RunEnded());
  EXPECT_EQ(heart_->fillAmount, 0.f);
  EXPECT_FALSE(frame_->activeSelf());
  const int flashes = Count("Flash");  // one from the fall, one from the final death
  EXPECT_EQ(flashes, 2);
  RunFor(2);
  EXPECT_EQ(Count("Flash"), flashes);  // and it stays ended: no second final death
}

TEST_F(ReviveTest, PausingStopsTheHeart) {
  Build();
  FatalHit();
  RunFor(1);
  const float left = heart_->fillAmount;
  EXPECT_NEAR(left, 0.8f, 0.01f);
  world_->Time().timeScale = 0;
  RunFor(20);
  EXPECT_EQ(heart_->fillAmount, left);
  EXPECT_FALSE(RunEnded());
  world_->Time().timeScale = 1;
  RunFor(3.9);
  EXPECT_FALSE(RunEnded());
  RunFor(0.3);
  EXPECT_TRUE(RunEnded());
}

TEST_F(ReviveTest, AVideoWatchedToTheEndBringsTheShipBackInTheMiddle) {
  Build();
  ship_->gameObject().transform.localPosition = {5, kShipY, 0};
  lanes_->desiredLane = 2;
  FatalHit();
  // The fall tips and moves the ship.
  ship_->gameObject().transform.localPosition = {7, kShipY - 2, 0};
  ship_->gameObject().transform.localEulerAngles = {0, 0, 75};
  RunFor(1);
  const auto video = AdMob::rewardedVideo;
  revive_->WatchAD();
  EXPECT_EQ(revive_->rewardBasedVideo, video);
  ASSERT_TRUE(CardShown());
  AdTime(5);  // the countdown runs out: the reward is handed to the main thread
  EXPECT_FALSE(revive_->Revive);
  Frames(1);
  EXPECT_TRUE(revive_->Revive);
  EXPECT_TRUE(spawner_->ActiveSpawner);
  EXPECT_FALSE(offer_->activeSelf());
  EXPECT_EQ(ship_->gameObject().Position(), (engine::Vec3{0, kShipY, 0}));
  EXPECT_EQ(ship_->gameObject().transform.localEulerAngles, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(lanes_->desiredLane, 1);
  EXPECT_FALSE(Shared().deadoncollider);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(AdMob::rewardedVideo, video);  // the card is still up
  CloseCard();
  Frames(1);
  EXPECT_NE(AdMob::rewardedVideo, video);  // every close loads a fresh video
  EXPECT_EQ(VideoState(), AdState::Loading);
  RunFor(10);
  EXPECT_FALSE(RunEnded());
}

// The card suspends the game, so a video watched at once ends while the fall is still playing.
TEST_F(ReviveTest, AShipRevivedMidFallStaysWhereTheRevivePutsIt) {
  Build();
  auto& fall = ship_->gameObject().AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "SpaceShipDeath";
  clip->Add("", engine::AnimProperty::RotationZ, {{0, 0}, {1.2f, 420}});
  clip->Add("", engine::AnimProperty::PositionY, {{0, kShipY}, {1.2f, kShipY - 7}});
  fall.AddClip(clip);
  auto right = std::make_shared<engine::AnimationClip>(*clip);
  right->name = "SpaceShipDeathRight";
  fall.AddClip(right);
  ship_->Animation = &fall;
  FatalHit();
  RunFor(0.2);
  ASSERT_TRUE(fall.isPlaying());
  revive_->WatchAD();
  ASSERT_TRUE(CardShown());
  AdTime(5);
  Frames(1);
  ASSERT_TRUE(revive_->Revive);
  CloseCard();
  RunFor(1.5);
  EXPECT_NEAR(ship_->gameObject().Position().y, kShipY, 1e-4);
  EXPECT_NEAR(ship_->gameObject().transform.localEulerAngles.z, 0, 1e-4);
}

TEST_F(ReviveTest, AfterARevivalASecondFatalHitOpensTheOfferWithAFullHeart) {
  Build();
  FatalHit();
  RunFor(2);
  revive_->WatchAD();
  AdTime(5);
  CloseCard();
  Frames(1);
  ASSERT_TRUE(revive_->Revive);
  AdTime(1.5);  // the next video
  RunFor(3);
  Thing("EventB", 0, 5);
  FatalHit();
  EXPECT_TRUE(OfferOpen());
  EXPECT_FALSE(revive_->Revive);
  EXPECT_NEAR(heart_->fillAmount, 1.f, 0.01f);
  EXPECT_EQ(Count("EventB"), 0);
  EXPECT_FALSE(spawner_->ActiveSpawner);
  // The new video revives again.
  revive_->WatchAD();
  ASSERT_TRUE(CardShown());
  AdTime(5);
  CloseCard();
  Frames(1);
  EXPECT_TRUE(revive_->Revive);
  EXPECT_FALSE(offer_->activeSelf());
  RunFor(6);
  EXPECT_FALSE(RunEnded());
}

TEST_F(ReviveTest, AVideoClosedEarlyGrantsNothingAndTheHeartRunsOn) {
  Build();
  FatalHit();
  RunFor(1);
  const auto video = AdMob::rewardedVideo;
  revive_->WatchAD();
  AdTime(4.9);
  CloseCard();
  Frames(1);
  EXPECT_FALSE(revive_->Revive);
  EXPECT_TRUE(OfferOpen());
  EXPECT_FALSE(spawner_->ActiveSpawner);
  EXPECT_NE(AdMob::rewardedVideo, video);
  EXPECT_EQ(VideoState(), AdState::Loading);
  RunFor(4);
  EXPECT_TRUE(RunEnded());
}

struct NothingLoadedCase {
  const char* name;
  enum { StillLoading, AdsOff, NoProvider } setup;
};

class NothingLoaded : public ReviveTest, public ::testing::WithParamInterface<NothingLoadedCase> {};

TEST_P(NothingLoaded, WatchShowsNothingAndGrantsNothing) {
  const NothingLoadedCase& c = GetParam();
  if (c.setup == NothingLoadedCase::AdsOff) UseProvider(platform::AdsMode::None);
  if (c.setup == NothingLoadedCase::NoProvider) platform::Current().ads = nullptr;
  Build();
  if (c.setup == NothingLoadedCase::StillLoading)
    AdMob::requestAd();  // the video in hand is loading
  FatalHit();
  revive_->WatchAD();
  EXPECT_FALSE(CardShown());
  AdTime(10);  // loads whatever can load meanwhile
  Frames(1);
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(revive_->Revive);
  EXPECT_TRUE(OfferOpen());
  RunFor(5);
  EXPECT_TRUE(RunEnded());
  EXPECT_FALSE(revive_->Revive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingLoaded,
    ::testing::Values(NothingLoadedCase{"StillLoading", NothingLoadedCase::StillLoading},
                      NothingLoadedCase{"AdsOff", NothingLoadedCase::AdsOff},
                      NothingLoadedCase{"NoProvider", NothingLoadedCase::NoProvider}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveTest, PressesWhileLoadingPileUpForTheNextVideo) {
  Build();
  AdMob::requestAd();
  FatalHit();
  revive_->WatchAD();  // nothing to show yet; subscribed all the same
  AdTime(1.5);
  revive_->WatchAD();  // the same video, now loaded: shown
  ASSERT_TRUE(CardShown());
  AdTime(5);
  CloseCard();
  Frames(1);
  EXPECT_TRUE(revive_->Revive);
  EXPECT_EQ(ship_->gameObject().Position(), (engine::Vec3{0, kShipY, 0}));
  EXPECT_EQ(VideoState(), AdState::Loading);
}

TEST_F(ReviveTest, SkipEndsTheRunAtOnceWithoutAReward) {
  Build();
  FatalHit();
  RunFor(1);
  revive_->Skip();
  EXPECT_TRUE(RunEnded());
  EXPECT_FALSE(revive_->Revive);
  EXPECT_FALSE(frame_->activeSelf());
  const int flashes = Count("Flash");
  RunFor(6);  // the heart still empties under the hidden frame, but ends nothing more
  EXPECT_EQ(Count("Flash"), flashes);
}

TEST_F(ReviveTest, AnOfferThatIsGoneIgnoresItsVideo) {
  Build();
  FatalHit();
  revive_->WatchAD();
  ASSERT_TRUE(CardShown());
  world_->Destroy(*offer_);  // the scene goes while the card is up
  Frames(1);
  AdTime(5);
  CloseCard();
  Frames(1);
  EXPECT_FALSE(spawner_->ActiveSpawner) << "the gone offer's reward revives nothing";
}

}  // namespace
