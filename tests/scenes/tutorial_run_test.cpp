// The guided tutorial run as a whole, on the null backend, in both control schemes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/game_layout.h"
#include "scenes/scenes.h"
#include "scenes/tutorial.h"
#include "support/game_fixture.h"
#include "tutorial/tutorial_event_shredder.h"
#include "tutorial/tutorial_event_spawner.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_move.h"
#include "tutorial/tutorial_spaceship.h"

namespace scenes {
namespace {

using player_data::SyncedVariables;

// WaitForText and the checks compare the panel text as a whole, so these must match what the
// manager shows to the letter, line break included. The swipe mode texts are written out in the
// tests themselves.
constexpr const char* kHoldStart = "Hold The Left Side of The Screen to Stay on Left";
constexpr const char* kHoldMiddle = "Release to Stay on Middle";
constexpr const char* kHoldRight = "Hold The Right Side of The Screen to Stay on Right";
constexpr const char* kDone =
    "Nice job, you are ready to play!\n(You can change your controls in Settings)";

// The helpers look objects up in the world on each call and keep no pointers: a crash loads the
// scene again, and a pointer taken before it would then point at a destroyed object.
class TutorialRun : public testsupport::GameTest {
 protected:
  // The preference is static and outlives the world, so it goes back to 0 (swipe mode) here;
  // otherwise a hold mode test would leave its scheme to the next one.
  void TearDown() override {
    SyncedVariables::MovementPreference = 0;
    GameTest::TearDown();
  }
  // A preference of 0 gives swipe mode, 1 gives hold mode. It and the screen size are set before
  // the scene is loaded, so the tutorial is built for them. StartMenu holds one marker object,
  // enough to tell that it was opened. Two frames run before the return, so a test can read the
  // panel at once.
  void Load(int preference) {
    SyncedVariables::MovementPreference = preference;
    world_->RegisterScene("Tutorial", BuildTutorial);
    world_->RegisterScene("StartMenu", [](engine::Scene& s) { s.Create("StartMenuMarker"); });
    world_->Screen() = {540, 960};
    world_->LoadScene("Tutorial");
    Frames(2);
  }
  std::string Text() const {
    auto* m = world_->FindObjectOfType<tutorial::TutorialManager>();
    return m && m->TutorialPanel ? m->TutorialPanel->text : "<none>";
  }
  // False both for an object that is missing and for one that is inactive or has an inactive
  // parent.
  bool Shown(const std::string& name) const {
    auto* o = world_->Find(name);
    return o && o->activeInHierarchy();
  }
  bool AnyMarkerShown() const {
    return Shown("LeftHighlight") || Shown("MidHighlight") || Shown("RightHighlight");
  }
  tutorial::TutorialSpaceship* Ship() const {
    return world_->FindObjectOfType<tutorial::TutorialSpaceship>();
  }
  int Count(const std::string& tag) const {
    return static_cast<int>(world_->FindGameObjectsWithTag(tag).size());
  }
  // Counts the teleport effects present at this moment, not those ever started, so a test compares
  // the number before and after a move. The name comparison adds 0 or 1.
  int Teleports() const {
    int n = 0;
    for (auto* p : world_->FindObjectsOfType<engine::ParticleSystem>())
      n += p->gameObject().name == "TeleportParticleSystemViolet";
    return n;
  }
  // Steps until the panel reads `text`; false if the ship crashed first or it never came.
  bool WaitForText(const std::string& text, int maxFrames = 60 * 8) {
    // At 60 frames a second the default limit is 480 frames, or 8 s.
    for (int i = 0; i < maxFrames; ++i) {
      if (Text() == text) return true;
      // The text is compared first, so a step reached in the very frame of a crash still counts as
      // reached. A missing ship is no crash.
      if (Ship() && Ship()->dead) return false;
      // Checked on every frame waited, so a marker that only flashes up between two steps is
      // caught as well. EXPECT is used because ASSERT needs a function that returns void.
      if (SyncedVariables::MovementPreference != 0) {
        EXPECT_FALSE(AnyMarkerShown()) << "hold mode shows no marker";
      }
      Frames(1);
    }
    // The last frame stepped in the loop has not been looked at yet.
    return Text() == text;
  }
  // Pixel centre (y up) of a UI element.
  engine::Vec2 CentreOf(const std::string& name) {
    engine::GameObject* o = world_->Find(name);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre. Corners count y from
    // the top and the pointer from the bottom: on a screen 960 high, a centre 700 from the top is
    // returned as y 260. An element that is missing or has no corners gives a point off the
    // screen.
    engine::Vec2 c[4];
    if (!o || !world_->Ui().ScreenCorners(*o, c)) return {-1, -1};
    return {(c[0].x + c[2].x) / 2, world_->Screen().height - (c[0].y + c[2].y) / 2};
  }
  // The pointer stays down when this returns, so the button is held through the following frames
  // until Release.
  void Press(const std::string& button) {
    world_->Input().BeginFrame();
    world_->Input().PointerPressed(CentreOf(button));
    world_->Step(kFrame);
  }
  void Release(const std::string& button) {
    world_->Input().BeginFrame();
    world_->Input().PointerReleased(CentreOf(button));
    world_->Step(kFrame);
  }
  // A drag of 60 pixels in the middle of the screen, over three frames.
  void Swipe(float dx) {
    // Starts at the centre of the 540 x 960 screen that Load sets. Press, move and release each
    // get an input frame and a step of their own, so the game sees a movement and not just two
    // ends. The sign of dx is the direction: -60 ends at x 210, a swipe to the left.
    const engine::Vec2 from{270, 480};
    world_->Input().BeginFrame();
    world_->Input().PointerPressed(from);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().SetPointer({from.x + dx, from.y});
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().PointerReleased({from.x + dx, from.y});
    world_->Step(kFrame);
  }
};

// The back key leads out to the menu; a crash says why the tutorial starts over.
TEST_F(TutorialRun, TheBackKeyLeavesAndACrashSaysWhyItRestarts) {
  Load(0);
  Frames(60);
  ASSERT_NE(Ship(), nullptr);
  Ship()->Death();  // as a bar does
  // The crash plays out in slow motion before the scene is loaded again, about 80 frames in all,
  // so 120 leave some room. The ship is looked up anew afterwards, since the one that crashed is
  // gone.
  Frames(120);
  ASSERT_NE(Ship(), nullptr) << "reloaded";
  EXPECT_FALSE(Ship()->dead);
  // The notice belongs to the world and is still there after the scene was replaced.
  EXPECT_NE(world_->Notice().find("try that step again"), std::string::npos) << world_->Notice();
  world_->Input().BeginFrame();
  world_->Input().KeyPressed(engine::Key::Escape);
  world_->Step(kFrame);
  // The release comes in an input frame after the press. The 120 frames then cover the transition
  // to the menu.
  world_->Input().BeginFrame();
  world_->Input().KeyReleased(engine::Key::Escape);
  Frames(120);
  EXPECT_TRUE(Shown("StartMenuMarker"));
}

TEST_F(TutorialRun, DrawsTheSkyTheShipOnItsLaneAndTheInstructionOnScreen) {
  Load(0);
  bool sky = false, ship = false, marker = false;
  // Points into the draw list of the last frame, which the next rendered frame would replace, so
  // no frame may run between the loop and the checks below.
  const engine::DrawCommand* instruction = nullptr;
  for (const auto& cmd : render_.last.commands) {
    sky |= cmd.picture == "starfield";
    ship |= cmd.picture == "Default";
    marker |= cmd.picture == "ring";
    if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.text == "Swipe Left") instruction = &cmd;
  }
  EXPECT_TRUE(sky && ship && marker);
  ASSERT_NE(instruction, nullptr);
  // The whole text box has to fit, not just its corner: boxes count y from the top, so its lower
  // edge may reach 480 at most.
  EXPECT_GE(instruction->boxX, 0);
  EXPECT_GE(instruction->boxY, 0);
  EXPECT_LE(instruction->boxX + instruction->boxW, 540);
  EXPECT_LE(instruction->boxY + instruction->boxH, 960 / 2) << "in the top half, clear of the ship";
  EXPECT_FLOAT_EQ(Ship()->gameObject().Position().y, layout::kShipY);
}

TEST_F(TutorialRun, HoldModeRunsToTheEndAndOpensTheStartMenu) {
  Load(1);
  EXPECT_EQ(Text(), kHoldStart);
  EXPECT_FALSE(AnyMarkerShown());
  ASSERT_TRUE(Shown("ButtonLeft") && Shown("ButtonRight"));

  // One press is held from here to Release, across the glide and the first event. The lanes are at
  // x -5, 0 and 5, and 20 frames are enough for the glide to end exactly on -5.
  Press("ButtonLeft");
  Frames(20);
  EXPECT_FLOAT_EQ(Ship()->gameObject().Position().x, -5);
  ASSERT_TRUE(WaitForText(kHoldMiddle));
  Release("ButtonLeft");
  // Only the one frame inside Release has passed: letting go puts the ship in the middle at once,
  // without a glide.
  EXPECT_FLOAT_EQ(Ship()->gameObject().Position().x, 0);
  ASSERT_TRUE(WaitForText(kHoldRight));
  Press("ButtonRight");
  // The flag must still be unset while the last event is on its way, and set once the closing text
  // is up. Leaving during the last step therefore does not count as having played.
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 0);
  ASSERT_TRUE(WaitForText(kDone));
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 1);
  EXPECT_TRUE(Shown("Fireworks"));
  EXPECT_FALSE(AnyMarkerShown());

  // The start menu follows 4 s later, through the 1 s transition.
  Frames(60 * 4);
  // 240 frames after the closing text the transition has yet to finish; 70 more, 310 in all, go
  // past the 5 s of delay and transition together.
  EXPECT_EQ(world_->ActiveScene()->name(), "Tutorial");
  Frames(60 * 1 + 10);
  EXPECT_EQ(world_->ActiveScene()->name(), "StartMenu");
}

