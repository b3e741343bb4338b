// The shop as a player meets it: the real scene, its cards pressed and its pages dragged, the
// stores read and set as the career, the pay-out and the candy quest would leave them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mob.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/move.h"
#include "run/spaceship.h"
#include "scenes/autopilot.h"
#include "scenes/scenes.h"
#include "scenes/shop_buyer.h"
#include "screen_base/sfx_player.h"
#include "shop/catalogue.h"
#include "shop/ownership.h"
#include "shop/page_swiper.h"
#include "shop/powerup.h"
#include "shop/skin_cards.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using player_data::Settings;
using player_data::SyncedVariables;
namespace keys = player_data::keys;

// A video that is always ready; the test says when it has been watched to the end.
struct ReadyVideo final : platform::RewardedAd {
  // Counts the calls to Show, so a test can tell that one press of a card's video button started
  // exactly one video. Watching to the end is a separate step: the test raises OnUserEarnedReward
  // itself.
  int shows = 0;
  void Load() override {}
  bool IsLoaded() const override { return true; }
  void Show() override { ++shows; }
};

// Compares channel by channel with a tolerance of 0.001. One step of an 8-bit colour is 1/255,
// about 0.0039, so rounding in the float conversion passes while tints a single step apart still
// count as different.
bool SameColour(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
         std::abs(a.b - b.b) < 1e-3f && std::abs(a.a - b.a) < 1e-3f;
}

// Fixture for the tests below. They put coins, flags and settings in the stores, call Open to load
// the scene, act through Press, Drag or a tap, and then read the card's parts and the stores. A
// test that changes what a card shows on opening has to call Open again, because the helpers read
// the cards as they stand and refresh nothing.
class ShopScene : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Settings().SetInt(keys::TutorialPlayed, 1);  // runs opened here are not a first play
    scenes::RegisterAll(*world_);
  }
  void TearDown() override {
    // The video pointer is static, so it would outlive this test. Without the reset a later test
    // would start with this test's video, and with the handlers that presses on this test's cards
    // had added to it.
    ads::AdMob::rewardedVideo = nullptr;
    GameTest::TearDown();
  }
  void Open(const std::string& scene = "Shop") {
    world_->LoadScene(scene);
    // Tests read labels and tints straight after Open, so the scene has to be loaded and its cards
    // filled in within these two frames. Objects found before an Open belong to the earlier scene
    // and are looked up again after it.
    Frames(2);
  }
  GameObject& Card(const std::string& name) {
    GameObject* card = world_->Find(name);
    EXPECT_NE(card, nullptr) << name;
    return *card;
  }
  // Presses a card's button as its click does (cards may be scrolled out of view), if it is shown.
  void Press(const std::string& name) {
    GameObject* buy = Card(name).GetChild(shop::kCardBuyButton);
    // A fatal assertion inside a helper leaves the helper and not the test: if the button is
    // hidden, the failure is recorded, no click is made and the caller carries on with its own
    // checks.
    ASSERT_TRUE(buy->activeInHierarchy()) << name;
    buy->GetComponent<engine::Button>()->Click();
    Frames(1);
  }
  // Gives "" both when the card has no state label and when the label is switched off, so ""
  // stands for "shows neither Equip nor Equipped", as a card that is not owned does.
  std::string State(const std::string& name) {
    engine::Text* label = shop::EquipStateLabel(&Card(name), false);
    return label && label->gameObject().activeSelf() ? label->text : "";
  }
  engine::Color Tint(const std::string& name) {
    return Card(name).GetChild(0)->GetComponent<engine::Image>()->color;
  }
  bool PartShown(const std::string& name, int position) {
    return shop::ChildShown(&Card(name), position);
  }
  // Looked up afresh on each call, since Open loads the scene again and a reference kept from
  // before would point at the previous scene's swiper.
  shop::PageSwiper& Swiper() { return *world_->FindObjectOfType<shop::PageSwiper>(); }
  // What drags: the primary pointer (a mouse), or a finger, which a phone has instead.
  enum class By { Pointer, Finger };
  // A drag from one pixel point to another (y up), over a few frames.
  void Drag(Vec2 from, Vec2 to, int steps = 8, By by = By::Pointer) {
    // Takes steps + 2 frames: one for the press, one for each move and one for the release. The
    // moves divide the way evenly, so {540, 500} to {540, 1400} in 8 steps goes 112.5 pixels a
    // frame. The last move already stands on the end point, so the release adds no distance of its
    // own.
    engine::InputState& in = world_->Input();
    const auto at = [&](Vec2 p, engine::TouchPhase phase) {
      if (by == By::Finger) {
        // The id is arbitrary but must be the same from Began to Ended, because it is what ties
        // the events together as one finger.
        in.TouchEvent(7, p, phase);
      } else if (phase == engine::TouchPhase::Began) {
        in.PointerPressed(p);
      } else if (phase == engine::TouchPhase::Ended) {
        in.PointerReleased(p);
      } else {
        in.SetPointer(p);
      }
    };
    // The same order holds for the press, the moves and the release: open the input frame, put in
    // one event, step the world. Two events in one frame would hide the path between them from
    // whatever follows the drag.
    in.BeginFrame();
    at(from, engine::TouchPhase::Began);
    world_->Step(kFrame);
    for (int i = 1; i <= steps; ++i) {
      in.BeginFrame();
      at(from + (to - from) * (float(i) / float(steps)), engine::TouchPhase::Moved);
      world_->Step(kFrame);
    }
    in.BeginFrame();
    at(to, engine::TouchPhase::Ended);
    world_->Step(kFrame);
  }
  static std::string Named(By by) { return by == By::Finger ? "by a finger" : "by the pointer"; }
  // Counts plays of the button sound so far, or 0 when the scene has no SFXPlayer. Tests compare
  // two readings rather than rely on the total.
  int ButtonSounds() {
    auto* sfx = world_->FindObjectOfType<screen_base::SFXPlayer>();
    return sfx ? Shots(sfx->buttonSFX) : 0;
  }
};

// ---- coin ships ----

