// The screens driven with the keyboard alone, and the options page: the focus order of each
// screen, Enter pressing, the volumes heard at once, rebound keys in a run, fewer flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "platform/app_quit.h"
#include "platform/links.h"
#include "platform/reachability.h"
#include "player_data/local_settings.h"
#include "player_data/options.h"
#include "player_data/synced_variables.h"
#include "run/flash_limit.h"
#include "scenes/autopilot.h"
#include "scenes/scenes.h"
#include "shell/options_page.h"
#include "support/game_fixture.h"

namespace {

using engine::Key;
using player_data::Options;
using player_data::SyncedVariables;

struct Online final : platform::Reachability {
  bool InternetReachable() const override { return true; }
};
struct NoQuit final : platform::AppQuit {
  void Quit() override {}
};
struct NoLinks final : platform::Links {
  bool OpenURL(const std::string&) override { return true; }
};

class KeyboardScenes : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    auto& s = platform::Current();
    s.reachability = &online_;
    s.appQuit = &quit_;
    s.links = &links_;
    player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
    scenes::RegisterAll(*world_);
  }
  void TearDown() override {
    Options{}.Apply(*world_);  // fewer flashes is process-wide
    run::FlashLimit::ForgetStarts();
    SyncedVariables::CareerLevel = 0;
    GameTest::TearDown();
  }
  void Open(const std::string& scene, int frames = 90) {
    world_->LoadScene(scene);
    Frames(frames);
  }
  // A key tapped: down in one frame, up in the next.
  void Press(Key k) {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(k);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().KeyReleased(k);
    world_->Step(kFrame);
  }
  std::string Focused() {
    engine::Button* b = world_->Ui().Focused();
    return b ? b->gameObject().name : "";
  }
  // Down pressed until the focus comes back round: each control the focus met, in order.
  // The walk starts where the focus is (a screen reached by keyboard keeps one) or, with none,
  // where the first Down puts it.
  std::vector<std::string> WalkDown() {
    if (Focused().empty()) Press(Key::Down);
    if (Focused().empty()) return {};
    std::vector<std::string> seen{Focused()};
    for (int i = 0; i < 40; ++i) {
      Press(Key::Down);
      if (Focused() == seen.front()) break;
      seen.push_back(Focused());
    }
    return seen;
  }
  // Down until `name` has the focus, then Enter.
  void Choose(const std::string& name) {
    for (int i = 0; i < 40 && Focused() != name; ++i) Press(Key::Down);
    ASSERT_EQ(Focused(), name);
    Press(Key::Return);
    Frames(2);
  }
  shell::OptionsPage& Page() {
    auto* page = world_->Find("OptionsPage")->GetComponent<shell::OptionsPage>();
    EXPECT_NE(page, nullptr);
    return *page;
  }
  // Keyboard only, from the start menu to the options page.
  void OpenOptionsByKeyboard() {
    Open("StartMenu");
    Choose("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    Choose("MoreButton");
    ASSERT_TRUE(Shown("OptionsPanel"));
  }

  Online online_;
  NoQuit quit_;
  NoLinks links_;
};

// Each screen's controls in reading order: every one reached, none twice, and the walk wraps.
TEST_F(KeyboardScenes, EveryScreenHasEachControlOnceInReadingOrder) {
  struct Case {
    const char* what;
    std::function<void()> reach;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"start menu", [&] { Open("StartMenu"); },
       {"SettingsButton", "SocialButton", "RankArea", "RankedButton"}},
      {"settings panel",
       [&] {
         Open("StartMenu");
         Choose("SettingsButton");
       },
       {"SoundButton", "SwipeButton", "HoldButton", "MoreButton", "TutorialButton",
        "CloseButton"}},
      {"options page", [&] { OpenOptionsByKeyboard(); },
       {"MusicDown", "MusicUp", "EffectsDown", "EffectsUp", "FlashesButton", "LeftKeyButton",
        "RightKeyButton", "BackKeyButton", "PauseKeyButton", "ResetKeysButton", "CloseButton"}},
      {"ranked run", [&] { Open("Game"); }, {"PauseButton"}},
      {"paused run",
       [&] {
         Open("Game");
         Press(Key::Pause);
       },
       {"TapToContinue", "MenuButton"}},
      {"result screen",
       [&] {
         SyncedVariables::CareerLevel = 5;
         Open("GameOver");
       },
       {"PlayButton", "ShareButton", "HomeButton"}},
      {"tutorial", [&] { Open("Tutorial"); }, {}},
  };
  for (const Case& c : cases) {
    c.reach();
    const std::vector<std::string> seen = WalkDown();
    EXPECT_EQ(seen, c.order) << c.what;
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size()) << c.what;
  }
}

}  // namespace