TEST_F(TutorialRun, SwipeModeRunsToTheEndWithTheLaneMarkers) {
  Load(0);
  EXPECT_EQ(Text(), "Swipe Left");
  EXPECT_TRUE(Shown("LeftHighlight"));
  EXPECT_FALSE(Shown("MidHighlight") || Shown("RightHighlight"));
  EXPECT_FALSE(Shown("ButtonLeft") || Shown("ButtonRight"));

  // The marker shows the lane to go to next. From the left lane it takes two swipes to the right
  // to reach the right lane, one for each of the remaining steps, hence "Again" in the last text.
  Swipe(-60);
  ASSERT_TRUE(WaitForText("Swipe Right"));
  EXPECT_FALSE(Shown("LeftHighlight"));
  EXPECT_TRUE(Shown("MidHighlight"));
  Swipe(60);
  ASSERT_TRUE(WaitForText("Swipe Right Again"));
  EXPECT_TRUE(Shown("RightHighlight"));
  EXPECT_FALSE(Shown("MidHighlight"));
  Swipe(60);
  ASSERT_TRUE(WaitForText(kDone));
  EXPECT_FALSE(AnyMarkerShown());
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 1);
  EXPECT_GT(Count("rocket"), 0) << "the ship fired all along";
  Frames(60 * 5 + 10);
  EXPECT_EQ(world_->ActiveScene()->name(), "StartMenu");
}