// A card sells what its catalogue entry says: the labels only show it, so a label that reads
// otherwise changes neither the price paid nor what is bought.
TEST_F(ShopScene, ACardBuysItsCatalogueEntryWhateverItsLabelsRead) {
  struct Case {
    const char* card;
    const char* flag;
    int price;
  };
  for (const Case& c :
       {Case{"Third Eye BB", "ThirdEyeBB", 500}, Case{"Spicy Blue", "SpicyBlue", 300}}) {
    SCOPED_TRACE(c.card);
    // The 7 coins over the price show which price was charged. With 507 coins the catalogue's 500
    // leaves 7, while the label's "1" would leave 506.
    SyncedVariables::CoinWallet = c.price + 7;
    Open();
    GameObject& card = Card(c.card);
    card.GetChild(shop::kCardName)->GetComponent<engine::Text>()->text = "Bombu PP";
    card.GetChild(shop::kCardPrice)->GetComponent<engine::Text>()->text = "1";
    Press(c.card);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 7);
    EXPECT_EQ(SyncedVariables::GetFlag(c.flag), 1);
    EXPECT_EQ(SyncedVariables::GetFlag("BombuPP"), 0);
  }
}

TEST_F(ShopScene, ACoinShipIsBoughtAtExactlyItsPriceAndNotForACoinLess) {
  for (const int balance : {500, 499}) {
    SCOPED_TRACE(balance);
    SyncedVariables::CoinWallet = balance;
    // The stores keep their values from one round to the next. The round with 500 coins leaves the
    // ship owned and equipped, so both are put back before 499 is tried; otherwise the second
    // press would merely unequip it.
    SyncedVariables::SetFlag("ThirdEyeBB", 0);
    Settings().SetString(keys::SelectedSpaceship, "Default");
    Open();
    ASSERT_EQ(shop::CardName(&Card("Third Eye BB")), "Third Eye BB");
    EXPECT_TRUE(Drawn("500")) << "the price, in decimal";
    const long saves = Saves();
    // A tap at the button's place on the screen, unlike Press, which calls the click directly. It
    // therefore also checks that the button can be reached on the page as it opens.
    TapAt(*Card("Third Eye BB").GetChild(shop::kCardBuyButton));
    const bool bought = balance == 500;
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), bought ? 0 : 499);
    EXPECT_EQ(SyncedVariables::GetFlag("ThirdEyeBB"), bought ? 1 : 0);
    EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), bought ? "Third Eye BB" : "Default");
    EXPECT_EQ(State("Third Eye BB"), bought ? "Equipped" : "");
    EXPECT_EQ(PartShown("Third Eye BB", shop::kCardPrice), !bought);
    EXPECT_EQ(PartShown("Third Eye BB", shop::kCardCoin), !bought);
    EXPECT_EQ(SameColour(Tint("Third Eye BB"), shop::kEquippedTint), bought);
    // 65 frames at 60 a second are about 1.08 s, just past the save that follows a purchase by one
    // second. Counting earlier would miss that last save.
    Frames(65);
    EXPECT_EQ(Saves() - saves, bought ? 3 : 0) << "the flag's save, then now and 1 s later";
  }
}

// The amount named is the price less the balance: 500 - 147 = 353 for the ship, 100 - 47 = 53 for
// the first upgrade step. The last case has exactly the price, so it pays and must leave no
// notice.
TEST_F(ShopScene, APressWithTooFewCoinsSaysWhatIsMissingAndWhereCoinsComeFrom) {
  struct Case {
    const char* what;
    std::int64_t balance;
    const char* missing;  // "" when the press pays
  };
  const Case cases[] = {
      {"Third Eye BB", 147, "Not enough coins: 353 more"},
      {"Third Eye BB", 499, "Not enough coins: 1 more"},
      {"Spicy Blue", 0, "Not enough coins: 300 more"},
      {"RocketPowerupUpgrade", 47, "Not enough coins: 53 more"},
      {"RocketPowerupUpgrade", 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(c.balance));
    SyncedVariables::CoinWallet = c.balance;
    // At 5.0 seconds the upgrade stands on its first step, which costs 100. The expected amounts
    // for the rocket row depend on that price.
    SyncedVariables::rocketPowerupTime = 5.0f;
    Open();
    EXPECT_EQ(world_->Notice(), "");
    GameObject* row = world_->Find(c.what);
    ASSERT_NE(row, nullptr);
    // Upgrade rows are told from cards by their "UpgradeButton" child. Anything without one is
    // pressed as a card, through the button at the card's own position.
    if (GameObject* upgrade = row->Find("UpgradeButton")) {
      upgrade->GetComponent<engine::Button>()->Click();
      Frames(1);
    } else {
      Press(c.what);
    }
    const std::string notice = world_->Notice();
    if (*c.missing == 0) {
      EXPECT_EQ(notice, "");
      continue;
    }
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.balance) << "nothing is paid";
    // Compares the first line alone, where the missing amount stands. The text after the line
    // break is checked just for the words that name the sources of coins, so its wording can
    // change freely.
    EXPECT_EQ(notice.substr(0, notice.find('\n')), c.missing);
    EXPECT_NE(notice.find("runs"), std::string::npos) << notice;
    EXPECT_NE(notice.find("quests"), std::string::npos) << notice;
    EXPECT_TRUE(Drawn(notice)) << "on screen";
    // 300 frames are 5 s, longer than the notice may stay on the screen.
    Frames(300);
    EXPECT_FALSE(Drawn(notice)) << "and gone after a few seconds";
  }
}

TEST_F(ShopScene, PressingTheEquippedShipUnequipsItToTheStandardShip) {
  // Ownership is stored under the name without spaces, "EtanonBO", and the selection under the
  // name as shown, "Etanon BO". Setting the wrong form would leave the ship unowned or unselected
  // here.
  SyncedVariables::SetFlag("EtanonBO", 1);
  Settings().SetString(keys::SelectedSpaceship, "Etanon BO");
  Open();
  EXPECT_EQ(State("Etanon BO"), "Equipped");
  Press("Etanon BO");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Default");
  EXPECT_EQ(State("Etanon BO"), "Equip");
  EXPECT_TRUE(SameColour(Tint("Etanon BO"), shop::kOwnedTint));
  Press("Etanon BO");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Etanon BO") << "and on again";
}

TEST_F(ShopScene, EquippingOneShipTurnsEveryOtherOwnedCardBackToEquip) {
  SyncedVariables::SetFlag("CometerBP", 1);
  Settings().SetString(keys::SelectedSpaceship, "Cometer BP");
  Open();
  // Equipping stores a single name, so the previous ship loses its place without a write of its
  // own. Its card still has to be redrawn, which is what the Cometer BP checks below look at.
  Press("Roadster");  // owned from the start
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Roadster");
  EXPECT_EQ(State("Roadster"), "Equipped");
  EXPECT_EQ(State("Cometer BP"), "Equip");
  EXPECT_TRUE(SameColour(Tint("Cometer BP"), shop::kOwnedTint));
  // No flag is set for Villain in this test, yet its card offers "Equip": like Roadster it is
  // owned from the start.
  EXPECT_EQ(State("Villain"), "Equip");
  EXPECT_EQ(State("Cometer BY"), "") << "not owned: no state";
}

