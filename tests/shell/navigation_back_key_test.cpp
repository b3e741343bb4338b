/*
 * Checks what the back key and the on-screen back, pause, skip and quit controls do to dialogs,
 * time, audio and the loaded scene. Tests build named objects in a small world, wire the component
 * fields by hand, run some frames where the components must have started, then press the key or
 * call a handler. Leaving a screen is recognised by the StartMenu scene being loaded. Table tests
 * start a new world for each row, so references from one row must not be used in the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/particles.h"
#include "engine/ui.h"
#include "platform/app_quit.h"
#include "player_data/local_settings.h"
#include "run/ranks_panel.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/facebook_panel.h"
#include "shell/android_controller.h"
#include "shell/android_controller_game_over.h"
#include "shell/back_button.h"
#include "shell/pause_button.h"
#include "shell/ranked_android_escape_controller.h"
#include "shell/skip_button_script.h"
#include "support/game_fixture.h"
#include "tutorial/info_button.h"

namespace shell {
namespace {

class NavigationTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("StartMenu", [](engine::Scene& scene) { scene.Create("MenuMarker"); });
  }
  // One frame in which the back key goes down; a frame of one physics step, so that both the
  // every-frame and the every-step readers see it.
  void PressBack() {
    // The key goes down after BeginFrame and before Step, so it is new in the frame that Step
    // runs. With a fixed step of 0.02 s, 0.025 s holds one physics step. The release comes last;
    // without it a second call would find the key still down.
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(engine::Key::Escape);
    world_->Step(0.025);
    world_->Input().KeyReleased(engine::Key::Escape);
  }
  engine::Button& ButtonObject(const std::string& name) {
    return Object(name).AddComponent<engine::Button>();
  }
  // A component added to the returned object is not created until the object is activated, which
  // leaves time to set its fields first. The back button test relies on this.
  engine::GameObject& Hidden(const std::string& name) {
    auto& o = Object(name);
    o.SetActive(false);
    return o;
  }
  screen_base::LevelLoaderScript& Loader() {
    return Object("LevelLoader").AddComponent<screen_base::LevelLoaderScript>();
  }
  bool InMenu() const {
    const auto names = world_->LoadedSceneNames();
    return std::find(names.begin(), names.end(), "StartMenu") != names.end();
  }
  void SetSound(int value) {
    player_data::Settings().SetInt(player_data::keys::SoundSettings, value);
  }
  int ButtonShots() const {
    return static_cast<int>(std::count_if(audio_.shots.begin(), audio_.shots.end(),
                                          [](const auto& s) { return s.clip == "button"; }));
  }
};

// ---- start menu ----

TEST_F(NavigationTest, StartMenuBackKeyOpensTheExitDialogOnlyWhenNothingElseHasTheKey) {
  enum class Open { Nothing, Ranks, Social, Settings, Later };
  // The key is held under the address of laterPanel, whose value is not read. Both variables stand
  // outside the loop, so they stay valid through the press in every row.
  const auto laterPanelAlive = std::make_shared<bool>(true);
  const int laterPanel = 0;  // a panel added later, holding the key the way it would
  struct Case {
    const char* name;
    bool exitShown;
    Open open;
    bool dialogAfter;
  };
  // With no panel open the key toggles the dialog: row one opens it, row two closes it. In the
  // other rows the open panel keeps it shut.
  const Case cases[] = {
      {"nothing open", false, Open::Nothing, true},
      {"exit dialog already up: the key means stay", true, Open::Nothing, false},
      {"ranks panel open", false, Open::Ranks, false},
      {"social panel open", false, Open::Social, false},
      {"settings panel open", false, Open::Settings, false},
      {"registered panel open", false, Open::Later, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp before the body, so a row first ends that world. A held
    // key or open panel cannot then leak into the next row.
    TearDown();
    SetUp();
    auto& career = ButtonObject("CareerButton");
    auto& ranked = ButtonObject("RankedButton");
    auto& exit = Object("ExitObject");
    exit.SetActive(c.exitShown);
    auto& menu = Object("Controller").AddComponent<AndroidController>();
    menu.careerButton = &career;
    menu.rankedButton = &ranked;
    menu.ExitObject = &exit;
    auto& ranks = Object("Ranks").AddComponent<run::RanksPanel>();
    auto& social = Object("Social").AddComponent<services::FacebookPanel>();
    auto& settings = Object("Info").AddComponent<tutorial::InfoButton>();
    settings.SettingsPanel = &Hidden("SettingsPanel");
    Frames(2);
    switch (c.open) {
      case Open::Nothing:
        break;
      case Open::Ranks:
        ranks.OpenPanel();
        break;
      case Open::Social:
        social.OpenPanel();
        break;
      case Open::Settings:
        settings.ShowSettings();
        break;
      case Open::Later:
        // The same owner takes the key twice, and the press must still find it held.
        world_->Input().HoldBackKey(&laterPanel, laterPanelAlive);
        world_->Input().HoldBackKey(&laterPanel, laterPanelAlive);
        break;
    }
    Frames(2);
    PressBack();
    EXPECT_EQ(exit.activeSelf(), c.dialogAfter);
    // The buttons go away only when this press opened the dialog.
    const bool opened = c.dialogAfter && !c.exitShown;
    // In row one opened is true, so both buttons must be gone. In row two it is false, because the
    // press closed the dialog, and the buttons must be showing.
    EXPECT_EQ(career.gameObject().activeSelf(), !opened);
    EXPECT_EQ(ranked.gameObject().activeSelf(), !opened);
    Frames(3);
    EXPECT_EQ(exit.activeSelf(), c.dialogAfter) << "only a press acts";
  }
}

TEST_F(NavigationTest, ExitDialogResumesOrQuitsTheProgram) {
  platform::DesktopAppQuit quit;
  platform::Current().appQuit = &quit;
  auto& career = ButtonObject("CareerButton");
  auto& ranked = ButtonObject("RankedButton");
  auto& exit = Object("ExitObject");
  // Both values start away from normal, so the checks after the first frame show that the
  // controller restores them: 0 to 1 and 0.006 to 0.02.
  world_->Time().timeScale = 0;
  world_->Time().fixedDeltaTime = 0.006;
  auto& menu = Object("Controller").AddComponent<AndroidController>();
  menu.careerButton = &career;
  menu.rankedButton = &ranked;
  menu.ExitObject = &exit;
  Frames(1);
  EXPECT_EQ(world_->Time().timeScale, 1.0) << "the menu opens with time running";
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  // The dialog object was made active, and a press with the dialog up would close it instead of
  // opening it.
  exit.SetActive(false);
  PressBack();
  ASSERT_TRUE(exit.activeSelf());
  menu.ResumeGame();
  EXPECT_FALSE(exit.activeSelf());
  EXPECT_TRUE(career.gameObject().activeSelf());
  EXPECT_TRUE(ranked.gameObject().activeSelf());
  EXPECT_FALSE(world_->QuitRequested());
  menu.QuitGame();
  EXPECT_TRUE(world_->QuitRequested());
}

// ---- run screens: pause and resume ----

struct PauseRig {
  // These pointers own nothing and refer to objects of the current world; after TearDown a new Rig
  // is needed.
  engine::Button* pauseButton;
  engine::GameObject* overlay;
};

class PauseTest : public NavigationTest {
 protected:
  PauseRig Rig() {
    auto& button = ButtonObject("PauseButton");
    auto& overlay = Hidden("TapToContinue");
    Loader();
    return {&button, &overlay};
  }
};

TEST_F(PauseTest, RankedBackKeyPausesThenResumes) {
  SetSound(0);
  auto rig = Rig();
  auto& c = Object("Escape").AddComponent<RankedAndroidEscapeController>();
  c.pauseButton = rig.pauseButton;
  c.tapToContinue = rig.overlay;
  Frames(2);
  PressBack();
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  EXPECT_TRUE(world_->Audio().paused());
  EXPECT_TRUE(audio_.paused);
  EXPECT_TRUE(rig.overlay->activeSelf());
  EXPECT_FALSE(rig.pauseButton->gameObject().activeSelf());
  Frames(5);
  EXPECT_TRUE(rig.overlay->activeSelf()) << "stays paused without a press";
  // This press arrives while timeScale is 0, so the controller must read the key in a frame where
  // no game time passes. A reader that waited for a physics step could not resume.
  PressBack();
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  EXPECT_FALSE(world_->Audio().paused());
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_TRUE(rig.pauseButton->gameObject().activeSelf());
}

TEST_F(PauseTest, WithSoundOffEveryResumeStaysSilent) {
  // 1 is "off"; 2 is never written, and an unknown value never turns sound on either.
  for (int sound : {1, 2}) {
    SCOPED_TRACE(sound);
    TearDown();
    SetUp();
    SetSound(sound);
    world_->Audio().SetPaused(true);  // as the sound switch left it
    auto rig = Rig();
    auto& ranked = Object("Escape").AddComponent<RankedAndroidEscapeController>();
    ranked.pauseButton = rig.pauseButton;
    ranked.tapToContinue = rig.overlay;
    auto& pause = Object("Pause").AddComponent<PauseButton>();
    pause.pauseButton = rig.pauseButton;
    pause.tapToContinue = rig.overlay;
    pause.LevelLoader = world_->Find("LevelLoader");
    Frames(2);

    PressBack();
    PressBack();
    // Running time proves that the second press did resume, so audio still paused here is due to
    // the sound setting and not to a pause left standing.
    EXPECT_EQ(world_->Time().timeScale, 1.0);
    EXPECT_TRUE(world_->Audio().paused()) << "back key resume";

    pause.PauseGame();
    pause.ResumeGame();
    EXPECT_EQ(world_->Time().timeScale, 1.0);
    EXPECT_TRUE(world_->Audio().paused()) << "overlay resume";
    EXPECT_TRUE(audio_.paused);

    pause.PauseGame();
    pause.QuitGame();
    EXPECT_TRUE(world_->Audio().paused()) << "overlay quit";
  }
}

TEST_F(PauseTest, PauseOverlayButtons) {
  SetSound(0);
  auto rig = Rig();
  auto& pause = Object("Pause").AddComponent<PauseButton>();
  pause.pauseButton = rig.pauseButton;
  pause.tapToContinue = rig.overlay;
  pause.LevelLoader = world_->Find("LevelLoader");
  Frames(1);
  pause.PauseGame();
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  EXPECT_TRUE(world_->Audio().paused());
  EXPECT_TRUE(rig.overlay->activeSelf());
  EXPECT_FALSE(rig.pauseButton->gameObject().activeSelf());
  pause.ResumeGame();
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  EXPECT_FALSE(world_->Audio().paused());
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_TRUE(rig.pauseButton->gameObject().activeSelf());

  // Quitting from the pause: time runs again, so the transition completes after its 1 s.
  pause.PauseGame();
  pause.QuitGame();
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  EXPECT_FALSE(world_->Audio().paused());
  // The two checks bracket the transition: no menu after 55 frames, the menu after 65.
  Frames(55);
  EXPECT_FALSE(InMenu());
  Frames(10);
  EXPECT_TRUE(InMenu());
}

TEST_F(PauseTest, ATransitionStartedWhileTimeStandsStillWaits) {
  auto& loader = Loader();
  world_->Time().timeScale = 0;
  loader.LoadNextLevel("StartMenu", 0);
  // 600 frames are far more than the transition needs, as the 70 below show. With neither a menu
  // nor a pending load by then, the delay must count game time and come before the load request.
  Frames(600);
  EXPECT_FALSE(InMenu());
  EXPECT_FALSE(world_->LoadPending());
  world_->Time().timeScale = 1;
  Frames(70);
  EXPECT_TRUE(InMenu());
}

TEST_F(PauseTest, RankedExitGoesHomeThroughTheTransitionEvenFromThePause) {
  auto rig = Rig();
  auto& c = Object("Escape").AddComponent<RankedAndroidEscapeController>();
  c.pauseButton = rig.pauseButton;
  c.tapToContinue = rig.overlay;
  c.LevelLoader = world_->Find("LevelLoader");
  Frames(1);
  PressBack();
  ASSERT_EQ(world_->Time().timeScale, 0.0);
  // ExitGame has to start time again: with timeScale left at 0 the transition would go on waiting,
  // as in the test above.
  c.ExitGame();
  Frames(30);
  EXPECT_FALSE(InMenu()) << "the transition takes its time";
  Frames(40);
  EXPECT_TRUE(InMenu());

  TearDown();
  SetUp();
  rig = Rig();
  auto& again = Object("Escape").AddComponent<RankedAndroidEscapeController>();
  again.pauseButton = rig.pauseButton;
  again.tapToContinue = rig.overlay;
  // Hidden first, so the check can tell that ContinueGame shows it. ContinueGame also leaves the
  // overlay showing, whereas a back key resume hides it.
  rig.pauseButton->gameObject().SetActive(false);
  again.ContinueGame();
  EXPECT_TRUE(rig.pauseButton->gameObject().activeSelf());
  EXPECT_TRUE(rig.overlay->activeSelf());
}

// ---- on-screen back button ----

TEST_F(NavigationTest, BackButtonPlaysTheTransitionAndTheButtonSound) {
  auto& sfxObject = Object("SFXPlayer");
  sfxObject.AddComponent<screen_base::SFXPlayer>().buttonSFX = "button";
  Loader();
  // BackButton takes its SFXPlayerScript when it is created. The host therefore stays inactive
  // until the fields are set; on an active host SFXPlayer would still be null at that moment.
  auto& backObject = Hidden("Back");
  auto& back = backObject.AddComponent<BackButton>();
  back.LevelLoader = world_->Find("LevelLoader");
  back.SFXPlayer = &sfxObject;
  backObject.SetActive(true);
  Frames(1);
  ASSERT_NE(back.SFXPlayerScript, nullptr) << "taken when created";
  back.GoBack();
  EXPECT_EQ(ButtonShots(), 1);
  Frames(30);
  EXPECT_FALSE(InMenu());
  Frames(40);
  EXPECT_TRUE(InMenu());
}

// ---- game-over screen ----

class GameOverTest : public NavigationTest {
 protected:
  // Builds the screen in the current world and refreshes every member pointer, so it has to follow
  // each SetUp. The closing frames let the components start before a key is pressed.
  void Build(bool claimShown, bool crateShown, bool skipShown) {
    // The fixture object lives through all rows of a table, and SetUp does not reset this count.
    claims_ = 0;
    coin_ = &Object("CoinController");
    claim_ = &ButtonObject("ClaimButton");
    claim_->AddListener([this] { ++claims_; });
    claim_->gameObject().SetActive(claimShown);
    play_ = &ButtonObject("PlayButton");
    play_->gameObject().SetActive(false);
    crate_ = &Object("CratePanel");
    crate_->SetActive(crateShown);
    award_ = &Object("AwardBox");
    coins_ = &Object("CoinSpawner").AddComponent<engine::ParticleSystem>();
    auto& over = Object("GameOverEscape").AddComponent<AndroidControllerGameOver>();
    over.coinController = coin_;
    over.claimButton = claim_;
    over.CrateActive = crate_;
    over.questsPanel = &Object("QuestsPanel");
    skip_ = &Object("SkipButton");
    // Set before the script is added: on a hidden button the script is not created, so it cannot
    // take the back key from the controller.
    skip_->SetActive(skipShown);
    auto& s = skip_->AddComponent<SkipButtonScript>();
    s.CoinSpawner = coins_;
    s.claimButton = claim_;
    s.playButton = play_;
    s.AwardBox = award_;
    Frames(2);
  }
  engine::GameObject *coin_ = nullptr, *crate_ = nullptr, *award_ = nullptr, *skip_ = nullptr;
  engine::Button *claim_ = nullptr, *play_ = nullptr;
  engine::ParticleSystem* coins_ = nullptr;
  int claims_ = 0;
};

TEST_F(GameOverTest, BackKeyTable) {
  const auto questListAlive = std::make_shared<bool>(true);
  const int questList = 0;  // the quest list holds the key while it is open
  struct Case {
    const char* name;
    bool claimShown, crateShown, questOpen;
    int claims;
    bool home;
  };
  // A crate panel or a held key blocks both outcomes. Otherwise a showing claim button is pressed
  // once and the screen stays, and without one the key goes home. In row three a claim is waiting
  // but the crate is up, giving 0 claims and no menu.
  const Case cases[] = {
      {"claim waiting", true, false, false, 1, false},
      {"nothing to claim", false, false, false, 0, true},
      {"crate panel up", true, true, false, 0, false},
      {"crate panel up, no claim", false, true, false, 0, false},
      {"quest list open", true, false, true, 0, false},
      {"quest list open, no claim", false, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Taken before the screen is built, so the controller must respect a hold older than itself.
    if (c.questOpen) world_->Input().HoldBackKey(&questList, questListAlive);
    Build(c.claimShown, c.crateShown, /*skipShown=*/false);
    PressBack();
    EXPECT_EQ(claims_, c.claims);
    // Home at once: the next frame already shows the start menu, no transition.
    Frames(1);
    EXPECT_EQ(InMenu(), c.home);
  }
}