TEST_F(TutorialRun, EitherFirstMoveBringsTheFirstEventHalfASecondLater) {
  // The first instruction asks for a left swipe, but a right one starts the events just the same.
  // Each round loads the scene afresh, so no event of the round before is counted.
  for (float dx : {-60.f, 60.f}) {
    SCOPED_TRACE(dx);
    Load(0);
    Swipe(dx);
    Frames(25);  // with the swipe's frames, just under 0.5 s
    EXPECT_EQ(Count(kTutorialEventNames[0]), 0);
    // The swipe took 3 frames, so 28 had passed at the check above (0.47 s) and 34 have at the
    // next one (0.57 s); the event must appear between the two.
    Frames(6);
    EXPECT_EQ(Count(kTutorialEventNames[0]), 1);
    auto* spawner = world_->FindObjectOfType<tutorial::TutorialEventSpawner>();
    auto* body = world_->FindWithTag(kTutorialEventNames[0])->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body->velocity().y, -16);
    // Stretched to the 18 x 32 view of a 9:16 screen.
    EXPECT_FLOAT_EQ(spawner->Screenheight, 32);
    // The width follows from the height and the screen: 32 * 540 / 960 = 18.
    EXPECT_FLOAT_EQ(spawner->Screenwidth, 18);
  }
}

// What reaches the remover, with the step counter before: the step shown next.
struct RemoverCase {
  int eventIndex;  // -1: an object of no event
  int counterBefore;
  int counterAfter;
  const char* text;
};

