// The loading screen and the start menu, driven as a player would: taps on the drawn buttons, the
// back key, and the game-services events.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/library.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "platform/app_quit.h"
#include "platform/links.h"
#include "platform/reachability.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "screen_base/sfx_player.h"
#include "support/game_fixture.h"

namespace {

using player_data::Settings;
using player_data::SyncedVariables;
namespace keys = player_data::keys;

// Tests clear the flag before opening the loading screen to play it offline.
struct FakeReachability final : platform::Reachability {
  bool online = true;
  bool InternetReachable() const override { return online; }
};
// Counts the requests to quit instead of ending the test process.
struct FakeQuit final : platform::AppQuit {
  int quits = 0;
  void Quit() override { ++quits; }
};
// Keeps the addresses in the order they were asked for and reports success, so no browser opens.
struct FakeLinks final : platform::Links {
  std::vector<std::string> opened;
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// The first object of that name anywhere under `root`.
engine::GameObject* Below(const engine::GameObject& root, const std::string& name) {
  // Goes down into one child completely before trying the next, so a deep match under an early
  // child wins over a shallow one under a later child. The root's own name is not compared, and
  // hidden objects are found as well.
  for (engine::GameObject* child : root.children()) {
    if (child->name == name) return child;
    if (engine::GameObject* found = Below(*child, name)) return found;
  }
  return nullptr;
}

// Puts fakes for the network, quitting and links behind the platform services, then lets tests
// open scenes and tap what they draw. The platform holds plain pointers to the fakes, which belong
// to the fixture.
class MenuScenes : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->Screen() = {540, 960};
    auto& s = platform::Current();
    s.reachability = &reachability_;
    s.appQuit = &quit_;
    s.links = &links_;
    scenes::RegisterAll(*world_);
  }
  // Opening the scene that is already active loads it again. Tests use this to show a changed
  // career level or wallet, and must then look up its objects anew.
  void Open(const std::string& scene) {
    world_->LoadScene(scene);
    Frames(2);
  }
  // Throws instead of returning null, so callers can use the reference at once; the exception
  // fails the running test.
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = world_->Find(name);
    if (!o) throw std::runtime_error("no shown object " + name);
    return *o;
  }
  // A button by its caption inside a named panel.
  void TapIn(const std::string& panel, const std::string& button) {
    // Names such as OkayButton and CloseButton occur in several panels, so the search is kept to
    // one. The match is on the object's name. A failed ASSERT here leaves only this helper, and
    // the test goes on.
    engine::GameObject* p = world_->Find(panel);
    ASSERT_NE(p, nullptr) << panel;
    engine::GameObject* b = Below(*p, button);
    ASSERT_NE(b, nullptr) << panel << "/" << button;
    TapAt(*b);
  }
  // As after quitting and starting the program again: the stores read back from their files.
  void Restart() {
    world_->LoadScene("Loading");  // leaves the menu, so nothing of it writes later
    Frames(1);
    // Both stores must be written before OpenStores reads the files back, or the reopened values
    // would lack what the test has just changed.
    synced_->Save();
    settings_->Write();
    OpenStores();
  }

  FakeReachability reachability_;
  FakeQuit quit_;
  FakeLinks links_;
};

// ---- the loading screen ----

TEST_F(MenuScenes, LoadingOnlineStartsTheServicesAtOnceAndMovesOnAfterTheCloudLoad) {
  Open(scenes::kFirstScene);
  EXPECT_TRUE(Drawn("Orbelia"));
  EXPECT_FALSE(Shown("InternetWarning"));
  EXPECT_TRUE(gameServices_.initialized) << "started as soon as the screen knows it is online";
  // The test raises the service events by hand, so it decides when each stage of the start-up is
  // over. Initialising and signing in alone must not change the screen, even after 240 frames,
  // which is four seconds.
  gameServices_.OnInitializeComplete.Raise();
  gameServices_.OnSignedInChanged.Raise(true);
  Frames(240);
  EXPECT_EQ(Active(), "Loading") << "only the cloud load moves the screen on";

  gameServices_.OnCloudLoadComplete.Raise();
  // One second after the cloud load the title is still up; at three seconds, 180 frames in all,
  // the menu must have taken over.
  Frames(60);
  EXPECT_EQ(Active(), "Loading") << "the title stays in view, then the fade closes";
  Frames(120);
  EXPECT_EQ(Active(), "StartMenu");
}