TEST_F(GameOverTest, ARegisteredClaimStartsInsteadOfThePress) {
  engine::GameObject* claimedOn = nullptr;
  Build(true, false, false);
  // With this callback set, the press hands it the coin object, and the claim button's listeners,
  // which count claims_, must not run.
  world_->FindObjectOfType<AndroidControllerGameOver>()->startCoinClaim =
      [&](engine::GameObject* o) { claimedOn = o; };
  PressBack();
  EXPECT_EQ(claimedOn, coin_);
  EXPECT_EQ(claims_, 0);
}

TEST_F(GameOverTest, BackKeyDuringTheCoinShowSkipsItAndStaysOnTheScreen) {
  Build(/*claimShown=*/true, false, /*skipShown=*/true);
  coins_->gameObject().SetActive(true);
  // The skip script and the game-over controller can both see this press. Skipping hides the claim
  // button, and a controller that looked afterwards would find nothing to claim and go home, so
  // the skip has to use the press up.
  PressBack();
  EXPECT_FALSE(claim_->gameObject().activeSelf());
  EXPECT_FALSE(award_->activeSelf());
  EXPECT_FALSE(coins_->gameObject().activeSelf());
  EXPECT_TRUE(play_->gameObject().activeSelf());
  EXPECT_FALSE(skip_->activeSelf());
  EXPECT_EQ(claims_, 0);
  Frames(2);
  EXPECT_FALSE(InMenu()) << "the press that skipped does not also leave the screen";
  // The next press finds nothing to claim and goes home.
  PressBack();
  Frames(1);
  EXPECT_TRUE(InMenu());
}

TEST_F(GameOverTest, SkipButtonPressedOnScreen) {
  Build(true, false, true);
  // Called directly, with no key involved, Skip must swap the buttons in the same way and stay on
  // the screen.
  skip_->GetComponent<SkipButtonScript>()->Skip();
  EXPECT_FALSE(claim_->gameObject().activeSelf());
  EXPECT_TRUE(play_->gameObject().activeSelf());
  EXPECT_FALSE(skip_->activeSelf());
  Frames(3);
  EXPECT_FALSE(InMenu());
}

}  // namespace
}  // namespace shell
