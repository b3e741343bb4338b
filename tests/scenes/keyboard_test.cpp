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
  // The buttons met are kept in `walked_`, since cards of a list share their buttons' names.
  std::vector<std::string> WalkDown() {
    walked_.clear();
    if (Focused().empty()) Press(Key::Down);
    if (Focused().empty()) return {};
    std::vector<std::string> seen{Focused()};
    walked_.push_back(world_->Ui().Focused());
    for (int i = 0; i < 40; ++i) {
      Press(Key::Down);
      if (world_->Ui().Focused() == walked_.front()) break;
      seen.push_back(Focused());
      walked_.push_back(world_->Ui().Focused());
    }
    return seen;
  }
  std::vector<const engine::Button*> walked_;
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
  const auto WithCards = [](const char* before, int cards, const char* after) {
    std::vector<std::string> order{before};
    order.insert(order.end(), size_t(cards), "BuyButton");
    order.push_back(after);
    return order;
  };
  const std::vector<Case> cases = {
      {"start menu",
       [&] { Open("StartMenu"); },
       {"SettingsButton", "SocialButton", "QuestButton", "CandyButton", "RankArea", "ShopButton",
        "CareerButton", "RankedButton"}},
      {"settings panel",
       [&] {
         Open("StartMenu");
         Choose("SettingsButton");
       },
       {"SoundButton", "SwipeButton", "HoldButton", "MoreButton", "TutorialButton", "CloseButton"}},
      {"options page",
       [&] { OpenOptionsByKeyboard(); },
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
       {"QuestButton", "PlayButton", "ShareButton", "ShopButton", "HomeButton"}},
      {"tutorial", [&] { Open("Tutorial"); }, {"ExitButton"}},
      {"level select",
       [&] {
         SyncedVariables::CareerLevel = 5;
         Open("StartMenu");
         Choose("CareerButton");
       },
       // Career level 5: levels 7 to 10 are locked and the focus passes them by.
       {"CloseButton", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "NextPage"}},
      {"quests panel",
       [&] {
         Open("StartMenu");
         Choose("QuestButton");
         Frames(40);  // slid in
       },
       {"QuestClaimButton", "QuestClaimButton", "QuestClaimButton", "QuestClaimButton",
        "CloseButton"}},
      // The first page's twelve families, one card each in view, and the way to the next page.
      {"shop", [&] { Open("Shop"); }, WithCards("BackButton", 12, "RightArrow")},
      {"career level", [&] { Open("CareerMode"); }, {"PauseButton"}},
  };
  for (const Case& c : cases) {
    c.reach();
    const std::vector<std::string> seen = WalkDown();
    EXPECT_EQ(seen, c.order) << c.what;
    EXPECT_EQ(std::set<const engine::Button*>(walked_.begin(), walked_.end()).size(), seen.size())
        << c.what;
  }
}

}  // namespace

namespace {

TEST_F(KeyboardScenes, TheKeyboardAloneSetsBothVolumesAndTheyAreHeardAtOnce) {
  OpenOptionsByKeyboard();
  ASSERT_FALSE(audio_.sourceVolumes.empty()) << "the menu's music plays";
  const int music = audio_.sourceVolumes.begin()->first;
  const float full = audio_.sourceVolumes[music];
  Choose("MusicDown");  // Choose presses Enter once
  Press(Key::Return);
  EXPECT_NEAR(audio_.sourceVolumes[music], full * 0.8f, 1e-5) << "the playing music, at once";
  audio_.shots.clear();
  Choose("EffectsDown");
  ASSERT_FALSE(audio_.shots.empty()) << "the button is heard";
  EXPECT_NEAR(audio_.shots.back().volume, 0.25f * 0.9f, 1e-5) << "at the new effects volume";
  Choose("CloseButton");
  EXPECT_FALSE(Shown("OptionsPanel"));
  EXPECT_TRUE(Shown("SettingsPanel")) << "back on the panel it came from";

  // Kept as a player's choice: a restart reads the same.
  OpenStores();
  const Options kept = Options::Load();
  EXPECT_EQ(kept.musicVolume, 80);
  EXPECT_EQ(kept.effectsVolume, 90);
}

TEST_F(KeyboardScenes, VolumesStopAtTheirEnds) {
  OpenOptionsByKeyboard();
  shell::OptionsPage& page = Page();
  for (int i = 0; i < 12; ++i) page.MusicUp();
  EXPECT_EQ(page.options().musicVolume, 100);
  for (int i = 0; i < 12; ++i) page.MusicDown();
  EXPECT_EQ(page.options().musicVolume, 0);
  EXPECT_FLOAT_EQ(world_->Audio().musicVolume(), 0.f);
}

TEST_F(KeyboardScenes, TheBackKeyClosesTheOptionsPageAloneThenTheSettings) {
  OpenOptionsByKeyboard();
  BackKey();
  Frames(2);
  EXPECT_FALSE(Shown("OptionsPanel"));
  EXPECT_TRUE(Shown("SettingsPanel")) << "one press closes one page";
  BackKey();
  Frames(2);
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("ExitDialog"));
}