TEST_F(ShopScene, BuyingAFamilyMemberOffersTheOthersForAVideo) {
  SyncedVariables::CoinWallet = 750;
  // Sets up the two ways an offer appears. Cometer BY offers its video as soon as the shop opens,
  // because a ship of its family is already owned. The Etanon cards have no owned relative yet and
  // must change while the shop is open, at the purchase below.
  SyncedVariables::SetFlag("CometerBP", 1);  // one of another family
  Open();
  for (const char* other : {"Etanon BO", "Etanon BY", "Etanon PY"})
    EXPECT_FALSE(PartShown(other, shop::kCardWatchAd)) << other;
  EXPECT_TRUE(PartShown("Cometer BY", shop::kCardWatchAd)) << "its family's offers, on opening";
  Press("Etanon BB");
  for (const char* other : {"Etanon BO", "Etanon BY", "Etanon PY"}) {
    SCOPED_TRACE(other);
    // The video button replaces the price, the coin and the buy button together. Had any of them
    // stayed, the card would offer two ways to get the ship at once.
    EXPECT_TRUE(PartShown(other, shop::kCardWatchAd));
    EXPECT_FALSE(PartShown(other, shop::kCardPrice));
    EXPECT_FALSE(PartShown(other, shop::kCardBuyButton));
    EXPECT_FALSE(PartShown(other, shop::kCardCoin));
  }
  EXPECT_FALSE(PartShown("Etanon BB", shop::kCardWatchAd)) << "bought";
  EXPECT_FALSE(PartShown("Third Eye BB", shop::kCardWatchAd)) << "another family";

  // The video watched to its end: the ship is owned, and 0.3 s later its card reads "Equip"
  // with its button back.
  auto video = std::make_shared<ReadyVideo>();
  // Has to be in place before the click, since the press is what adds the card's handlers to the
  // shared video.
  ads::AdMob::rewardedVideo = video;
  Card("Etanon BO").GetChild(shop::kCardWatchAd)->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(video->shows, 1);
  // The ship is granted inside this call, before a frame passes, whereas the card changes later.
  // The checks below bracket the 0.3 s delay: after 12 frames (0.2 s) the offer is still up, and
  // after 20 (0.33 s) it is gone.
  video->OnUserEarnedReward.Raise();
  EXPECT_EQ(SyncedVariables::GetFlag("EtanonBO"), 1);
  Frames(12);  // 0.2 s
  EXPECT_TRUE(PartShown("Etanon BO", shop::kCardWatchAd));
  Frames(8);
  EXPECT_FALSE(PartShown("Etanon BO", shop::kCardWatchAd));
  EXPECT_TRUE(PartShown("Etanon BO", shop::kCardBuyButton));
  EXPECT_EQ(State("Etanon BO"), "Equip");
  EXPECT_TRUE(SameColour(Tint("Etanon BO"), shop::kOwnedTint));
  Press("Etanon BO");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Etanon BO");
  // Etanon BB was equipped by its purchase, so equipping Etanon BO has to turn its label back.
  EXPECT_EQ(State("Etanon BB"), "Equip");
}

// Each press adds its handlers to the one shared video: only the card asked for last wins.
TEST_F(ShopScene, OneVideoWinsOneShip) {
  SyncedVariables::SetFlag("FattyBB", 1);
  // By the rule 5g - 5, level 20 opens the groups up to 5 (25 - 5 = 20), so no lock in those
  // groups affects the cards used here.
  SyncedVariables::CareerLevel = 20;
  Open();
  auto video = std::make_shared<ReadyVideo>();
  ads::AdMob::rewardedVideo = video;
  // Checks that the offer is still on the card before clicking it. This matters for the second
  // "Fatty OP" press: a request that was replaced by another must leave its offer standing.
  auto watch = [&](const char* name) {
    ASSERT_TRUE(PartShown(name, shop::kCardWatchAd)) << name;
    Card(name).GetChild(shop::kCardWatchAd)->GetComponent<engine::Button>()->Click();
  };
  // Both cards are asked for before any reward is raised. If the first press's handlers stayed on
  // the video, the single reward below would grant Fatty OP as well as Fatty PB.
  watch("Fatty OP");
  watch("Fatty PB");  // the first video was left; a second one asked for on another card
  video->OnUserEarnedReward.Raise();
  EXPECT_EQ(SyncedVariables::GetFlag("FattyPB"), 1);
  EXPECT_EQ(SyncedVariables::GetFlag("FattyOP"), 0);
  video->OnUserEarnedReward.Raise();  // a later reward with no new press wins nothing more
  EXPECT_EQ(SyncedVariables::GetFlag("FattyOP"), 0);
  watch("Fatty OP");
  video->OnUserEarnedReward.Raise();
  EXPECT_EQ(SyncedVariables::GetFlag("FattyOP"), 1);
  // Fatty YB was never asked for. Three rewards were raised in all, and two ships were won.
  EXPECT_EQ(SyncedVariables::GetFlag("FattyYB"), 0);
}

// Group g opens at career level 5g - 5 (groups 0 to 2 always).
TEST_F(ShopScene, CareerLevelsOpenTheFamiliesInTurn) {
  // The cases stand on both sides of a limit. Group 4 needs 5 * 4 - 5 = 15, so level 14 stops at
  // group 3 and level 15 reaches group 4. Group 11 needs 50, so 49 stops at group 10. Level 0
  // shows the groups that need no level.
  struct Case {
    int careerLevel;
    int lastOpenGroup;
  };
  for (const Case c : {Case{0, 2}, Case{14, 3}, Case{15, 4}, Case{49, 10}, Case{50, 11}}) {
    SCOPED_TRACE(c.careerLevel);
    SyncedVariables::CareerLevel = c.careerLevel;
    Open();
    // The list is read as rows of four, group g holding entries 4g to 4g + 3, so group 4 is
    // entries 16 to 19. Reordering the catalogue's first 48 entries would change which level opens
    // a ship.
    const auto& skins = shop::Skins();
    for (int g = 0; g < 12; ++g)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PartShown(skins[size_t(g * 4 + i)].displayName, shop::kCardLock),
                  g > c.lastOpenGroup)
            << "group " << g;
  }
}

