// The desktop ads provider and its sponsor card, on a clock the tests move by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/world.h"
#include "platform/desktop_ads.h"
#include "platform/sponsor_card.h"

namespace {

using platform::AdsMode;
using platform::AdState;
using platform::DesktopAds;
using platform::SponsorCard;

// ---- the card's state machine ----

TEST(SponsorCardTest, CountsDownFromTheTimeItOpensAndCompletesOnce) {
  SponsorCard card(5);
  EXPECT_FALSE(card.Showing());
  EXPECT_FALSE(card.CompleteIfDue(100));  // nothing shown: nothing to complete
  card.Open(10, "hello");
  EXPECT_TRUE(card.Showing());
  EXPECT_DOUBLE_EQ(card.SecondsLeft(10), 5);
  EXPECT_DOUBLE_EQ(card.SecondsLeft(12.5), 2.5);
  // Opened at 10 for 5 seconds, the card is due at 15. The limit itself counts: 14.99 is too
  // early, 15 completes.
  EXPECT_FALSE(card.CompleteIfDue(14.99));
  EXPECT_TRUE(card.CompleteIfDue(15));
  EXPECT_FALSE(card.CompleteIfDue(16));  // the reward is earned once per card
  EXPECT_TRUE(card.RewardEarned());
  EXPECT_TRUE(card.Showing());  // stays until closed
  EXPECT_DOUBLE_EQ(card.SecondsLeft(15), 0);
  EXPECT_FALSE(card.Close(20));  // completion was seen already
  EXPECT_FALSE(card.Showing());
}

TEST(SponsorCardTest, CloseReportsACompletionNotSeenYet) {
  struct Case {
    double closeAt;
    bool rewardDue;
  };
  // CompleteIfDue is not called here, so Close itself must notice that the countdown ran out. With
  // the card due at 15, closing at 14.9 earns nothing, while closing at exactly 15, or long after
  // it, does.
  for (const Case& c : {Case{11, false}, Case{14.9, false}, Case{15, true}, Case{30, true}}) {
    SCOPED_TRACE(c.closeAt);
    SponsorCard card(5);
    card.Open(10, "m");
    EXPECT_EQ(card.Close(c.closeAt), c.rewardDue);
    EXPECT_EQ(card.RewardEarned(), c.rewardDue);
    EXPECT_FALSE(card.Showing());
  }
}

TEST(SponsorCardTest, ReopeningStartsAFreshCountdown) {
  SponsorCard card(5);
  card.Open(0, "a");
  card.Open(3, "b");  // ignored while shown
  EXPECT_EQ(card.message(), "a");
  // Being due at 5 also shows that the second Open left the countdown alone: restarted at 3, the
  // card would run until 8 and this would fail.
  ASSERT_TRUE(card.CompleteIfDue(5));
  card.Close(6);
  card.Open(10, "c");
  // A new Open has to clear the earned flag of the card before it, or the second card would count
  // as rewarded from the start. The countdown restarts too: 10 + 5 - 11 leaves 4.
  EXPECT_FALSE(card.RewardEarned());
  EXPECT_DOUBLE_EQ(card.SecondsLeft(11), 4);
  EXPECT_EQ(card.message(), "c");
}

TEST(SponsorCardTest, CloseControlIsInTheTopRightCornerAndAnswersClicksAndTheBackKey) {
  const int w = 540, h = 960;
  const platform::PixelBox box = platform::SponsorCloseBox(w, h);
  EXPECT_GT(box.x, w / 2);
  EXPECT_LT(box.y, h / 10);
  // The close box is measured down from the top, while input positions are measured up from the
  // bottom, so y is flipped about the height. With h = 960, a centre 40 below the top becomes 920.
  const engine::Vec2 centreYUp{box.x + box.w / 2, h - (box.y + box.h / 2)};
  EXPECT_TRUE(platform::HitsSponsorClose(centreYUp, w, h));
  // The same spot read y down would be the bottom-right corner: a miss.
  EXPECT_FALSE(platform::HitsSponsorClose({centreYUp.x, box.y + box.h / 2}, w, h));
  EXPECT_FALSE(platform::HitsSponsorClose({w / 2.f, h / 2.f}, w, h));

  struct Case {
    const char* what;
    std::function<void(engine::InputState&)> act;
    bool closes;
  };
  const Case cases[] = {
      {"nothing", [](engine::InputState&) {}, false},
      {"back key", [](engine::InputState& in) { in.KeyPressed(engine::Key::Escape); }, true},
      {"release on close", [&](engine::InputState& in) { in.PointerReleased(centreYUp); }, true},
      {"press on close, not released",
       [&](engine::InputState& in) { in.PointerPressed(centreYUp); }, false},
      {"release elsewhere",
       [&](engine::InputState& in) {
         in.PointerReleased({10, 10});
       },
       false},
      {"tap on close",
       [&](engine::InputState& in) {
         in.TouchEvent(1, centreYUp, engine::TouchPhase::Began);
         in.TouchEvent(1, centreYUp, engine::TouchPhase::Ended);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::InputState in;
    // Only the address of this int matters. It names the holder of the back key, and the same
    // pointer must go to HoldBackKey and SponsorCloseRequested for the press to count as this
    // card's.
    const int card = 0;
    const auto shown = std::make_shared<bool>(true);
    in.HoldBackKey(&card, shown);
    // The hold is taken before the frame begins and the input arrives after it, so the events of
    // each case belong to the frame that is then asked about.
    in.BeginFrame();
    c.act(in);
    EXPECT_EQ(platform::SponsorCloseRequested(in, &card, w, h), c.closes);
    EXPECT_FALSE(in.BackKeyDown()) << "a back press on the card is the card's";
  }
}

TEST(SponsorCardTest, DrawsAFullScreenCardWithTheMessageCountdownAndClose) {
  engine::DrawList list;
  platform::BuildSponsorCard({"Orbelia \u2014 thanks for supporting the game", 3.2, false}, 540,
                             960, &list);
  std::vector<std::string> texts;
  for (const auto& c : list.commands)
    if (c.kind == engine::DrawCommand::Kind::Text) texts.push_back(c.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Orbelia \u2014 thanks for supporting the game"),
            texts.end());
  // A part of a second counts as a whole one on the card: 3.2 seconds left reads as 4, not 3.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Your reward in 4"), texts.end());
  // The first quad covers the viewport.
  ASSERT_GE(list.vertices.size(), 6u);
  // Vertices 0 and 2 are opposite corners of the quad, so these two checks fix its whole extent.
  EXPECT_EQ(list.vertices[0].position, (engine::Vec2{0, 0}));
  EXPECT_EQ(list.vertices[2].position, (engine::Vec2{540, 960}));

  platform::BuildSponsorCard({"m", 0, true}, 540, 960, &list);
  bool earnedLine = false;
  for (const auto& c : list.commands)
    earnedLine |= c.text.find("Reward earned") != std::string::npos;
  EXPECT_TRUE(earnedLine);
}

TEST(SponsorCardTest, ModeNames) {
  EXPECT_EQ(platform::ParseAdsMode("sponsor"), AdsMode::Sponsor);
  EXPECT_EQ(platform::ParseAdsMode("none"), AdsMode::None);
  // Names are matched with their case. An unknown one gives nullopt instead of falling back to a
  // mode, which lets the caller tell a mistyped name from a chosen one.
  EXPECT_EQ(platform::ParseAdsMode("None"), std::nullopt);
  EXPECT_EQ(platform::ParseAdsMode(""), std::nullopt);
}

// ---- the provider ----

class DesktopAdsTest : public ::testing::Test {
 protected:
  // The worker hands events to this world; the test thread pumps it, as the main thread does.
  std::unique_ptr<DesktopAds> Make(AdsMode mode = AdsMode::Sponsor) {
    DesktopAds::Config config;
    config.mode = mode;
    config.loadSeconds = 1.5;
    config.countdownSeconds = 5;
    // Atomic, because the provider's worker may read the clock while the test thread moves it.
    config.clock = [this] { return now_.load(); };
    // Both lambdas keep a pointer to the fixture, so the provider must go first. Tests hold it in
    // a local, which is destroyed before the fixture's members are.
    return std::make_unique<DesktopAds>(config, [this](std::function<void()> call) {
      posterThreads_.push_back(std::this_thread::get_id());  // worker only, and Settle orders it
      world_.Post(std::move(call));
    });
  }
  // Moves the clock, lets the worker catch up, then runs one main-thread frame.
  void Advance(DesktopAds& ads, double seconds) {
    // The order counts: the worker must see the new time before it can raise what is due, and the
    // events must be posted before the step that runs them. Advancing by 0 still settles the
    // worker and pumps a frame.
    now_ = now_.load() + seconds;
    ads.Settle();
    world_.Step(1.0 / 60);
  }
  // Hands back an ad that is ready to show, having moved the clock by exactly loadSeconds. Times
  // in the calling test therefore run on from 101.5 if nothing moved the clock earlier.
  std::shared_ptr<platform::RewardedAd> Loaded(DesktopAds& ads) {
    auto ad = ads.CreateRewardedAd("unit");
    ad->Load();
    Advance(ads, 1.5);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }

  // Starting away from 0 means that a deadline which forgets to add its start time would already
  // have passed, and the tests would notice.
  std::atomic<double> now_{100};
  engine::World world_;
  std::vector<std::thread::id> posterThreads_;
};

TEST_F(DesktopAdsTest, LoadingTakesAMoment) {
  auto ads = Make();
  auto ad = ads->CreateRewardedAd("unit");
  EXPECT_EQ(DesktopAds::StateOf(*ad), AdState::Idle);
  ad->Load();
  EXPECT_EQ(DesktopAds::StateOf(*ad), AdState::Loading);
  // 1.4 of the 1.5 seconds have gone, so the ad is still loading; the next 0.1 brings it to the
  // limit.
  Advance(*ads, 1.4);
  EXPECT_FALSE(ad->IsLoaded());
  Advance(*ads, 0.1);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(DesktopAdsTest, NoneMakesEveryLoadFailAndShowsNothing) {
  auto ads = Make(AdsMode::None);
  auto a = ads->CreateRewardedAd("unit");
  auto b = ads->CreateRewardedAd("unit");
  a->Load();
  b->Load();
  // Far longer than loadSeconds, so a load that was merely slow would have finished by now. Two
  // ads are used to show that the failure is not limited to the first.
  Advance(*ads, 10);
  for (auto* ad : {a.get(), b.get()}) {
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(DesktopAds::StateOf(*ad), AdState::Failed);
    ad->Show();
  }
  EXPECT_FALSE(ads->ShownCard());
}

TEST_F(DesktopAdsTest, ShowingAnAdNotLoadedDoesNothing) {
  auto ads = Make();
  auto ad = ads->CreateRewardedAd("unit");
  int events = 0;
  // The returned Subscription keeps the handler connected, so it is held in a local for as long as
  // events are to be counted.
  auto s1 = ad->OnAdClosed.Add([&] { ++events; });
  auto s2 = ad->OnUserEarnedReward.Add([&] { ++events; });
  ad->Show();  // not even loading
  ad->Load();
  ad->Show();  // still loading
  EXPECT_FALSE(ads->ShownCard());
  // Long enough for the load (1.5) and a full card (5) together. Had an early Show been remembered
  // and acted on later, its reward would turn up in events.
  Advance(*ads, 20);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(ad->IsLoaded());  // the early shows did not use it up
}

TEST_F(DesktopAdsTest, WatchedToTheEndRewardsOnceThenCloses) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  // Both handlers write to one list, so the comparisons below check the order of the events as
  // well as their number.
  std::vector<std::string> events;
  auto s1 = ad->OnUserEarnedReward.Add([&] { events.push_back("reward"); });
  auto s2 = ad->OnAdClosed.Add([&] { events.push_back("close"); });
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // a video plays once
  ASSERT_TRUE(ads->ShownCard());
  EXPECT_DOUBLE_EQ(ads->ShownCard()->secondsLeft, 5);
  EXPECT_FALSE(ads->ShownCard()->message.empty());
  Advance(*ads, 4.9);
  EXPECT_TRUE(events.empty());
  Advance(*ads, 0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"reward"}));
  ASSERT_TRUE(ads->ShownCard());  // the card stays until closed
  EXPECT_TRUE(ads->ShownCard()->rewardEarned);
  // Time goes on after the reward while the card is still up; the final list shows that this earns
  // nothing more.
  Advance(*ads, 3);
  ads->CloseCard();
  Advance(*ads, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "close"}));
  EXPECT_FALSE(ads->ShownCard());
  ads->CloseCard();  // nothing shown: nothing more
  ad->Show();        // used up
  Advance(*ads, 10);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(DesktopAdsTest, ClosedEarlyGrantsNothing) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  std::vector<std::string> events;
  auto s1 = ad->OnUserEarnedReward.Add([&] { events.push_back("reward"); });
  auto s2 = ad->OnAdClosed.Add([&] { events.push_back("close"); });
  ad->Show();
  Advance(*ads, 2);
  ads->CloseCard();
  // The card was closed 2 seconds into its 5. Ten more seconds pass the old deadline, so a
  // countdown that survived the close would show up as a reward.
  Advance(*ads, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
}