// The start menu's tune takes a second or two to make: the loading screen asks for it while it
// shows, and the menu's effect player asks for its clips as it opens, before any is played.
TEST_F(MenuScenes, LoadingAsksAheadForTheMenuMusicAndTheMenuForItsEffects) {
  Open(scenes::kFirstScene);
  // A copy taken while the loading screen is still up. The menu adds its own clips to the same
  // list later, and checking the tune against that would not show who asked for it.
  const std::vector<std::string> ahead = audio_.prepared;
  EXPECT_TRUE(audio_.playing.empty()) << "asked for, not played";
  gameServices_.OnCloudLoadComplete.Raise();
  Frames(180);
  ASSERT_EQ(Active(), "StartMenu");
  const engine::GameObject* music = world_->Find("Music");
  ASSERT_NE(music, nullptr);
  const std::string tune = music->GetComponent<engine::AudioSource>()->clip;
  EXPECT_NE(std::find(ahead.begin(), ahead.end(), tune), ahead.end()) << tune;
  ASSERT_EQ(audio_.playing.size(), 1u);
  EXPECT_EQ(audio_.playing.begin()->second, tune);
  const auto* sfx = world_->Find("SFXPlayer")->GetComponent<screen_base::SFXPlayer>();
  for (const std::string& clip : {sfx->buttonSFX, sfx->panelSwipeSFX, sfx->coinSFX, sfx->starSFX}) {
    EXPECT_FALSE(clip.empty());
    EXPECT_NE(std::find(audio_.prepared.begin(), audio_.prepared.end(), clip),
              audio_.prepared.end())
        << clip;
  }
}

TEST_F(MenuScenes, LoadingOfflineShowsTheNoticeForSixSecondsBeforeTheStartUp) {
  reachability_.online = false;
  Open(scenes::kFirstScene);
  EXPECT_TRUE(Shown("InternetWarning"));
  EXPECT_TRUE(Drawn("No internet connection"));
  // Open has already run two frames, so this ends at 302 frames, about 5.03 seconds. The 62 after
  // it make 364, about 6.07 seconds, and the six-second mark lies between the two checks.
  Frames(5 * 60);
  EXPECT_FALSE(gameServices_.initialized);
  Frames(62);
  EXPECT_TRUE(gameServices_.initialized);
  EXPECT_TRUE(Shown("InternetWarning")) << "the notice stays until the screen changes";
  gameServices_.OnCloudLoadComplete.Raise();
  Frames(180);
  EXPECT_EQ(Active(), "StartMenu");
}

// ---- the start menu ----