TEST_F(ShopScene, ALockedCardCannotBeBoughtThroughItsLock) {
  // Level 14 is one short of the 15 that group 4 needs, and the wallet holds far more than the
  // card costs, so the lock alone can stop the purchase.
  SyncedVariables::CareerLevel = 14;
  SyncedVariables::CoinWallet = 100000;
  Open();
  // Scrolled by a drag up until the Smileshark row (group 4, locked) is in view.
  GameObject& card = Card("Smileshark BY");
  engine::Vec2 corners[4];
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(world_->Ui().ScreenCorners(card, corners));
    // Corners are measured with y down, while Drag takes y up. A drag from 500 to 1400 therefore
    // moves the cards towards smaller corner values, and the loop ends once the card has come
    // above 1500.
    if (corners[2].y < 1500) break;
    Drag({540, 500}, {540, 1400});
    Frames(2);
  }
  ASSERT_TRUE(world_->Ui().ScreenCorners(card, corners));
  ASSERT_LT(corners[2].y, 1700) << "in view above the footer";
  // Taps the place on the screen instead of calling Click, so the press goes to whatever lies on
  // top there. Press would go round the lock.
  TapAt(*card.GetChild(shop::kCardPrice));
  EXPECT_EQ(SyncedVariables::GetFlag("SmilesharkBY"), 0);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 100000);
  // The counterpart of the locked tap: the same spot on an open card does buy. Without it the test
  // would also pass if taps on the price did nothing anywhere.
  TapAt(*Card("Three Eyed BY").GetChild(shop::kCardPrice));  // group 3, open at 14
  EXPECT_EQ(SyncedVariables::GetFlag("ThreeEyedBY"), 1);
}

// ---- prize and special ships ----

TEST_F(ShopScene, AWonPrizeShipShowsUncoveredAndEquips) {
  SyncedVariables::SetFlag("GoldSkin", 1);
  Open();
  // On a prize card the child at the coin's position is the cover, so "coin shown" here means "not
  // won yet".
  EXPECT_FALSE(PartShown("Gold Skin", shop::kCardCoin)) << "the cover is off";
  EXPECT_TRUE(PartShown("Quelm Skin", shop::kCardCoin)) << "not won: covered";
  EXPECT_TRUE(SameColour(Tint("Gold Skin"), shop::kOwnedTint));
  // The covered card's button is active, as Press requires, but pressing it must leave the
  // selection alone.
  Press("Quelm Skin");
  EXPECT_NE(Settings().GetString(keys::SelectedSpaceship), "Quelm Skin");
  Press("Gold Skin");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Gold Skin");
  EXPECT_EQ(State("Gold Skin"), "Equipped");
}

TEST_F(ShopScene, SantaWaitsForTwentyCandiesAndIsGrantedWhenTheShopOpens) {
  SyncedVariables::ChristmasQuest = 19;
  Open();
  // Its card, on the second page, counts the candies where the price stands.
  EXPECT_TRUE(PartShown("Santa", shop::kCardPrice));
  EXPECT_EQ(Card("Santa").GetChild(shop::kCardPrice)->GetComponent<engine::Text>()->text,
            "19 / 20");
  Press("Santa");
  EXPECT_NE(Settings().GetString(keys::SelectedSpaceship), "Santa");
  EXPECT_EQ(SyncedVariables::GetFlag("Santa"), 0);

  // Reaching 20 while no shop is open sets no flag by itself here; the shop is opened again and
  // the flag is checked before any press, so the grant comes from the opening and not from the
  // click.
  SyncedVariables::ChristmasQuest = 20;
  Open();
  EXPECT_EQ(SyncedVariables::GetFlag("Santa"), 1);
  EXPECT_EQ(State("Santa"), "Equip");
  EXPECT_FALSE(PartShown("Santa", shop::kCardPrice));
  Press("Santa");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Santa");
  EXPECT_EQ(State("Santa"), "Equipped");
  Press("Santa");
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "Default");
}

// ---- shockwave colours ----

TEST_F(ShopScene, LilPinkIsBoughtAndEquippedAndTheRunTakesItsLookAndGlide) {
  // The glide of a run with the standard colour, to compare with.
  Settings().SetString(keys::SelectedShockwave, "DefaultShockwave");
  Open("Game");
  // Read two frames into the run, as the later readings are. The difference between two runs then
  // leaves just the bonus, whatever the base speed is.
  const float standardGlide = Shared().speed;

  SyncedVariables::SetFlag("SpicyBlue", 1);
  Settings().SetString(keys::SelectedShockwave, "Spicy Blue");
  // Exactly the price of Lil Pink: the wallet is expected at 0 after the purchase.
  SyncedVariables::CoinWallet = 900;
  Open();
  EXPECT_EQ(State("Spicy Blue"), "Equipped");
  Press("Lil Pink");
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  EXPECT_EQ(SyncedVariables::GetFlag("LilPink"), 1);
  EXPECT_EQ(Settings().GetString(keys::SelectedShockwave), "Lil Pink");
  EXPECT_EQ(State("Lil Pink"), "Equipped");
  EXPECT_EQ(State("Spicy Blue"), "Equip");

  Open("Game");
  EXPECT_FLOAT_EQ(Shared().speed - standardGlide, run::Spaceship::ShockwaveSpeedBonus("Lil Pink"));
  EXPECT_GT(run::Spaceship::ShockwaveSpeedBonus("Lil Pink"), 0);
  auto* ship = world_->FindObjectOfType<run::Spaceship>();
  ASSERT_NE(ship, nullptr);
  // Creates the burst from the ship's own template, with no need to steer the ship into a
  // teleport. The picture and colour checked below show that the equipped shockwave had already
  // been applied to that template.
  GameObject& burst = world_->Instantiate(*ship->TeleportParticleSystemViolet, {0, 0, 0});
  Frames(1);
  auto* particles = burst.GetComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->picture, "shockwave_lil");
  EXPECT_TRUE(SameColour(particles->startColor, engine::Color::Rgba255(242, 114, 148, 110)));

  // Unequipped: the standard look and no bonus.
  Open();
  // Lil Pink is still equipped, so this press takes it off. The coins are not involved: the wallet
  // is at 0.
  Press("Lil Pink");
  EXPECT_EQ(Settings().GetString(keys::SelectedShockwave), "DefaultShockwave");
  EXPECT_EQ(State("Lil Pink"), "Equip");
  Open("Game");
  EXPECT_FLOAT_EQ(Shared().speed, standardGlide);
  ship = world_->FindObjectOfType<run::Spaceship>();
  GameObject& plain = world_->Instantiate(*ship->TeleportParticleSystemViolet, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(plain.GetComponent<engine::ParticleSystem>()->picture, "teleport");
}