TEST_F(DesktopAdsTest, ClosedAsTheCountdownEndsStillRewardsFirst) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  std::vector<std::string> events;
  auto s1 = ad->OnUserEarnedReward.Add([&] { events.push_back("reward"); });
  auto s2 = ad->OnAdClosed.Add([&] { events.push_back("close"); });
  ad->Show();
  now_ = now_.load() + 5;  // the worker has not looked yet when the player closes
  // CloseCard has to find the finished countdown itself and raise the reward ahead of the close.
  // Raising only the close would cost the player a reward already earned.
  ads->CloseCard();
  Advance(*ads, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "close"}));
}

TEST_F(DesktopAdsTest, OneCardAtATime) {
  auto ads = Make();
  auto a = ads->CreateRewardedAd("unit");
  auto b = ads->CreateRewardedAd("unit");
  a->Load();
  b->Load();
  // One step of 1.5 seconds readies both ads, since their loads run side by side and not one after
  // the other.
  Advance(*ads, 1.5);
  a->Show();
  b->Show();
  EXPECT_TRUE(b->IsLoaded());  // refused, so still there for later
  ads->CloseCard();
  Advance(*ads, 0);
  b->Show();
  EXPECT_FALSE(b->IsLoaded());
  EXPECT_TRUE(ads->ShownCard());
}