// Every drawn part of a control answers a tap at its corners, the glyph on the badge's corner
// included, and no control is smaller than a finger.
TEST_F(MenuScenes, EveryShownControlAnswersOnAllItDraws) {
  // The first screen has the canvas's own shape at half its size; the second is taller, so its
  // width sets the scale.
  for (engine::ScreenInfo screen : {engine::ScreenInfo{540, 960}, engine::ScreenInfo{1080, 2340}}) {
    world_->Screen() = screen;
    Open("StartMenu");
    int checked = 0;
    for (engine::Button* button : world_->FindObjectsOfType<engine::Button>()) {
      const engine::GameObject& control = button->gameObject();
      if (!control.activeInHierarchy()) continue;
      std::vector<const engine::GameObject*> parts{&control};
      // Walks the control and its shown descendants level by level. The list grows during the
      // loop, so it is read by index: an iterator could be left dangling when push_back
      // reallocates.
      for (size_t i = 0; i < parts.size(); ++i)
        for (engine::GameObject* child : parts[i]->children())
          if (child->activeInHierarchy()) parts.push_back(child);
      for (const engine::GameObject* part : parts) {
        const auto* image = part->GetComponent<engine::Image>();
        // A part without a picture, or with a fully transparent one, draws nothing that could be
        // tapped.
        if (!image || image->color.a <= 0) continue;
        engine::Vec2 c[4];
        ASSERT_TRUE(world_->Ui().ScreenCorners(*part, c));
        const engine::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        if (mid.x < 0 || mid.x > screen.width || mid.y < 0 || mid.y > screen.height)
          continue;  // slid away
        for (const engine::Vec2& corner : c) {
          // Moves six hundredths of the way to the centre: with a corner at 100 and the centre at
          // 200, the tap lands at 106.
          const engine::Vec2 at = corner + (mid - corner) * 0.06f;  // just inside the corner
          // ScreenCorners measures y down from the top and RaycastTop up from the bottom, hence
          // the flip: 100 on a screen 960 high becomes 860. The hit may be a glyph or a caption,
          // so the loop below climbs to the nearest button above it.
          const engine::GameObject* hit =
              world_->Ui().RaycastTop({at.x, float(screen.height) - at.y});
          while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
          EXPECT_EQ(hit, &control) << control.name << "/" << part->name << " at " << at.x << ","
                                   << at.y << " on " << screen.width << "x" << screen.height;
          ++checked;
        }
      }
      engine::Vec2 c[4];
      ASSERT_TRUE(world_->Ui().ScreenCorners(control, c));
      // A control parked beyond the right edge has no place on the screen to test for size.
      if (c[0].x > screen.width) continue;
      // Canvas units per pixel, from the tighter of the two scales. At 540 x 960 both are 0.5,
      // which gives 2; at 1080 x 2340 they are 1 and about 1.22, which gives 1.
      const float unitsPerPixel = 1 / std::min(screen.width / 1080.f, screen.height / 1920.f);
      const float side = std::min(c[2].x - c[0].x, c[2].y - c[0].y) * unitsPerPixel;
      // The reach is 0.45 of the minimum width, just short of half, so the point stays inside a
      // minimum-sized area around the centre. At 2 units per pixel that is 0.225 times
      // kMinTouchUnits in pixels.
      if (side < engine::Button::kMinTouchUnits) {
        // Smaller than a finger: it still answers a finger's width from its centre.
        const float reach = engine::Button::kMinTouchUnits / unitsPerPixel * 0.45f;
        const engine::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        const engine::GameObject* hit =
            world_->Ui().RaycastTop({mid.x + reach, float(screen.height) - mid.y});
        while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
        EXPECT_EQ(hit, &control) << control.name << " is smaller than a finger";
      }
    }
    // Guards against a pass in which everything was skipped. With four corners per part, more than
    // 12 means at least four drawn parts were tested.
    EXPECT_GT(checked, 12);
  }
}

// A dialog's dim may be translucent, its card may not: nothing of the menu shows through.
TEST_F(MenuScenes, DialogCardsAreOpaque) {
  for (const char* scene : {"StartMenu"}) {
    Open(scene);
    BackKey();  // the exit dialog, over the sliding panels' cards
    Frames(1);
    int cards = 0;
    for (engine::Image* image : world_->FindObjectsOfType<engine::Image>()) {
      if (image->gameObject().name != "Card") continue;
      ++cards;
      const art::Image* picture = art::FindPicture(image->picture);
      ASSERT_NE(picture, nullptr) << scene << ": " << image->picture;
      // Byte offset of the centre pixel, with rows stored one after another and four bytes to a
      // pixel, alpha last. For a 4 x 2 picture that is (1 * 4 + 2) * 4 = 24, with its alpha at 27.
      const size_t middle =
          (size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)) * 4;
      EXPECT_EQ(picture->rgba[middle + 3], 255) << scene << ": the card's picture shows through";
      EXPECT_EQ(image->color.a, 1.f) << scene << ": the card's tint shows through";
    }
    // With no object named Card, the loop would have checked nothing and still passed.
    EXPECT_GE(cards, 1) << scene;
  }
}