// ---- upgrades ----

TEST_F(ShopScene, TheUpgradeLadderChargesEachStepAndStopsAtMax) {
  struct Case {
    float before;
    std::int64_t balance;
    float after;
    std::int64_t left;
    const char* level;
    const char* button;
  };
  // The level is (time - 5) / 0.5 + 1, and the price starts at 100 and doubles with each half
  // second. At 7.0 the row is at level 5 and costs 100 * 16 = 1600; the press gives 7.5, level 6,
  // and shows the next price, 3200, as 3.2K. The last step breaks the pattern: at 9.5 it costs
  // 50000, not 51200. At 10.0 a press takes nothing, however full the wallet.
  const Case cases[] = {
      {5.0f, 100, 5.5f, 0, "Level: 2", "  Upgrade\nPrice: 200"},
      {5.0f, 99, 5.0f, 99, "Level: 1", "  Upgrade\nPrice: 100"},
      {7.0f, 1600, 7.5f, 0, "Level: 6", "  Upgrade\nPrice: 3.2K"},
      {9.0f, 25600, 9.5f, 0, "Level: 10", "  Upgrade\nPrice: 50K"},
      {9.5f, 50000, 10.0f, 0, "Level: Max", "Fully Upgraded"},
      {10.0f, 50000, 10.0f, 50000, "Level: Max", "Fully Upgraded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " with " + std::to_string(c.balance));
    SyncedVariables::shieldPowerupTime = c.before;
    // The other three times all differ from one another, so a press that wrote to the wrong row
    // would show up. They are set in each round because the stores carry over.
    SyncedVariables::rocketPowerupTime = 5.0f;
    SyncedVariables::shockwavePowerupTime = 6.0f;
    SyncedVariables::shockwaveRocketPowerupTime = 6.5f;
    SyncedVariables::CoinWallet = c.balance;
    Open();
    GameObject* row = world_->Find("ShieldPowerupUpgrade");
    ASSERT_NE(row, nullptr);
    row->Find("UpgradeButton")->GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_FLOAT_EQ(SyncedVariables::shieldPowerupTime, c.after);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.left);
    EXPECT_EQ(row->Find("Level")->GetComponent<engine::Text>()->text, c.level);
    EXPECT_EQ(row->Find("UpgradeButton/Text")->GetComponent<engine::Text>()->text, c.button);
    // The other rows are untouched.
    EXPECT_FLOAT_EQ(SyncedVariables::rocketPowerupTime, 5.0f);
    EXPECT_FLOAT_EQ(SyncedVariables::shockwavePowerupTime, 6.0f);
    EXPECT_FLOAT_EQ(SyncedVariables::shockwaveRocketPowerupTime, 6.5f);
    // 6.0 seconds is (6 - 5) / 0.5 + 1 = level 3, which shows that each row takes its level from
    // its own time.
    EXPECT_EQ(
        world_->Find("ShockwavePowerupUpgrade")->Find("Level")->GetComponent<engine::Text>()->text,
        "Level: 3");
  }
}

TEST_F(ShopScene, AnUpgradedPowerUpLastsLongerInTheNextRun) {
  SyncedVariables::CoinWallet = 100;
  Open();
  world_->Find("RocketPowerupUpgrade")
      ->Find("UpgradeButton")
      ->GetComponent<engine::Button>()
      ->Click();
  Open("Game");
  auto* ship = world_->FindObjectOfType<run::Spaceship>();
  ASSERT_NE(ship, nullptr);
  // The upgrade took 100 coins and raised the stored time from 5.0 to 5.5, and the ship of a newly
  // loaded run picks that up. The shield, not upgraded, is there for comparison.
  EXPECT_FLOAT_EQ(ship->rocketPowerupTime, 5.5f);
  EXPECT_FLOAT_EQ(ship->shieldPowerupTime, 5.0f);
}

// ---- the pages ----

// A drag over 15 % of the screen's width springs back and one over 20 % turns the page, at any
// screen size, by the pointer as by a finger; the strip settles one screen width further on.
TEST_F(ShopScene, ADragTurnsThePageOnlyPastTheThreshold) {
  for (const By by : {By::Pointer, By::Finger})
    for (const auto& screen : {engine::ScreenInfo{1080, 1920}, engine::ScreenInfo{540, 960},
                               engine::ScreenInfo{1080, 2340}}) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                   Named(by));
      world_->Screen() = screen;
      Open();
      // Distances are fractions of the screen's width, because the threshold is too. On the 540
      // wide screen the first drag is 81 pixels and the second about 119, while on a 1080 wide one
      // they are 162 and 238. A fixed pixel distance would fall on different sides of the
      // threshold.
      const float w = float(screen.width), y = float(screen.height) / 2;
      GameObject& strip = Swiper().gameObject();
      Drag({w * 0.8f, y}, {w * 0.65f, y}, 8, by);
      Frames(40);
      EXPECT_EQ(Swiper().currentPage, 1);
      EXPECT_NEAR(strip.transform.localPosition.x, 0, 0.5f);
      Drag({w * 0.8f, y}, {w * 0.58f, y}, 8, by);
      // 40 frames, two thirds of a second, let the strip come to rest; its position is compared to
      // within half a unit and would be wrong in the middle of the slide.
      Frames(40);
      EXPECT_EQ(Swiper().currentPage, 2);
      EXPECT_NEAR(strip.transform.localPosition.x, -1080, 0.5f) << "one canvas width";
      EXPECT_TRUE(Shown("LeftArrow"));
      // Back again: a drag the other way.
      Drag({w * 0.2f, y}, {w * 0.5f, y}, 8, by);
      Frames(40);
      EXPECT_EQ(Swiper().currentPage, 1);
      EXPECT_NEAR(strip.transform.localPosition.x, 0, 0.5f);
      EXPECT_FALSE(Shown("LeftArrow"));
    }
}