// GoogleTest finds this by argument type and prints the case with it when a test fails, so it has
// to stay in the namespace of RemoverCase.
void PrintTo(const RemoverCase& c, std::ostream* os) {
  *os << "event " << c.eventIndex << ", counter " << c.counterBefore << " -> " << c.counterAfter;
}

// TutorialRun is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class TutorialRemover : public TutorialRun, public ::testing::WithParamInterface<RemoverCase> {};

TEST_P(TutorialRemover, AdvancesOneStepAndTheMiddleEventAlwaysLeadsToStepTwo) {
  const RemoverCase c = GetParam();
  Load(0);
  auto* shredder = world_->FindObjectOfType<tutorial::TutorialEventShredder>();
  auto* spawner = world_->FindObjectOfType<tutorial::TutorialEventSpawner>();
  ASSERT_TRUE(shredder && spawner);
  // Sets the counter by hand, so any step can be tried without playing up to it.
  shredder->events = c.counterBefore;
  engine::GameObject* o = nullptr;
  if (c.eventIndex >= 0) {
    o = &world_->Instantiate(*spawner->Events[size_t(c.eventIndex)],
                             {0, layout::kEventShredderY + 6, 0});
  } else {
    // An object that is no tutorial event but has the collision bits of one, so the remover
    // touches it in the same way.
    o = &world_->CreateObject("Stray");
    o->transform.localPosition = {0, layout::kEventShredderY + 6, 0};
    o->AddComponent<engine::Rigidbody>();
    auto& box = o->AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.categoryBits = layout::kCatEvent;
    box.maskBits = layout::kCatRemover;
  }
  // From 6 units above the remover at 16 units a second it arrives after about 0.375 s, or 23
  // frames; the 40 below leave time for the removal.
  o->GetComponent<engine::Rigidbody>()->SetVelocity({0, -16});
  // The object is destroyed during the frames below, so from then on only the watch may be asked
  // about it, not the pointer.
  const engine::AliveWatch gone = o->Watch();
  Frames(40);
  EXPECT_TRUE(gone.expired()) << "removed with its children";
  EXPECT_EQ(shredder->events, c.counterAfter) << "one step per event";
  EXPECT_EQ(Text(), c.text);
}

// Event 1 sets the counter to 2 whatever it was, from 5 as well as from 0. The others add one, the
// stray object included: 0 to 1, 1 to 2, 3 to 4. At 4, past the last step, the panel shows the
// first instruction again.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialRemover,
                         ::testing::Values(RemoverCase{1, 5, 2, "Swipe Right Again"},
                                           RemoverCase{1, 0, 2, "Swipe Right Again"},
                                           RemoverCase{0, 1, 2, "Swipe Right Again"},
                                           RemoverCase{2, 0, 1, "Swipe Right"},
                                           RemoverCase{-1, 0, 1, "Swipe Right"},
                                           RemoverCase{0, 3, 4, "Swipe Left"}));

// A crash sends the player back to the step that was failed, not to the beginning.
TEST_F(TutorialRun, ACrashOnTheThirdEventRestartsThatStepAndLeavesTheFlag) {
  Load(1);
  Press("ButtonLeft");
  ASSERT_TRUE(WaitForText(kHoldMiddle));
  Release("ButtonLeft");
  ASSERT_TRUE(WaitForText(kHoldRight));
  // Stay in the middle: the third event's bar covers it.
  player_data::CoinScript::coin_amount = 3;
  // The new scene has a ship of the same kind, so a lookup could not tell whether the old one
  // went; the watch can.
  const engine::AliveWatch oldShip = Ship()->gameObject().Watch();
  int i = 0;
  while (!Ship()->dead && i++ < 60 * 6) Frames(1);
  ASSERT_TRUE(Ship()->dead);
  EXPECT_TRUE(tutorial::TutorialSpaceship::deadoncollider);
  // The 3 coins set above are lost in the crash.
  EXPECT_EQ(player_data::CoinScript::coin_amount, 0);
  // Slow motion scales the physics step along with the time, 0.02 * 0.3 = 0.006, so the number of
  // physics steps per real second stays the same.
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.3);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.006);
  EXPECT_FALSE(Shown("ButtonLeft") || Shown("ButtonRight"));
  EXPECT_FALSE(Shown("EngineTrail"));
  // back() must not be called on an empty list, so with no sound at all an empty name is compared
  // and the check fails cleanly.
  EXPECT_EQ(audio_.shots.empty() ? "" : audio_.shots.back().clip, "death");

  // 0.4 s of game time at 0.3: about 80 frames.
  Frames(90);
  EXPECT_TRUE(oldShip.expired()) << "the scene was loaded again";
  EXPECT_EQ(world_->ActiveScene()->name(), "Tutorial");
  EXPECT_EQ(Text(), kHoldRight) << "the third step again";
  // Both time values live in the world and not in the scene, so loading alone would not reset
  // them, and the new try would run in slow motion.
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  EXPECT_FALSE(Ship()->dead);
  EXPECT_TRUE(Shown("ButtonLeft") && Shown("ButtonRight"));
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 0);
  // Its event comes again, and passed on the right it ends the tutorial.
  Press("ButtonRight");
  EXPECT_TRUE(WaitForText(kDone));
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::TutorialPlayed), 1);
}