// The badges follow the points in steps of 20: 0 gives badge 0 and 100 gives badge 5. 240 would
// make 12 but stays at the last one, 10. A wallet of 12345 is shown as 12.34K, with two decimals.
TEST_F(MenuScenes, MenuShowsRankBestScoreAndCoins) {
  struct Case {
    int elo;
    const char* name;
    const char* badge;
  };
  const Case cases[] = {{0, "Recruit", "rank_badge_0"},
                        {100, "Major", "rank_badge_5"},
                        {240, "Star Marshal", "rank_badge_10"}};
  for (const Case& c : cases) {
    SyncedVariables::EloLevel = c.elo;
    SyncedVariables::highScore = 1234;
    SyncedVariables::CoinWallet = 12345;
    Open("StartMenu");
    EXPECT_TRUE(Drawn(c.name)) << c.elo;
    EXPECT_EQ(Find("RankBadge").GetComponent<engine::Image>()->picture, c.badge) << c.elo;
    EXPECT_TRUE(Drawn("High Score\n1234"));
    EXPECT_TRUE(Drawn("12.34K"));
  }
  bool theme = false;
  for (const auto& [id, clip] : audio_.playing) theme |= clip == "title_theme";
  EXPECT_TRUE(theme);
}

// What a dialog shows: its texts and its buttons' names, in drawing order.
std::vector<std::string> Contents(const engine::GameObject& root) {
  // An object's own entries come before those of its children, and hidden children are listed too.
  // The root is left out. The result is a flat list, so two dialogs from different scenes can be
  // compared with one equality check.
  std::vector<std::string> out;
  for (engine::GameObject* child : root.children()) {
    if (auto* t = child->GetComponent<engine::Text>()) out.push_back("text " + t->text);
    if (child->GetComponent<engine::Button>()) out.push_back("button " + child->name);
    if (auto* i = child->GetComponent<engine::Image>(); i && !i->picture.empty())
      out.push_back("picture " + i->picture);
    for (auto& s : Contents(*child)) out.push_back(s);
  }
  return out;
}