TEST_F(KeyboardScenes, AReboundKeyIsCapturedAndAClashIsRefusedWithAWord) {
  OpenOptionsByKeyboard();
  Choose("LeftKeyButton");
  ASSERT_EQ(Page().capturing(), shell::OptionsPage::Action::Left)
      << "the Enter that pressed the button is not taken as the new key";
  world_->Input().BeginFrame();
  world_->Input().PhysicalKey("Q", true);
  world_->Step(kFrame);
  world_->Input().PhysicalKey("Q", false);
  Frames(1);
  EXPECT_EQ(Page().options().keys.left, "Q");
  EXPECT_EQ(world_->Input().bindings().left, "Q");

  const struct {
    const char* key;
    const char* word;
  } refused[] = {{"Q", "Q is taken by Left"},
                 {"Escape", "Escape is taken by Back"},
                 {"Return", "Return moves through the menus"}};
  for (const auto& r : refused) {
    Page().RebindRight();
    EXPECT_FALSE(Page().CaptureKey(r.key)) << r.key;
    EXPECT_EQ(Page().options().keys.right, "Right") << r.key;
    EXPECT_EQ(Page().statusText->text, r.word);
  }
  OpenStores();
  EXPECT_EQ(Options::Load().keys.right, "Right");
  EXPECT_EQ(Options::Load().keys.left, "Q");

  Page().ResetKeys();
  EXPECT_EQ(Page().options().keys, engine::KeyBindings{});
  EXPECT_EQ(world_->Input().bindings(), engine::KeyBindings{});
}

TEST_F(KeyboardScenes, AReboundKeyDrivesTheLanesAndTheOldOneNoLonger) {
  Options o;
  o.keys.left = "Q";
  o.Save();
  Options::Load().Apply(*world_);
  SyncedVariables::MovementPreference = 1;  // hold: the key is held, the ship stays out
  Open("Game");
  engine::GameObject* ship = world_->FindWithTag("SpaceShip");
  ASSERT_NE(ship, nullptr);
  auto hold = [&](const char* physical) {
    world_->Input().BeginFrame();
    world_->Input().PhysicalKey(physical, true);
    Frames(20);
    const float x = ship->transform.localPosition.x;
    world_->Input().PhysicalKey(physical, false);
    Frames(5);
    return x;
  };
  EXPECT_NEAR(hold("Q"), -5.f, 0.01f);
  EXPECT_NEAR(hold("Left"), 0.f, 0.01f) << "the arrow is free now";
  EXPECT_NEAR(hold("Right"), 5.f, 0.01f);
  SyncedVariables::MovementPreference = 0;
}

TEST_F(KeyboardScenes, ThePauseKeyPausesAndResumesARun) {
  Open("Game");
  Press(Key::Pause);
  EXPECT_EQ(world_->Time().timeScale, 0.0);
  EXPECT_TRUE(Shown("TapToContinue"));
  Press(Key::Pause);
  EXPECT_EQ(world_->Time().timeScale, 1.0);
  EXPECT_FALSE(Shown("TapToContinue"));
}

TEST_F(KeyboardScenes, ARunStartedFromTheKeyboardShowsNoFocusUntilUpOrDown) {
  SyncedVariables::CareerLevel = 5;
  Open("StartMenu");
  Choose("RankedButton");
  Frames(240);
  ASSERT_EQ(Active(), "Game");
  EXPECT_EQ(Focused(), "") << "no ring on the pause button while the lanes are steered";
  Press(Key::Left);
  EXPECT_EQ(Focused(), "");
  Press(Key::Down);
  EXPECT_EQ(Focused(), "PauseButton");
}

// The brightest full-screen flash of a frame, and whether one is lit.
float FlashAlpha(engine::World& world) {
  float a = 0;
  if (engine::GameObject* o = world.Find("EnemyFlash"))
    if (auto* img = o->GetComponent<engine::Image>(); img && o->activeInHierarchy())
      a = std::max(a, img->color.a);
  for (engine::Component* c : world.AllComponents())
    if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c);
        s && s->picture == "flash" && c->gameObject().activeInHierarchy())
      a = std::max(a, s->color.a);
  return a;
}

TEST_F(KeyboardScenes, WithFewerFlashesAnAutoplayedRunStaysUnderTheLimit) {
  // The same play with the option off and on: off, the flashes are bright and come fast (so the
  // measure sees them); on, none is brighter than the limit and no more than three start a second.
  struct Seen {
    float brightest = 0;
    int mostInASecond = 0;
    int flashes = 0;
  };
  auto play = [&](bool fewer) {
    Options o;
    o.fewerFlashes = fewer;
    o.Apply(*world_);
    run::FlashLimit::ForgetStarts();
    scenes::Autopilot::stats = {};
    Open("Game", 1);
    scenes::StartAutopilot(*world_);
    Seen seen;
    std::deque<double> starts;
    bool lit = false;
    for (int i = 0; i < 60 * 90; ++i) {
      Frames(1);
      const float a = FlashAlpha(*world_);
      seen.brightest = std::max(seen.brightest, a);
      const double now = world_->Time().realtimeSinceStartup;
      if (a > 0.01f && !lit) {
        ++seen.flashes;
        starts.push_back(now);
      }
      lit = a > 0.01f;
      while (!starts.empty() && starts.front() <= now - 1.0) starts.pop_front();
      seen.mostInASecond = std::max(seen.mostInASecond, static_cast<int>(starts.size()));
    }
    return seen;
  };
  const Seen off = play(false);
  const Seen on = play(true);
  EXPECT_GT(off.brightest, run::FlashLimit::kMaxAlpha);
  EXPECT_GT(off.flashes, 5);
  EXPECT_GT(on.flashes, 0) << "softened, not gone";
  EXPECT_LE(on.brightest, run::FlashLimit::kMaxAlpha + 1e-6f);
  EXPECT_LE(on.mostInASecond, run::FlashLimit::kPerSecond);
}

}  // namespace