// In swipe mode the middle step starts from the left lane, as it did the first time.
TEST_F(TutorialRun, ASwipeModeCrashOnTheMiddleStepPutsTheShipBackOnTheLeft) {
  Load(0);
  Swipe(-60);
  ASSERT_TRUE(WaitForText("Swipe Right"));
  Frames(30);
  Ship()->Death();
  Frames(120);
  ASSERT_EQ(Text(), "Swipe Right");
  // The step asks for one swipe to the right into the middle. From the middle lane that same swipe
  // would end on the right, so the ship has to start on the left again.
  EXPECT_FLOAT_EQ(Ship()->gameObject().Position().x, -5);
  EXPECT_FALSE(Shown("LeftHighlight"));
  EXPECT_TRUE(Shown("MidHighlight"));
  Swipe(60);
  EXPECT_TRUE(WaitForText("Swipe Right Again"));
}

// A way out on screen, for a touch player with no back key: it leads to the menu, and a tutorial
// opened afterwards starts from its first step.
TEST_F(TutorialRun, ItsExitButtonLeadsOutAndTheNextOneStartsAtTheBeginning) {
  Load(1);
  Press("ButtonLeft");
  ASSERT_TRUE(WaitForText(kHoldMiddle));
  Release("ButtonLeft");
  ASSERT_TRUE(WaitForText(kHoldRight));
  Frames(30);
  // Crashing on the third step first makes the tutorial remember a step other than the first;
  // without it the last check would hold even if nothing were forgotten on the way out.
  Ship()->Death();
  Frames(120);
  ASSERT_EQ(Text(), kHoldRight);
  ASSERT_TRUE(Shown("ExitButton"));
  // Press and release on the same button make up the click.
  Press("ExitButton");
  Release("ExitButton");
  Frames(120);
  EXPECT_TRUE(Shown("StartMenuMarker"));
  world_->LoadScene("Tutorial");
  Frames(2);
  EXPECT_EQ(Text(), kHoldStart);
}

TEST_F(TutorialRun, HoldingBothSidesThenReleasingOneGlidesToTheOther) {
  Load(1);
  auto* move = world_->FindObjectOfType<tutorial::TutorialMove>();
  engine::GameObject& ship = Ship()->gameObject();
  // The move methods are called directly, because Press and Release drive a single pointer and
  // could not hold both sides at once.
  move->MoveLeft();
  Frames(1);
  EXPECT_EQ(Teleports(), 1) << "every glide begins with a teleport effect";
  EXPECT_TRUE(Ship()->Animation->IsPlaying("Flip Left Animation"));
  Frames(15);
  EXPECT_FLOAT_EQ(ship.Position().x, -5);
  move->MoveRight();
  Frames(10);
  EXPECT_FLOAT_EQ(ship.Position().x, -5) << "both held: no glide";
  // Taken as a difference, since effects of the first glide may still be around.
  const int before = Teleports();
  move->ReleaseLeft();
  // No frame has run since the release: the ship jumps from -5 to the middle within the call, and
  // glides on to 5 in the frames that follow.
  EXPECT_FLOAT_EQ(ship.Position().x, 0);
  EXPECT_TRUE(Ship()->Animation->IsPlaying("Flip Right Animation"));
  Frames(1);
  EXPECT_EQ(Teleports(), before + 2) << "one where it left, one as the glide right begins";
  EXPECT_GT(ship.Position().x, 0);
  Frames(15);
  EXPECT_FLOAT_EQ(ship.Position().x, 5);
}

}  // namespace
}  // namespace scenes
