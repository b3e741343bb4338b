/*
 * Checks the settings panel and the opening of the start menu against stored values, the audio
 * state, recorded sound shots and a count of saves. The sound switch is a device setting in
 * settings_, while the control scheme, coins and hidden reward are synced variables, saved at once
 * and again about a second later. Values are stored before the panel or menu is created, because
 * that is when they are applied. OpenStores reads the stores again, as after a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"
#include "services/build_settings.h"
#include "services/game_services.h"
#include "shell/sound_controller.h"
#include "shell/start_menu_settings.h"
#include "support/game_fixture.h"
#include "tutorial/info_button.h"

namespace shell {
namespace {

using player_data::SyncedVariables;
namespace keys = player_data::keys;

// ---- the settings panel ----

class SoundControllerTest : public testsupport::GameTest {
 protected:
  // A panel built as a scene builds it: the references set before the component is created.
  SoundController& Panel() {
    auto& sfxObject = Object("SFXPlayer");
    sfxObject.AddComponent<screen_base::SFXPlayer>().buttonSFX = "button";
    panel_ = &Object("SettingsPanel");
    icon_ = &Object("SoundIcon").AddComponent<engine::Image>();
    button_ = &Object("SoundButton").AddComponent<engine::Image>();
    swipe_ = &Object("SwipeCheck").AddComponent<engine::Image>();
    hold_ = &Object("HoldCheck").AddComponent<engine::Image>();
    // This marker is none of the sprites, so a test can tell an untouched image from one that was
    // set.
    icon_->picture = button_->picture = "unset";
    auto& host = world_->CreateObject("SoundController");
    host.SetActive(false);
    auto& c = host.AddComponent<SoundController>();
    c.SoundIcon = icon_;
    c.SoundButtonImage = button_;
    // The order matters: icon and button for sound on, then icon and button for sound off. Sound 1
    // therefore shows entries 2 and 3, counting from 0.
    c.SoundSprites = {"iconOn", "buttonOn", "iconOff", "buttonOff"};
    c.SettingsPanel = panel_;
    c.swipeCheck = swipe_;
    c.holdCheck = hold_;
    c.SFXPlayer = &sfxObject;
    host.SetActive(true);  // created now
    Frames(1);
    return c;
  }
  int Shots() const { return static_cast<int>(audio_.shots.size()); }
  bool SwipeChecked() const { return swipe_->gameObject().activeSelf(); }
  bool HoldChecked() const { return hold_->gameObject().activeSelf(); }

  engine::GameObject* panel_ = nullptr;
  engine::Image *icon_ = nullptr, *button_ = nullptr, *swipe_ = nullptr, *hold_ = nullptr;
};

TEST_F(SoundControllerTest, WhenCreatedShowsTheStoredSoundAndScheme) {
  struct Case {
    int sound, scheme;
    bool pausedBefore;
    const char *icon, *button;
    bool paused, swipe, hold;
  };
  // Sound drives the pictures and audio, the scheme drives the checks. In the row {5, 0, true} the
  // pictures stay "unset" and the audio stays paused, while scheme 0 still shows the swipe check.
  const Case cases[] = {
      {0, 0, true, "iconOn", "buttonOn", false, true, false},
      {1, 0, false, "iconOff", "buttonOff", true, true, false},
      {0, 1, true, "iconOn", "buttonOn", false, false, true},
      {1, 2, false, "iconOff", "buttonOff", true, false, true},  // any scheme but 0 reads as hold
      {5, 0, true, "unset", "unset", true, true, false},         // an unknown value leaves audio be
      {5, 0, false, "unset", "unset", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "sound " << c.sound << " scheme " << c.scheme << " paused " << c.pausedBefore);
    TearDown();
    SetUp();
    audio_.shots.clear();
    settings_->SetInt(keys::SoundSettings, c.sound);
    SyncedVariables::MovementPreference = c.scheme;
    world_->Audio().SetPaused(c.pausedBefore);
    // Panel comes last, since the component applies all three values when it is created.
    Panel();
    EXPECT_EQ(icon_->picture, c.icon);
    EXPECT_EQ(button_->picture, c.button);
    EXPECT_EQ(audio_.paused, c.paused);
    EXPECT_EQ(SwipeChecked(), c.swipe);
    EXPECT_EQ(HoldChecked(), c.hold);
    EXPECT_EQ(Shots(), 0);
  }
}

TEST_F(SoundControllerTest, SoundSwitchPausesSilentlyAndResumesWithTheButtonSound) {
  SoundController& c = Panel();
  const long saves = Saves();
  c.SoundVolume();
  EXPECT_EQ(settings_->GetInt(keys::SoundSettings), 1);
  EXPECT_TRUE(audio_.paused);
  EXPECT_EQ(icon_->picture, "iconOff");
  EXPECT_EQ(button_->picture, "buttonOff");
  EXPECT_EQ(Shots(), 0) << "no button sound when switching off";

  c.SoundVolume();
  EXPECT_EQ(settings_->GetInt(keys::SoundSettings), 0);
  EXPECT_FALSE(audio_.paused);
  EXPECT_EQ(icon_->picture, "iconOn");
  EXPECT_EQ(button_->picture, "buttonOn");
  ASSERT_EQ(Shots(), 1);
  EXPECT_EQ(audio_.shots[0].clip, "button");
  // 90 frames outlast the delayed second save of the synced variables, so a late save would be
  // caught too.
  Frames(90);
  EXPECT_EQ(Saves(), saves) << "a device setting: the synced variables are not saved";
}

TEST_F(SoundControllerTest, SoundOffHoldsAfterARestart) {
  Panel().SoundVolume();
  world_.reset();  // the program killed: no write at quit
  // The store is read afresh, so the 1 found next must have been written when the switch was
  // pressed.
  OpenStores();
  EXPECT_EQ(settings_->GetInt(keys::SoundSettings), 1);
  // The new world needs the audio port and must be the current one before Panel builds in it.
  // Panel also replaces the member pointers, whose objects went with the old world.
  world_ = std::make_unique<engine::World>(7);
  world_->Audio().SetPort(&audio_);
  platform::Current().world = world_.get();
  // Cleared so that a true value afterwards can come only from the stored setting being applied.
  audio_.paused = false;
  Panel();
  EXPECT_TRUE(audio_.paused);
  EXPECT_EQ(icon_->picture, "iconOff");
}

TEST_F(SoundControllerTest, SoundSwitchIgnoresAnUnknownValue) {
  settings_->SetInt(keys::SoundSettings, 3);
  SoundController& c = Panel();
  // SoundVolume swaps 0 and 1. From 3 it must leave the setting, the audio and the picture alone
  // and play no click.
  c.SoundVolume();
  EXPECT_EQ(settings_->GetInt(keys::SoundSettings), 3);
  EXPECT_FALSE(audio_.paused);
  EXPECT_EQ(icon_->picture, "unset");
  EXPECT_EQ(Shots(), 0);
}

TEST_F(SoundControllerTest, SchemeChoiceSavesMovesTheCheckAndHoldsAfterARestart) {
  SoundController& c = Panel();
  const long saves = Saves();
  c.SelectHold();
  EXPECT_EQ(SyncedVariables::MovementPreference, 1);
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_FALSE(SwipeChecked());
  EXPECT_TRUE(HoldChecked());
  EXPECT_EQ(Shots(), 1);
  Frames(58);
  EXPECT_EQ(Saves(), saves + 1);
  Frames(4);
  EXPECT_EQ(Saves(), saves + 2) << "saved again 1 s later";

  OpenStores();
  EXPECT_EQ(SyncedVariables::MovementPreference, 1);

  c.SelectSwipe();
  EXPECT_EQ(SyncedVariables::MovementPreference, 0);
  EXPECT_TRUE(SwipeChecked());
  EXPECT_FALSE(HoldChecked());
  EXPECT_EQ(Shots(), 2);
  // Read back straight after the choice, before the delayed save is due, so the first save alone
  // must carry the new scheme.
  OpenStores();
  EXPECT_EQ(SyncedVariables::MovementPreference, 0);
}

TEST_F(SoundControllerTest, ChoosingTheSelectedSchemeDoesNothing) {
  struct Case {
    int scheme;
    // The member pointer lets one loop press whichever choice matches the scheme already set.
    void (SoundController::*choose)();
  };
  for (const Case& k :
       {Case{0, &SoundController::SelectSwipe}, Case{1, &SoundController::SelectHold}}) {
    SCOPED_TRACE(k.scheme);
    TearDown();
    SetUp();
    audio_.shots.clear();
    SyncedVariables::MovementPreference = k.scheme;
    SoundController& c = Panel();
    const bool swipe = SwipeChecked(), hold = HoldChecked();
    const long saves = Saves();
    (c.*k.choose)();
    Frames(90);
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(SyncedVariables::MovementPreference, k.scheme);
    EXPECT_EQ(SwipeChecked(), swipe);
    EXPECT_EQ(HoldChecked(), hold);
    EXPECT_EQ(Shots(), 0);
  }
}

TEST_F(SoundControllerTest, QuitHidesThePanelWithTheButtonSound) {
  SoundController& c = Panel();
  auto& help = Object("InfoButton").AddComponent<tutorial::InfoButton>();
  help.SettingsPanel = panel_;
  Frames(1);
  help.ShowSettings();
  ASSERT_TRUE(world_->Input().BackKeyHeld());
  audio_.shots.clear();
  // ShowSettings took the back key through InfoButton, but the panel is closed here through
  // another component. The hold must therefore end because the panel is hidden, and the test
  // allows one frame for that.
  c.QuitSettingsPanel();
  EXPECT_FALSE(panel_->activeSelf());
  Frames(1);
  EXPECT_FALSE(world_->Input().BackKeyHeld()) << "the menu's back key works again";
  ASSERT_EQ(Shots(), 1);
  EXPECT_EQ(audio_.shots[0].clip, "button");
}

// ---- the start menu ----

class StartMenuSettingsTest : public testsupport::GameTest {
 protected:
  // Seconds divides by this and rounds to whole frames: 59.5 s becomes 595 frames.
  static constexpr double kStep = 0.1;  // long frames: the hidden reward waits a minute

  void SetUp() override {
    GameTest::SetUp();
    // The unlocked flags lie outside the world and would carry over from an earlier test.
    for (auto& a : services::Achievements()) a.unlocked = false;
    // The builder runs on each load and points the members at the new objects, so pointers copied
    // before OpenMenu are stale after it. Fields set after AddComponent are still in time, because
    // objects are created once the whole scene is built.
    world_->RegisterScene("StartMenu", [this](engine::Scene& scene) {
      scene.Create("GameServices").AddComponent<services::GameServices>();
      rankButton_ = &scene.Create("RankButton");
      rankImage_ = &rankButton_->AddComponent<engine::Image>();
      easterEgg_ = &scene.Create("EasterEggPanel");
      easterEgg_->SetActive(false);
      menu_ = &scene.Create("StartMenuSettings").AddComponent<StartMenuSettings>();
      menu_->rankButtonImages = {"rankOpen", "rankLocked"};
      menu_->RankButton = rankButton_;
      menu_->EasterEggPanel = easterEgg_;
    });
  }
  void OpenMenu() {
    world_->LoadScene("StartMenu");
    Frames(1, kStep);
  }
  // Game time since the menu opened, in long frames.
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5), kStep); }

  engine::GameObject *rankButton_ = nullptr, *easterEgg_ = nullptr;
  engine::Image* rankImage_ = nullptr;
  StartMenuSettings* menu_ = nullptr;
};

TEST_F(StartMenuSettingsTest, CoinsAboveTheCapAreCutAndSaved) {
  struct Case {
    // 64 bits are needed: 5000000000 does not fit in 32.
    std::int64_t before, after;
  };
  for (const Case c : {Case{1000000000, 999999999}, Case{5000000000, 999999999},
                       Case{999999999, 999999999}, Case{0, 0}}) {
    SCOPED_TRACE(c.before);
    TearDown();
    SetUp();
    audio_.shots.clear();
    SyncedVariables::CoinWallet = c.before;
    const long saves = Saves();
    OpenMenu();
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.after);
    EXPECT_EQ(Saves(), saves + 1) << "saved every time the menu opens";
    // Nine frames bring the time since the opening frame to 0.9 s and two more to 1.1 s, so the
    // second save must fall between.
    Frames(9, kStep);
    EXPECT_EQ(Saves(), saves + 1);
    Frames(2, kStep);
    EXPECT_EQ(Saves(), saves + 2) << "and again 1 s later";
    OpenStores();
    EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), c.after);
  }
}

TEST_F(StartMenuSettingsTest, RankedButtonLooksLockedBelowCareerLevelFive) {
  // The limit itself counts as open: 4 is locked, 5 is not. The rows can share a world, as
  // OpenMenu rebuilds the menu and its image.
  for (const auto& [level, look] : std::vector<std::pair<int, std::string>>{
           {0, "rankLocked"}, {4, "rankLocked"}, {5, "rankOpen"}, {50, "rankOpen"}}) {
    SCOPED_TRACE(level);
    SyncedVariables::CareerLevel = level;
    OpenMenu();
    EXPECT_EQ(rankImage_->picture, look);
  }
}

TEST_F(StartMenuSettingsTest, AppliesTheSoundSettingWhenTheMenuOpens) {
  struct Case {
    int sound;
    bool pausedBefore, pausedAfter;
  };
  // Value 2 is tried from both audio states, since one alone could not tell leaving the audio as
  // it was from forcing it.
  for (const Case c :
       {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{2, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.sound << " " << c.pausedBefore);
    settings_->SetInt(keys::SoundSettings, c.sound);
    world_->Audio().SetPaused(c.pausedBefore);
    OpenMenu();
    EXPECT_EQ(audio_.paused, c.pausedAfter);
  }
}

TEST_F(StartMenuSettingsTest, HiddenRewardShowsAfterAMinuteAndPaysOnce) {
  SyncedVariables::CoinWallet = 250;
  OpenMenu();
  Seconds(59.5);
  EXPECT_FALSE(easterEgg_->activeSelf());
  Seconds(1);
  ASSERT_TRUE(easterEgg_->activeSelf());

  const long saves = Saves();
  // The claim adds 1000, so 250 becomes 1250, sets the flag, unlocks one achievement and saves at
  // once.
  menu_->ClaimEasterEgg();
  EXPECT_FALSE(easterEgg_->activeSelf());
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 1250);
  EXPECT_TRUE(SyncedVariables::EasterEgg);
  EXPECT_EQ(gameServices_.unlocks, std::vector<std::string>{settings::kAchievementEasterEgg});
  EXPECT_EQ(Saves(), saves + 1);
  Seconds(1.2);
  EXPECT_EQ(Saves(), saves + 2);

  // A second tap that reached the button before it hid pays nothing.
  menu_->ClaimEasterEgg();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 1250);
  EXPECT_EQ(gameServices_.unlocks.size(), 1u);

  // The next visit, after a restart, never shows it again.
  OpenStores();
  OpenMenu();
  // 120 s is twice the wait, so the reward stays hidden because of the stored flag and not a short
  // visit.
  Seconds(120);
  EXPECT_FALSE(easterEgg_->activeSelf());
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 1250);
}

TEST_F(StartMenuSettingsTest, LeavingTheMenuEarlyDropsTheHiddenReward) {
  OpenMenu();
  Seconds(30);
  OpenMenu();  // a fresh menu: its own minute starts now
  // 30 s and 45 s make 75 s, so a timer that outlived the first menu would have shown the reward
  // by now. With 16 s more the second menu reaches 61 s and shows it by its own count.
  Seconds(45);
  EXPECT_FALSE(easterEgg_->activeSelf());
  Seconds(16);
  EXPECT_TRUE(easterEgg_->activeSelf());
  EXPECT_FALSE(SyncedVariables::EasterEgg) << "shown, not claimed";
}

}  // namespace
}  // namespace shell