TEST_F(DesktopAdsTest, EventsAreRaisedOnTheWorkerAndHandledOnTheMainThread) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  std::vector<std::thread::id> handlerThreads;
  auto s1 =
      ad->OnUserEarnedReward.Add([&] { handlerThreads.push_back(std::this_thread::get_id()); });
  auto s2 = ad->OnAdClosed.Add([&] { handlerThreads.push_back(std::this_thread::get_id()); });
  ad->Show();
  now_ = now_.load() + 5;
  // Settle is used without a step on purpose: Advance would pump the world and run the handlers,
  // hiding the difference between raising an event and handling it.
  ads->Settle();
  ads->CloseCard();
  ads->Settle();
  // Both are raised, and neither handler ran before the main thread pumped the world.
  ASSERT_EQ(posterThreads_.size(), 2u);
  // The two posts are the reward and the close. The worker also ran during Loaded, but a finished
  // load posts nothing.
  EXPECT_TRUE(handlerThreads.empty());
  for (auto id : posterThreads_) EXPECT_NE(id, std::this_thread::get_id());
  world_.Step(1.0 / 60);
  ASSERT_EQ(handlerThreads.size(), 2u);
  for (auto id : handlerThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A component that listens to an ad through Subscriptions it owns.
class Listener final : public engine::Behaviour<Listener> {
 public:
  explicit Listener(int* calls) : calls_(calls) {}
  // Each handler captures this, so it must never run after the component has gone. Keeping the
  // Subscriptions as members ties the handlers' lives to the component's.
  void Listen(platform::RewardedAd& ad) {
    subs_.push_back(ad.OnUserEarnedReward.Add([this] { ++*calls_; }));
    subs_.push_back(ad.OnAdClosed.Add([this] { ++*calls_; }));
  }

 private:
  // Lives outside the component, so the test can still read the count once the component is
  // destroyed.
  int* calls_;
  std::vector<platform::Subscription> subs_;
};

TEST_F(DesktopAdsTest, HandlerOfADestroyedComponentIsNotCalled) {
  world_.RegisterScene("S", [](engine::Scene&) {});
  world_.LoadScene("S");
  world_.Step(1.0 / 60);
  auto ads = Make();
  auto ad = Loaded(*ads);
  int goneCalls = 0, keptCalls = 0;
  engine::GameObject& gone = world_.CreateObject("gone");
  engine::GameObject& kept = world_.CreateObject("kept");
  gone.AddComponent<Listener>(&goneCalls).Listen(*ad);
  kept.AddComponent<Listener>(&keptCalls).Listen(*ad);
  ad->Show();
  Advance(*ads, 5);  // the reward reaches both
  EXPECT_EQ(goneCalls, 1);
  world_.Destroy(gone);
  world_.Step(1.0 / 60);  // gone at the end of this frame
  ads->CloseCard();
  Advance(*ads, 0);
  EXPECT_EQ(keptCalls, 2);
}

TEST_F(DesktopAdsTest, EventsForAnAdThatIsGoneAreDropped) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  int calls = 0;
  auto s = ad->OnAdClosed.Add([&] { ++calls; });
  ad->Show();
  ads->CloseCard();
  // The close is posted while the ad still exists, and the ad is released before the frame that
  // runs the call. Neither the provider nor the waiting call may keep the ad alive in that gap.
  ads->Settle();
  ad.reset();
  world_.Step(1.0 / 60);  // the posted call finds no ad and does nothing
  EXPECT_EQ(calls, 0);
}