// A drag more up and down than sideways scrolls the page in view, by the pointer as by a finger,
// within the page's bounds.
TEST_F(ShopScene, AnUpAndDownDragScrollsThePageInView) {
  for (const By by : {By::Pointer, By::Finger}) {
    SCOPED_TRACE(Named(by));
    Open();
    auto top = [&](const std::string& card) {
      engine::Vec2 c[4];
      EXPECT_TRUE(world_->Ui().ScreenCorners(Card(card), c));
      return c[2].y;  // pixels, y down
    };
    const float before = top("Cometer BP");
    // The pointer's y rises by 600 and the corner's y, which counts downwards, falls by 600: one
    // pixel of drag scrolls one pixel.
    Drag({540, 500}, {540, 1100}, 8, by);  // y up: the finger goes up the screen
    Frames(2);
    EXPECT_NEAR(top("Cometer BP"), before - 600, 1) << "the cards follow the finger up";
    EXPECT_EQ(Swiper().currentPage, 1) << "and no page turns";
    // Six drags of 1200 pixels ask for more than the page can scroll, so the bound stops it. The
    // eight drags back ask for more than the way up in the same manner, which tests the bound at
    // the top.
    for (int i = 0; i < 6; ++i) Drag({540, 200}, {540, 1400}, 8, by);
    Frames(2);
    EXPECT_GT(top("Bombu BB"), 0) << "the last row stays in view";
    EXPECT_LT(top("Bombu BB"), 1920 - 210);
    for (int i = 0; i < 8; ++i) Drag({540, 1400}, {540, 200}, 8, by);
    Frames(2);
    EXPECT_NEAR(top("Cometer BP"), before, 0.5f) << "back to the top, and no further";
  }
}

TEST_F(ShopScene, NoTurnPastEitherEnd) {
  Open();
  GameObject& strip = Swiper().gameObject();
  // 500 of 1080 pixels is 46 % of the width, well past the turning threshold, so nothing but the
  // end of the strip can hold the page.
  Drag({200, 960}, {700, 960});  // back from page 1
  Frames(40);
  EXPECT_EQ(Swiper().currentPage, 1);
  EXPECT_NEAR(strip.transform.localPosition.x, 0, 0.5f);
  for (int i = 0; i < 3; ++i) {
    Drag({900, 960}, {400, 960});
    Frames(40);
  }
  EXPECT_EQ(Swiper().currentPage, 4);
  EXPECT_FALSE(Shown("RightArrow"));
  Drag({900, 960}, {400, 960});  // on past the last
  Frames(40);
  EXPECT_EQ(Swiper().currentPage, 4);
  // Page p rests at -(p - 1) * 1080, so the fourth page is at -3240. A turn past the end would
  // leave -4320.
  EXPECT_NEAR(strip.transform.localPosition.x, -3 * 1080, 0.5f);
}

TEST_F(ShopScene, TheArrowsTurnThePagesAndStopAtTheEnds) {
  Open();
  EXPECT_FALSE(Shown("LeftArrow")) << "page 1";
  int sounds = ButtonSounds();
  // Called directly, because the arrow is hidden on the first page and cannot be tapped. The
  // expected count goes up with each ++sounds, so a missing or doubled sound fails at the turn
  // where it happens.
  Swiper().PreviousPage();  // the left arrow's operation on page 1: the sound only
  EXPECT_EQ(ButtonSounds(), ++sounds);
  EXPECT_EQ(Swiper().currentPage, 1);
  for (int page = 2; page <= 4; ++page) {
    Tap("RightArrow");
    Frames(30);
    EXPECT_EQ(Swiper().currentPage, page);
    EXPECT_EQ(ButtonSounds(), ++sounds);
  }
  EXPECT_FALSE(Shown("RightArrow"));
  EXPECT_TRUE(Shown("LeftArrow"));
  Swiper().NextPage();  // the right arrow's operation on page 4: the sound only
  Frames(30);
  EXPECT_EQ(Swiper().currentPage, 4);
  EXPECT_EQ(ButtonSounds(), ++sounds);
  EXPECT_NEAR(Swiper().gameObject().transform.localPosition.x, -3 * 1080, 0.5f);
  EXPECT_TRUE(Drawn("4 / 4"));
  EXPECT_TRUE(Drawn("Upgrades"));
  Tap("LeftArrow");
  Frames(30);
  EXPECT_EQ(Swiper().currentPage, 3);
  EXPECT_TRUE(Shown("RightArrow"));
}