TEST_F(MenuScenes, TheMenuAndTheResultScreenShowOneLockedDialog) {
  // One level short of the five that ranked play needs, so both screens answer with the dialog.
  SyncedVariables::CareerLevel = 4;
  std::vector<std::string> seen[2];
  const char* scenes[] = {"StartMenu", "GameOver"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(scenes[i]);
    Open(scenes[i]);
    Frames(60);
    Tap(i == 0 ? "RankedButton" : "PlayButton");
    ASSERT_TRUE(Shown("RankWarningPanel"));
    seen[i] = Contents(Find("RankWarningPanel"));
    for (const char* close : {"OkayButton", "CloseButton"}) {
      // The first close button has shut the dialog by the second turn, so it is opened again to
      // try the other one.
      if (!Shown("RankWarningPanel")) Tap(i == 0 ? "RankedButton" : "PlayButton");
      TapIn("RankWarningPanel", close);
      EXPECT_FALSE(Shown("RankWarningPanel")) << close;
    }
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_NE(std::find(seen[0].begin(), seen[0].end(), "text Ranked is locked"), seen[0].end());
}

TEST_F(MenuScenes, TheBackKeyClosesTheLockedDialogAndOpensNothingElse) {
  SyncedVariables::CareerLevel = 4;
  Open("StartMenu");
  Frames(60);
  Tap("RankedButton");
  ASSERT_TRUE(Shown("RankWarningPanel"));
  BackKey();
  // Lets a frame pass between the presses, so that the second is a new press and not part of the
  // first.
  Frames(1);
  EXPECT_FALSE(Shown("RankWarningPanel"));
  EXPECT_FALSE(Shown("ExitDialog")) << "one press, one dialog closed";
  BackKey();  // now the menu's own: the exit dialog
  Frames(1);
  EXPECT_TRUE(Shown("ExitDialog"));
}

TEST_F(MenuScenes, EveryRankBadgeSitsJustOverItsName) {
  // Gives left, top, right and bottom in pixels with y growing downwards, whichever way round the
  // two opposite corners come. The check inside is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  const auto rect = [this](const std::string& name) {
    engine::Vec2 c[4];
    EXPECT_TRUE(world_->Ui().ScreenCorners(Find(name), c)) << name;
    return std::array<float, 4>{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  };
  for (int rank = 0; rank <= 10; ++rank) {
    SCOPED_TRACE(rank);
    // Twenty points to a rank, so the loop covers 0 to 200 and shows all eleven badges.
    SyncedVariables::EloLevel = rank * 20;
    Open("StartMenu");
    const auto badge = rect("RankBadge"), name = rect("RankName"), title = rect("Title");
    // At 540 x 960 a pixel is two canvas units.
    EXPECT_GE(name[1] - badge[3], 0.f) << "the badge runs into its name";
    // Six pixels are twelve canvas units at this screen size.
    EXPECT_LE(name[1] - badge[3], 6.f) << "the badge floats over its name";
    EXPECT_GE(badge[1], title[3]) << "the badge runs into the title";
  }
}

TEST_F(MenuScenes, RankedPlayIsLockedBelowCareerLevelFive) {
  SyncedVariables::CareerLevel = 4;
  Open("StartMenu");
  EXPECT_EQ(Find("RankedButton").GetComponent<engine::Image>()->picture, "ranked_button_locked");
  Tap("RankedButton");
  EXPECT_TRUE(Shown("RankWarningPanel"));
  EXPECT_EQ(Shots("button"), 1);
  TapIn("RankWarningPanel", "OkayButton");
  EXPECT_FALSE(Shown("RankWarningPanel"));
  // Two seconds, longer than the way into a run takes further down, so a run started by mistake
  // would be seen here.
  Frames(120);
  EXPECT_EQ(Active(), "StartMenu");
  EXPECT_EQ(Settings().GetInt(keys::RoundsPlayed), 0);

  SyncedVariables::CareerLevel = 5;
  Open("StartMenu");
  EXPECT_EQ(Find("RankedButton").GetComponent<engine::Image>()->picture, "ranked_button_open");
  Tap("RankedButton");
  EXPECT_FALSE(Shown("RankWarningPanel"));
  // Half a second in, the menu is still active; at 90 frames the run must be. The round is counted
  // once, for the tap that was let through.
  Frames(30);
  EXPECT_EQ(Active(), "StartMenu") << "the fade plays first";
  Frames(60);
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(Settings().GetInt(keys::RoundsPlayed), 1);
}

TEST_F(MenuScenes, TheRankedOpeningIsCelebratedOnceTheFirstTimeTheMenuShowsAfterLevelFive) {
  // Looks the button up at every call, since each Open replaces the scene's objects.
  auto scale = [&] { return Find("RankedButton").transform.localScale.x; };
  SyncedVariables::CareerLevel = 4;
  Open("StartMenu");
  EXPECT_FALSE(Shown("RankedOpenNote"));
  // A second visit while ranked play is still locked, which must not use up the one celebration.
  Open("StartMenu");

  SyncedVariables::CareerLevel = 5;
  Open("StartMenu");
  ASSERT_TRUE(Shown("RankedOpenNote"));
  EXPECT_TRUE(Drawn("Ranked play is open!"));
  // The peak may fall on any frame, so the largest scale over a second and a half is kept instead
  // of sampling once.
  float most = 1;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    most = std::max(most, scale());
  }
  EXPECT_GT(most, 1.05f) << "the button lights up";
  Frames(600);
  EXPECT_FLOAT_EQ(scale(), 1) << "and settles";

  Open("StartMenu");
  EXPECT_FALSE(Shown("RankedOpenNote")) << "once";
  settings_->Write();  // as the program does at every scene change
  OpenStores();        // a restart of the program
  Open("StartMenu");
  EXPECT_FALSE(Shown("RankedOpenNote"));
}