TEST_F(DesktopAdsTest, AdsOutlivingTheProviderDoNothing) {
  auto ads = Make();
  auto ad = Loaded(*ads);
  ads.reset();
  // The ad was loaded a moment ago; the answer turns false because its provider is gone. Load and
  // Show must then do nothing, without reaching into the destroyed provider.
  EXPECT_FALSE(ad->IsLoaded());
  ad->Load();
  ad->Show();
  world_.Step(1.0 / 60);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(DesktopAdsTest, InitializeRecordsTheAppId) {
  auto ads = Make();
  ads->Initialize("app-1");
  EXPECT_EQ(ads->appId(), "app-1");
}

// The program never calls Settle: its worker must take up each new load and card by itself.
TEST(DesktopAdsUnsettled, LoadsAndRewardsWithNobodyPokingTheWorker) {
  std::atomic<double> now{100};
  // The lock, the signal and the list are declared before the provider. Locals are destroyed in
  // reverse order, so they outlast the provider whose worker posts through them.
  std::mutex mutex;
  std::condition_variable posted;
  std::vector<std::function<void()>> calls;
  DesktopAds::Config config;
  config.loadSeconds = 1.5;
  config.countdownSeconds = 0;  // the reward is due the moment the card opens
  config.clock = [&] { return now.load(); };
  DesktopAds ads(config, [&](std::function<void()> call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
    posted.notify_all();
  });

  auto ad = ads.CreateRewardedAd("unit");
  ad->Load();
  now = now.load() + 1.5;
  // Nothing here waits for the worker, so this holds only if the ad's state follows from the clock
  // at the moment of asking.
  EXPECT_TRUE(ad->IsLoaded());

  int rewards = 0;
  auto sub = ad->OnUserEarnedReward.Add([&] { ++rewards; });
  ad->Show();
  ASSERT_TRUE(ads.ShownCard());
  {
    // Bounded only so that a broken worker fails the test instead of hanging it.
    std::unique_lock lock(mutex);
    // The predicate also covers a reward posted before the wait begins: the list is then already
    // filled and the wait returns at once.
    ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(20), [&] { return !calls.empty(); }))
        << "the worker never handed over the reward";
  }
  // This loop plays the part of the main thread's pump. The handler runs here and not on the
  // worker, so rewards needs no lock.
  for (auto& call : calls) call();
  EXPECT_EQ(rewards, 1);
}

}  // namespace