// The cards, section titles and upgrade rows promise that they draw within their rectangles:
// on each page, at rest and all through a turn, scrolled, on a short and a tall screen, what
// the screen shows is the same as when every element is drawn, and the rest is left out.
TEST_F(ShopScene, WhatTheCardsLeaveOutIsAllOffTheScreen) {
  Open();
  // These pointers are kept for the whole test, which is possible because the shop is opened once
  // and never loaded again. Calling Open inside the loops would leave them pointing into the old
  // scene.
  std::vector<engine::RectTransform*> promised;
  for (engine::RectTransform* rt : world_->FindObjectsOfType<engine::RectTransform>())
    if (rt->drawsWithin) promised.push_back(rt);
  ASSERT_GT(promised.size(), 100u);  // every card of the four pages, and more
  // Each label and each quad of a picture that reaches onto the screen, in drawing order (how
  // the quads fall into commands may differ: neighbours left out no longer separate them).
  const auto onScreen = [&](long* all) {
    const engine::DrawList& list = world_->BuildDrawList();
    const float w = float(world_->Screen().width), h = float(world_->Screen().height);
    std::vector<std::string> out;
    *all = static_cast<long>(list.vertices.size());
    const auto add = [&](std::string what, float x0, float y0, float x1, float y1) {
      // Keeps a box if it overlaps the screen. One that merely touches an edge, such as x1 == 0,
      // covers no pixel and counts as off the screen, so it may be missing from one list and
      // present in the other without a difference.
      if (x1 > 0 && y1 > 0 && x0 < w && y0 < h) out.push_back(std::move(what));
    };
    for (const engine::DrawCommand& c : list.commands) {
      if (c.kind == engine::DrawCommand::Kind::Text) {
        add(c.text + " " + std::to_string(c.boxX) + "," + std::to_string(c.boxY), c.boxX, c.boxY,
            c.boxX + c.boxW, c.boxY + c.boxH);
        continue;
      }
      // Vertices are taken three at a time, one triangle per entry, with the picture's name and
      // all three positions in the text. A shifted or re-ordered triangle therefore shows up as a
      // difference as well as a missing one.
      for (int q = c.firstVertex; q < c.firstVertex + c.vertexCount; q += 3) {
        std::string what = c.picture;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = q; i < q + 3; ++i) {
          const engine::Vertex& v = list.vertices[size_t(i)];
          x0 = std::min(x0, v.position.x);
          x1 = std::max(x1, v.position.x);
          y0 = std::min(y0, v.position.y);
          y1 = std::max(y1, v.position.y);
          what += " " + std::to_string(v.position.x) + "," + std::to_string(v.position.y);
        }
        add(what, x0, y0, x1, y1);
      }
    }
    return out;
  };
  const auto compare = [&](const std::string& where) {
    SCOPED_TRACE(where);
    long culled = 0, whole = 0;
    Frames(1);
    // Both lists are built with no step between them, so nothing moves and any difference comes
    // from the drawsWithin flags. The flags must be set again afterwards, or the next comparison
    // would set a whole drawing against another.
    const auto shown = onScreen(&culled);
    for (engine::RectTransform* rt : promised) rt->drawsWithin = false;
    const auto everything = onScreen(&whole);  // the same frame, drawn whole
    for (engine::RectTransform* rt : promised) rt->drawsWithin = true;
    // Stops at the first pair that differs. Both iterators are at their ends only if the lists
    // have the same length and the same entries, so an extra item at the end of either one is
    // caught too.
    const auto differ =
        std::mismatch(shown.begin(), shown.end(), everything.begin(), everything.end());
    EXPECT_TRUE(differ.first == shown.end() && differ.second == everything.end())
        << (differ.first == shown.end() ? "" : *differ.first) << "\n\ndrawn whole:\n"
        << (differ.second == everything.end() ? "" : *differ.second);
    // Guards the other side of the promise: if nothing were left out, the two lists would match
    // trivially and the test would prove nothing.
    EXPECT_LT(culled * 2, whole);  // most of the strip is off the screen: its vertices
  };
  for (engine::ScreenInfo screen :
       {engine::ScreenInfo{1080, 1920}, engine::ScreenInfo{540, 1200}}) {
    world_->Screen() = screen;
    for (int page = 1; page <= 4; ++page) {
      const std::string at = std::to_string(screen.width) + " wide, page " + std::to_string(page);
      compare(at);
      // Scrolled by the same amount down and back up, so the turn that follows starts from the top
      // of the page. Pages count from 1 and the scrollers from 0.
      Swiper().pageScrollers[size_t(page) - 1]->Scroll(700);
      compare(at + ", scrolled");
      Swiper().pageScrollers[size_t(page) - 1]->Scroll(-700);
      Swiper().NextPage();
      // Each round takes two frames, one inside compare and one after it, which is why the counter
      // goes up by 2. On page 4 NextPage turns nothing, so these rounds compare the page at rest.
      for (int frame = 1; frame <= 24; frame += 2) {  // each card's edges sweep over the screen's
        compare(at + ", turning, frame " + std::to_string(frame));
        Frames(1);
      }
      Frames(10);
    }
    while (Swiper().currentPage > 1) Swiper().PreviousPage();
    // The strip has to settle on the first page before the next screen size is set, because the
    // page loop counts on starting there.
    Frames(30);
  }
}

TEST_F(ShopScene, TheMouseWheelScrollsThePageInViewWithinItsBounds) {
  Open();
  auto wheel = [&](float notches, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world_->Input().BeginFrame();
      world_->Input().MouseWheel(notches);
      world_->Step(kFrame);
    }
  };
  auto top = [&](const std::string& card) {
    engine::Vec2 c[4];
    EXPECT_TRUE(world_->Ui().ScreenCorners(Card(card), c));
    return c[2].y;  // pixels, y down
  };
  const float before = top("Cometer BP");
  wheel(-1);  // towards the player: further down the page
  const float down = top("Cometer BP");
  EXPECT_LT(down, before - 100) << "the cards move up";
  // Two notches back against one forward: the second would go beyond the top, so ending at the
  // starting height shows the bound.
  wheel(2);
  EXPECT_NEAR(top("Cometer BP"), before, 0.5f) << "back to the top, and no further";
  wheel(-1, 200);
  EXPECT_GT(top("Bombu BB"), 0) << "the last row stays in view";
  EXPECT_LT(top("Bombu BB"), 1920 - 210);

  Swiper().NextPage();
  Frames(30);
  // Measured after the turn has settled, on a card of the second page. The first page's scrolling
  // must not have carried over to it or be what moves now.
  const float prize = top("Roadster");
  wheel(-1);
  EXPECT_LT(top("Roadster"), prize - 100) << "the page in view scrolls";
  EXPECT_EQ(Swiper().currentPage, 2) << "and the wheel turns no page";
}

TEST_F(ShopScene, ADragThatEndsOnTheCardItBeganOnBuysNothing) {
  for (const By by : {By::Pointer, By::Finger}) {
    SCOPED_TRACE(Named(by));
    SyncedVariables::CoinWallet = 500;
    Open();
    engine::Vec2 c[4];
    ASSERT_TRUE(world_->Ui().ScreenCorners(Card("Third Eye BO"), c));
    // The middle between two opposite corners, with y turned round, since corners count down from
    // the top and Drag counts up from the bottom. Corners at 600 and 1000 give 1920 - 800 = 1120.
    const Vec2 centre{(c[0].x + c[2].x) / 2, 1920 - (c[0].y + c[2].y) / 2};
    // 60 pixels are under 6 % of the width, too little to turn the page, yet a real movement. Both
    // the way out and the way back end in a release, and neither may count as a click on the card.
    Drag(centre, centre + Vec2{60, 0}, 4, by);
    Drag(centre + Vec2{60, 0}, centre, 4, by);
    Frames(40);
    EXPECT_EQ(SyncedVariables::GetFlag("ThirdEyeBO"), 0);
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 500);
  }
}

// ---- in and out ----

TEST_F(ShopScene, TheBackKeyLeavesEveryPageForTheMenuAtOnceAndSilently) {
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    Open();
    for (int p = 1; p < page; ++p) Swiper().NextPage();
    Frames(30);
    ASSERT_EQ(Swiper().currentPage, page);
    // Read again right after the key and before the next frame, while the shop and its sound
    // player are still there.
    const int sounds = ButtonSounds();
    BackKey();
    EXPECT_EQ(ButtonSounds(), sounds);
    Frames(1);
    EXPECT_EQ(Active(), "StartMenu");
  }
}