TEST_F(MenuScenes, BackKeyOpensTheExitDialogOnlyWhenNothingElseIsOpen) {
  Open("StartMenu");
  BackKey();
  ASSERT_TRUE(Shown("ExitDialog"));
  EXPECT_FALSE(Shown("RankedButton"));
  BackKey();
  EXPECT_FALSE(Shown("ExitDialog")) << "the back key on the dialog means stay";
  EXPECT_TRUE(Shown("RankedButton"));
  EXPECT_EQ(quit_.quits, 0);
  Frames(1);
  BackKey();
  ASSERT_TRUE(Shown("ExitDialog"));
  TapIn("ExitDialog", "StayButton");
  EXPECT_FALSE(Shown("ExitDialog"));
  EXPECT_TRUE(Shown("RankedButton"));

  // Each open panel takes the press and closes itself; the dialog stays away.
  Tap("SettingsButton");
  ASSERT_TRUE(Shown("SettingsPanel"));
  BackKey();
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("ExitDialog"));

  Tap("RankArea");
  Frames(30);
  // This panel slides instead of being switched off, so its card's position tells open from
  // closed: 0 when in view, beyond 1000 when away.
  engine::GameObject& card = *Below(Find("RanksPanel"), "Card");
  EXPECT_FLOAT_EQ(card.transform.localPosition.x, 0) << "slid in";
  BackKey();
  Frames(30);
  EXPECT_GT(card.transform.localPosition.x, 1000) << "slid out";
  EXPECT_FALSE(Shown("ExitDialog"));
  // With the 30 frames above, this makes a second and a half since the panel closed. Until the
  // flag clears, the back key would still count as the panel's.
  Frames(60);  // the panel's flag clears a second after it closed

  BackKey();
  ASSERT_TRUE(Shown("ExitDialog"));
  TapIn("ExitDialog", "QuitButton");
  EXPECT_EQ(quit_.quits, 1);
}

TEST_F(MenuScenes, SoundAndControlSchemeHoldAfterARestart) {
  Open("StartMenu");
  Tap("SettingsButton");
  TapIn("SettingsPanel", "SoundButton");
  EXPECT_TRUE(world_->Audio().paused());
  TapIn("SettingsPanel", "HoldButton");
  EXPECT_EQ(SyncedVariables::MovementPreference, 1);
  TapIn("SettingsPanel", "CloseButton");
  EXPECT_FALSE(Shown("SettingsPanel"));

  Restart();
  // Turns the sound on by hand, so that finding it paused after the menu opens can only come from
  // the stored choice.
  world_->Audio().SetPaused(false);
  Open("StartMenu");
  EXPECT_TRUE(world_->Audio().paused()) << "sound stays off";
  Tap("SettingsButton");
  EXPECT_EQ(Find("SoundIcon").GetComponent<engine::Image>()->picture, "sound_icon_off");
  engine::GameObject& settings = Find("SettingsPanel");
  EXPECT_TRUE(Below(settings, "HoldButton")->Find("Check")->activeSelf());
  EXPECT_FALSE(Below(settings, "SwipeButton")->Find("Check")->activeSelf());
}

