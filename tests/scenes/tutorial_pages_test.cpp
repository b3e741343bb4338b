// The help pages over a run screen, and the start menu's help button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "run/delay_controller.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "support/game_fixture.h"
#include "tutorial/info_button.h"
#include "tutorial/tutorial.h"

namespace {

using player_data::Settings;
using player_data::keys::TutorialPlayed;

class HelpPages : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    spawner_ = &Object("EventSpawner");
    eventSystem_ = &Object("EventSystem");
    // The controller is added while its object is inactive so that eventSpawner is set before
    // activation starts it.
    eventSystem_->SetActive(false);
    eventSystem_->AddComponent<run::DelayController>().eventSpawner = spawner_;
    eventSystem_->SetActive(true);  // the run screen's own slow start begins
    next_ = &Object("NextPage");
    previous_ = &Object("PreviousPage");
    okay_ = &Object("OkayButton");
    previous_->SetActive(false);
    okay_->SetActive(false);
    overlay_ = &Object("Overlay");
    overlay_->SetActive(false);  // created at its first showing, with its fields set
    image_ = &overlay_->AddComponent<engine::Image>();
    pages_ = &overlay_->AddComponent<tutorial::Tutorial>();
    pages_->pages = {"page_0", "page_1", "page_2"};
    pages_->nextPage = next_;
    pages_->previousPage = previous_;
    pages_->okayButton = okay_;
    pages_->eventSystem = eventSystem_;
    overlay_->SetActive(true);
    Frames(1);
  }
  // Page shown, and which of next, previous and okay are shown.
  void ExpectPage(int page, bool next, bool previous, bool okay) {
    // Pages count from 0 and the picture name follows the index, so page 2 must show "page_2".
    // Checking the three controls along with it catches a page turn that updates one but not the
    // others.
    EXPECT_EQ(pages_->thisPage, page);
    EXPECT_EQ(image_->picture, "page_" + std::to_string(page));
    EXPECT_EQ(next_->activeSelf(), next);
    EXPECT_EQ(previous_->activeSelf(), previous);
    EXPECT_EQ(okay_->activeSelf(), okay);
  }

  // Plain pointers filled in by SetUp; the fixture never deletes what they point to.
  engine::GameObject *spawner_, *eventSystem_, *next_, *previous_, *okay_, *overlay_;
  engine::Image* image_;
  tutorial::Tutorial* pages_;
};

TEST_F(HelpPages, TurnForwardAndBackWithTheControlsOfEachPage) {
  ExpectPage(0, true, false, false);
  // Turning back on the first page must change nothing; the second NextPage on page 2 below checks
  // the same at the other end.
  pages_->PreviousPage();
  ExpectPage(0, true, false, false);
  pages_->NextPage();
  ExpectPage(1, true, true, false);
  pages_->NextPage();
  ExpectPage(2, false, true, true);
  pages_->NextPage();
  ExpectPage(2, false, true, true);
  pages_->PreviousPage();
  ExpectPage(1, true, true, false);
  pages_->PreviousPage();
  ExpectPage(0, true, false, false);
}

TEST_F(HelpPages, TimeStandsStillWhileShownEvenBetweenPageTurns) {
  ASSERT_NE(pages_->delayControllerScript, nullptr) << "taken from the event system";
  // Taken after the frame run in SetUp, with the pages already up. At time scale 0 each frame adds
  // nothing, so the clock can be compared for equality after 60 frames and a page turn.
  const double before = world_->Time().time;
  Frames(30);
  pages_->NextPage();
  Frames(30);
  EXPECT_EQ(world_->Time().timeScale, 0);
  EXPECT_DOUBLE_EQ(world_->Time().time, before);
}

// Closing by okay or by quit: both leave page 0 and start the slow start; only okay remembers it.
class HelpPagesClose : public HelpPages, public ::testing::WithParamInterface<bool> {};