TEST_F(ShopScene, TheBackButtonAndTheShopButtonsGoThroughTheTransition) {
  Open("StartMenu");
  Tap("ShopButton");
  EXPECT_EQ(Active(), "StartMenu") << "the transition plays first";
  // 70 frames are about 1.17 s, long enough for the transition to play and the scene to change.
  // The back key, by contrast, is given a single frame in the test above.
  Frames(70);
  EXPECT_EQ(Active(), "Shop");
  const int sounds = ButtonSounds();
  Tap("BackButton");
  EXPECT_EQ(ButtonSounds(), sounds + 1);
  EXPECT_EQ(Active(), "Shop");
  Frames(70);
  EXPECT_EQ(Active(), "StartMenu");

  Open("GameOver");
  Tap("ShopButton");
  Frames(70);
  EXPECT_EQ(Active(), "Shop");
  EXPECT_EQ(Swiper().currentPage, 1) << "every opening starts on the first page";
}

TEST_F(ShopScene, ABoughtShipFliesTheNextRunAndStandsOnTheMenu) {
  SyncedVariables::CoinWallet = 1000;
  Open();
  Press("Cometer OY");
  // The purchase itself equips the ship, so no second press is made; a second one would take it
  // off again.
  ASSERT_EQ(Settings().GetString(keys::SelectedSpaceship), "Cometer OY");
  Open("Game");
  auto* ship = world_->FindObjectOfType<run::Spaceship>();
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->gameObject().GetComponent<engine::SpriteRenderer>()->picture, "Cometer OY");
  Open("StartMenu");
  EXPECT_EQ(world_->Find("Ship")->GetComponent<engine::SpriteRenderer>()->picture, "Cometer OY");
}

// ---- the pilot's shopping ----

TEST_F(ShopScene, ThePilotBuysTheCheapestThingItCanAfford) {
  SyncedVariables::CoinWallet = 99;
  Open();
  EXPECT_EQ(scenes::BuyCheapest(*world_), "") << "nothing costs 99 or less";
  // The balance is changed with the shop already open, so the amount is read when something is
  // bought. 250 pays for two steps of 100 and leaves 50. After the first, the rocket's next step
  // costs 200, which makes the shield's 100 the cheapest.
  SyncedVariables::CoinWallet = 250;
  EXPECT_EQ(scenes::BuyCheapest(*world_), "RocketPowerupUpgrade") << "100, the first of four";
  EXPECT_EQ(scenes::BuyCheapest(*world_), "ShieldPowerupUpgrade") << "then the next 100";
  EXPECT_EQ(scenes::BuyCheapest(*world_), "") << "50 left";
  // With all four times at 10.0 the upgrades are finished and drop out of the choice. The shop is
  // opened again so the rows show that, and 650 then pays for two colours at 300 each, with 50
  // left.
  for (auto* f :
       {&SyncedVariables::rocketPowerupTime, &SyncedVariables::shieldPowerupTime,
        &SyncedVariables::shockwavePowerupTime, &SyncedVariables::shockwaveRocketPowerupTime})
    *f = 10.0f;
  SyncedVariables::CoinWallet = 650;
  Open();
  EXPECT_EQ(scenes::BuyCheapest(*world_), "Spicy Blue");
  EXPECT_EQ(scenes::BuyCheapest(*world_), "Spicy Orange");
  EXPECT_EQ(scenes::BuyCheapest(*world_), "") << "50 left";
  EXPECT_EQ(Settings().GetString(keys::SelectedShockwave), "Spicy Orange");
}

TEST_F(ShopScene, BetweenRunsThePilotShopsOnceAndPlaysOn) {
  scenes::StartAutopilot(*world_);
  SyncedVariables::CoinWallet = 100;
  SyncedVariables::CareerLevel = 5;  // ranked is open, so the pilot plays it, not the career
  Open("GameOver");
  // The waits divide the pilot's round: within 100 frames it has left the result screen for the
  // shop, and within 40 more it has bought one thing and started a run. The 100 coins pay for
  // exactly one upgrade step.
  Frames(100);
  EXPECT_EQ(Active(), "Shop");
  Frames(40);
  EXPECT_EQ(Active(), "Game");
  EXPECT_FLOAT_EQ(SyncedVariables::rocketPowerupTime, 5.5f);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
}

// The previews put on the picture named as the equipped skin, and keep theirs for any other name.
TEST_F(ShopScene, ShipPreviewsWearTheEquippedSkin) {
  Settings().SetString(keys::SelectedSpaceship, "Gold Skin");
  shop::SetSpaceShip("Gold Skin");  // only an owned one is flown
  GameObject* topPtr = nullptr;
  GameObject* belowPtr = nullptr;
  // The function runs when Open loads the scene, not here, so both pointers are null until then.
  // It captures them by reference and they must stay in scope until the load.
  world_->RegisterScene("Previews", [&](engine::Scene& scene) {
    topPtr = &scene.Create("Top");
    topPtr->AddComponent<engine::SpriteRenderer>().picture = "Default";
    topPtr->AddComponent<shop::SpaceShipSpriteScript>().SpaceShips = {"Default", "Gold Skin",
                                                                      "Santa"};
    belowPtr = &scene.Create("Below");
    belowPtr->AddComponent<engine::SpriteRenderer>().picture = "Default underside";
    belowPtr->AddComponent<shop::BottomSpaceShipScript>().SpaceShipBottoms = {
        "Default underside", "Gold Skin underside"};
  });
  Open("Previews");
  GameObject& top = *topPtr;
  GameObject& below = *belowPtr;
  EXPECT_EQ(top.GetComponent<engine::SpriteRenderer>()->picture, "Gold Skin");
  EXPECT_EQ(below.GetComponent<engine::SpriteRenderer>()->picture, "Gold Skin underside");
  // A name that neither list holds leaves the picture as it last was, which is Gold Skin and not
  // the picture each object was created with. The two update calls are made by hand because the
  // scene is not loaded again.
  shop::SetSpaceShip("Quelm Skin");  // owned, and not in the lists
  Settings().SetString(keys::SelectedSpaceship, "Quelm Skin");
  top.GetComponent<shop::SpaceShipSpriteScript>()->UpdateSpaceShipImage();
  below.GetComponent<shop::BottomSpaceShipScript>()->UpdateBottoms();
  EXPECT_EQ(top.GetComponent<engine::SpriteRenderer>()->picture, "Gold Skin");
  EXPECT_EQ(below.GetComponent<engine::SpriteRenderer>()->picture, "Gold Skin underside");
}

}  // namespace