TEST_F(MenuScenes, TheSettingsLineUpAndLightTheChosenScheme) {
  Open("StartMenu");
  Tap("SettingsButton");
  engine::GameObject& settings = Find("SettingsPanel");
  const auto rect = [this](const engine::GameObject& o) {
    engine::Vec2 c[4];
    EXPECT_TRUE(world_->Ui().ScreenCorners(o, c)) << o.name;
    return std::array<float, 4>{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  };
  const auto sound = rect(*Below(settings, "SoundLabel")),
             toggle = rect(*Below(settings, "SoundButton"));
  // Compares the middles, since a label and its switch need not be equally tall.
  EXPECT_NEAR((sound[1] + sound[3]) / 2, (toggle[1] + toggle[3]) / 2, 1.0f)
      << "Sound stands level with its switch";
  // The two headings line up with each other.
  engine::GameObject& controlsLabel = *Below(settings, "ControlsLabel");
  EXPECT_EQ(controlsLabel.GetComponent<engine::Text>()->align,
            Below(settings, "SoundLabel")->GetComponent<engine::Text>()->align);
  // Equal alignment and equal left edges are both needed: texts aligned differently in boxes that
  // start together would not line up.
  EXPECT_NEAR(rect(controlsLabel)[0], sound[0], 1.0f);

  for (const char* chosen : {"HoldButton", "SwipeButton"}) {
    SCOPED_TRACE(chosen);
    TapIn("SettingsPanel", chosen);
    Frames(1);
    engine::GameObject& b = *Below(settings, chosen);
    ASSERT_TRUE(b.Find("Check")->activeInHierarchy());
    const auto tick = rect(*b.Find("Check")), caption = rect(*b.Find("Text"));
    // Two rectangles are apart when one ends before the other begins, across or down. A tick
    // spanning 100 to 120 and a caption starting at 130 pass on the first test alone; touching
    // edges count as apart.
    const bool apart = tick[2] <= caption[0] || caption[2] <= tick[0] || tick[3] <= caption[1] ||
                       caption[3] <= tick[1];
    EXPECT_TRUE(apart) << "the tick lies on the caption";
    const engine::Color lit = Below(settings, chosen)->GetComponent<engine::Image>()->color;
    const engine::Color other =
        Below(settings, std::string(chosen) == "HoldButton" ? "SwipeButton" : "HoldButton")
            ->GetComponent<engine::Image>()
            ->color;
    // The three channels are added up, so any change of tint that brightens the plate by more than
    // 0.2 in total will do.
    EXPECT_GT(lit.r + lit.g + lit.b, other.r + other.g + other.b + 0.2f)
        << "the chosen plate is lit";
  }
}

TEST_F(MenuScenes, HowToPlayLeadsToTheTutorialThroughTheTransition) {
  Open("StartMenu");
  Tap("SettingsButton");
  TapIn("SettingsPanel", "TutorialButton");
  EXPECT_FALSE(Shown("SettingsPanel"));
  // As with the ranked button, the menu is still active after half a second and the new scene by a
  // second and a half.
  Frames(30);
  EXPECT_EQ(Active(), "StartMenu");
  Frames(60);
  EXPECT_EQ(Active(), "Tutorial");
}

TEST_F(MenuScenes, SocialLinksPayOnceAndTheCheckMarkStays) {
  Open("StartMenu");
  Tap("SocialButton");
  Frames(30);
  engine::GameObject& row = *Below(Find("SocialPanel"), "RateUsGoogle");
  TapAt(*row.Find("LinkButton"));
  // The coins arrive with the press, before the check mark does.
  EXPECT_EQ(SyncedVariables::CoinWallet, 300);
  ASSERT_EQ(links_.opened.size(), 1u);
  // A little over one second, the time after which the mark replaces the button.
  Frames(70);
  EXPECT_TRUE(row.Find("CheckMark")->activeSelf()) << "a second after the press";
  EXPECT_FALSE(row.Find("LinkButton")->activeSelf());

  Restart();
  Open("StartMenu");
  // Found anew, because the restart left the scene that the earlier row belonged to.
  engine::GameObject& again = *Below(Find("SocialPanel"), "RateUsGoogle");
  EXPECT_TRUE(again.Find("CheckMark")->activeSelf());
  EXPECT_FALSE(again.Find("LinkButton")->activeSelf());
  EXPECT_EQ(SyncedVariables::CoinWallet, 300);
}

TEST_F(MenuScenes, HiddenRewardAfterAMinuteOnceAndTheCoinCap) {
  Open("StartMenu");
  // With Open's two frames this is 3542, about 59 seconds. The 70 that follow make 3612, or 60.2
  // seconds, just past the minute.
  Frames(59 * 60);
  EXPECT_FALSE(Shown("EasterEggPanel"));
  Frames(70);
  ASSERT_TRUE(Shown("EasterEggPanel"));
  TapIn("EasterEggPanel", "Egg");
  EXPECT_EQ(SyncedVariables::CoinWallet, 1000);
  EXPECT_FALSE(Shown("EasterEggPanel"));
  Open("StartMenu");
  Frames(61 * 60);
  EXPECT_FALSE(Shown("EasterEggPanel")) << "never again after the claim";

  // Six above the cap and still within a 32-bit int. Opening the menu is enough to bring the
  // wallet down to 999999999.
  SyncedVariables::CoinWallet = 1000000005;
  Open("StartMenu");
  EXPECT_EQ(SyncedVariables::CoinWallet, 999999999);
}

}  // namespace