// Starts from page 2, where okay is shown, so the return to page 0 and its controls is a real
// change. The parameter picks the way of closing: true for okay, false for quit.
TEST_P(HelpPagesClose, LeavesPageZeroStartsSlowlyAndOnlyOkayIsRemembered) {
  const bool okay = GetParam();
  pages_->NextPage();
  pages_->NextPage();
  Frames(5);
  okay ? pages_->Okay() : pages_->QuitTutorial();
  ExpectPage(0, true, false, false);
  EXPECT_FALSE(overlay_->activeSelf());
  EXPECT_EQ(Settings().GetInt(TutorialPlayed), okay ? 1 : 0);
  // Half speed with no events for 0.5 s of game time: one real second.
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.5);
  // The physics step shrinks with the time scale, 0.02 * 0.5 = 0.01, and returns to 0.02 once the
  // scale is 1.
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.01);
  EXPECT_FALSE(spawner_->activeSelf());
  // The slow second must end between these two checks: still running after 50 frames, over after
  // 65.
  Frames(50);
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.5);
  EXPECT_FALSE(spawner_->activeSelf());
  Frames(15);
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  EXPECT_TRUE(spawner_->activeSelf());
}

TEST_F(HelpPages, WithoutASlowStartOnTheScreenClosingLetsTimeRunAtOnce) {
  // Cleared after SetUp because the pages have by then picked up the controller from the event
  // system. Okay must then restore time itself, with no slow phase.
  pages_->delayControllerScript = nullptr;
  pages_->Okay();
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
}

INSTANTIATE_TEST_SUITE_P(OkayOrQuit, HelpPagesClose, ::testing::Bool());

// Wires the button to a settings panel, a sound player and a level loader, and registers a tiny
// "Tutorial" scene whose marker object proves that the load took place.
class HelpButton : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("Tutorial", [](engine::Scene& s) { s.Create("TutorialMarker"); });
    auto& sfx = Object("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
    sfx.buttonSFX = "button";
    panel_ = &Object("SettingsPanel");
    panel_->SetActive(false);
    auto& loader = Object("LevelLoader").AddComponent<screen_base::LevelLoaderScript>();
    button_ = &Object("InfoButton").AddComponent<tutorial::InfoButton>();
    button_->SettingsPanel = panel_;
    // The button's fields hold game objects, so the components' owners are passed.
    button_->SFXPlayer = &sfx.gameObject();
    button_->LevelLoader = &loader.gameObject();
    Frames(1);
  }
  int ButtonSounds() const {
    int n = 0;
    // Each comparison adds 1 for a matching clip, so other sounds do not disturb the count.
    for (const auto& s : audio_.shots) n += s.clip == "button";
    return n;
  }
  engine::GameObject* panel_;
  tutorial::InfoButton* button_;
};

TEST_F(HelpButton, OpensTheSettingsPanelAndTheBackKeyClosesIt) {
  EXPECT_FALSE(world_->Input().BackKeyHeld());
  button_->ShowSettings();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_TRUE(world_->Input().BackKeyHeld()) << "the open panel holds the back key";
  EXPECT_EQ(ButtonSounds(), 1);
  // The press is entered between BeginFrame and Step, so one step runs with Escape down; the
  // release comes before the next frame.
  world_->Input().BeginFrame();
  world_->Input().KeyPressed(engine::Key::Escape);
  world_->Step(kFrame);
  world_->Input().KeyReleased(engine::Key::Escape);
  Frames(1);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(HelpButton, StartsTheTutorialThroughTheTransition) {
  button_->ShowSettings();
  button_->ShowTutorial();
  EXPECT_FALSE(panel_->activeSelf());
  // One sound for opening the settings and one for starting the tutorial. The panel closes in the
  // call itself, before any frame runs.
  EXPECT_EQ(ButtonSounds(), 2);
  Frames(50);
  EXPECT_EQ(world_->Find("TutorialMarker"), nullptr) << "the transition takes 1 s";
  // Brings the total to 70 frames, past the end of the transition.
  Frames(20);
  EXPECT_EQ(world_->ActiveScene()->name(), "Tutorial");
  EXPECT_NE(world_->Find("TutorialMarker"), nullptr);
}

}  // namespace
