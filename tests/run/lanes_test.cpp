// Lanes: the glide and snap back of Move, the swipe-to-lane translator and the desktop keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "player_data/synced_variables.h"
#include "run/move.h"
#include "run/movement_controller.h"
#include "run/player_controller.h"
#include "run/spaceship.h"
#include "run/swipe_manager.h"
#include "support/game_fixture.h"

namespace run {
namespace {

using engine::GameObject;
using engine::InputState;
using engine::Key;
using engine::Vec2;

// The height of the ship's row. Glides and snaps change x only, so whole positions are compared
// against it.
constexpr float kShipY = -12;
// The clips are added, and later looked up, by these names, so they must match the names the
// ship's script plays.
constexpr const char* kFlipLeft = "Flip Left Animation";
constexpr const char* kFlipRight = "Flip Right Animation";

// Without the detector nothing else writes the swipe flags, so a test can set and clear them by
// hand.
struct Options {
  bool detector = true;          // a SwipeManager feeds the translator
  bool translatorFirst = false;  // the translator updates before the detector
};

class Lanes : public testsupport::GameTest {
 protected:
  // The clip lasts 0.05 seconds, three frames at 60 a second. That is much shorter than a glide,
  // which lets a test tell a flip that is over from one that was started again.
  static engine::ClipPtr Flip(const char* name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->Add("", engine::AnimProperty::RotationY, {{0, 0}, {0.05f, 180}});
    return clip;
  }

  // The ranked run's lane objects, built as a scene builds them.
  void Build(Options o = {}) {
    world_->RegisterScene("Lanes", [this, o](engine::Scene& scene) {
      ship = &scene.Create("SpaceShip");
      ship->SetTag("SpaceShip");
      ship->transform.localPosition = {0, kShipY, 0};
      flips = &ship->AddComponent<engine::Animation>();
      flips->AddClip(Flip(kFlipLeft));
      flips->AddClip(Flip(kFlipRight));
      auto& spaceship = ship->AddComponent<Spaceship>();
      spaceship.Animation = flips;
      spaceship.enabled = false;  // no firing or power-up start-up: only its flips are used here

      // Templates are not found by tag: the tests count no Teleport or rocket right after Build,
      // so each one counted later is a copy that a move spawned.
      auto& teleport = scene.CreateTemplate("Teleport");
      teleport.SetTag("Teleport");
      auto& rocket = scene.CreateTemplate("Rocket");
      rocket.SetTag("rocket");
      // The fired copy needs a body to carry its launch velocity.
      rocket.AddComponent<engine::Rigidbody>();

      revivePanel = &scene.Create("RevivePanel");
      revivePanel->SetActive(false);

      auto& canvas = scene.Create("Canvas");
      canvas.AddComponent<engine::Canvas>();
      leftButton = &scene.Create("ButtonLeft", &canvas);
      rightButton = &scene.Create("ButtonRight", &canvas);
      for (GameObject* b : {leftButton, rightButton}) {
        // The highlights are children of these hidden buttons, so a highlight is on screen only
        // when both it and its button are active.
        b->SetActive(false);
        b->AddComponent<engine::Image>();
      }
      highlightLeft = &scene.Create("HighlightLeft", leftButton).AddComponent<engine::Image>();
      highlightRight = &scene.Create("HighlightRight", rightButton).AddComponent<engine::Image>();
      highlightLeft->gameObject().SetActive(false);
      highlightRight->gameObject().SetActive(false);

      GameObject& swipeObject = scene.Create("SwipeManager");
      swipeObj = &swipeObject;
      // Components of one object update in the order they were added, so the moment of this call
      // decides whether the translator reads the swipe flags before or after the detector writes
      // them in a frame.
      auto addTranslator = [&] { translator = &swipeObject.AddComponent<PlayerController>(); };
      if (o.translatorFirst) addTranslator();
      if (o.detector) swipeObject.AddComponent<SwipeManager>();
      if (!o.translatorFirst) addTranslator();
      moveManager = &scene.Create("MoveManager");

      GameObject& mover = scene.Create("ShipMover");
      move = &mover.AddComponent<Move>();
      move->SpaceShip = ship;
      move->TeleportParticleSystemViolet = &teleport;
      move->rocketPref = &rocket;
      move->highlightLeft = highlightLeft;
      move->highlightRight = highlightRight;
      move->revivePanel = revivePanel;
      // The translator drives the object that carries Move, not the empty one named MoveManager.
      // The control scheme gets that empty one, so hold mode can hide it without stopping Move.
      translator->moveManager = &mover;

      auto& scheme = scene.Create("MovementController").AddComponent<MovementController>();
      scheme.leftButton = leftButton;
      scheme.rightButton = rightButton;
      scheme.SwipeManager = swipeObj;
      scheme.MoveManager = moveManager;
    });
    world_->LoadScene("Lanes");
    // The first frame runs the start code. Nothing above sets spaceshipScript, so the check after
    // it proves that Move found the script through its SpaceShip.
    Frames(1);
    ASSERT_EQ(move->spaceshipScript, ship->GetComponent<Spaceship>());
  }

  // One frame with input given by `f`.
  void Frame(const std::function<void(InputState&)>& f) {
    world_->Input().BeginFrame();
    f(world_->Input());
    world_->Step(kFrame);
  }
  // A mouse drag of `delta` pixels: down in one frame, moved while held in the next.
  void Drag(Vec2 delta, Vec2 from = {540, 900}) {
    Frame([&](InputState& in) { in.PointerPressed(from); });
    Frame([&](InputState& in) { in.SetPointer(from + delta); });
  }
  // The release happens where the drag ended, so it adds no movement of its own. A whole swipe
  // takes three frames, and the ship may already be gliding when it returns.
  void Swipe(float dx) {
    Drag({dx, 0});
    Frame([](InputState& in) { in.PointerReleased(in.mousePosition()); });
  }
  // The press and the release fall in separate frames, so the press is seen as a key that went
  // down before it comes up again.
  void Tap(Key k) {
    Frame([k](InputState& in) { in.KeyPressed(k); });
    Frame([k](InputState& in) { in.KeyReleased(k); });
  }

  float ShipX() const { return ship->Position().x; }
  int Count(const char* tag) const {
    return static_cast<int>(world_->FindGameObjectsWithTag(tag).size());
  }
  bool Shown(engine::Image* image) const { return image->gameObject().activeInHierarchy(); }

  // These point into the scene that Build loads. A test that calls TearDown and SetUp must call
  // Build again before using them.
  GameObject* ship = nullptr;
  engine::Animation* flips = nullptr;
  GameObject* revivePanel = nullptr;
  GameObject *leftButton = nullptr, *rightButton = nullptr, *swipeObj = nullptr,
             *moveManager = nullptr;
  engine::Image *highlightLeft = nullptr, *highlightRight = nullptr;
  PlayerController* translator = nullptr;
  Move* move = nullptr;
};

// ---- the translator ----

TEST_F(Lanes, TheTranslatorMapsSwipesToMoves) {
  // The held flags before each swipe are chosen so that every call, or its absence, shows.
  struct Row {
    // Lane 0 is left, 1 the middle and 2 right. A swipe toward the middle releases the held side,
    // and a swipe away from it starts a move.
    int lane;
    bool right;
    bool heldLeft, heldRight;    // before
    bool leftAfter, rightAfter;  // after
    int laneAfter;
  };
  // A release shows as a preset flag going down, a move as a clear flag going up. The two edges
  // differ: right in lane 2 calls nothing, while left in lane 0 calls MoveLeft again, which leaves
  // the lane as it was.
  const Row rows[] = {
      {0, true, true, false, false, false, 1},   // ReleaseLeft
      {1, true, false, false, false, true, 2},   // MoveRight
      {2, true, false, false, false, false, 2},  // nothing
      {2, false, false, true, false, false, 1},  // ReleaseRight
      {1, false, false, false, true, false, 0},  // MoveLeft
      {0, false, false, false, true, false, 0},  // MoveLeft again
  };
  Build({.detector = false});
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "lane " << r.lane << (r.right ? " right" : " left"));
    translator->desiredLane = r.lane;
    move->continueMoveLeft = r.heldLeft;
    move->continueMoveRight = r.heldRight;
    (r.right ? Shared().swipeRight : Shared().swipeLeft) = true;
    Frames(1);
    // With no detector in the scene nothing else lowers the flags, and one left up would count as
    // another swipe in the next row.
    Shared().swipeLeft = Shared().swipeRight = false;
    EXPECT_EQ(translator->desiredLane, r.laneAfter);
    EXPECT_EQ(move->continueMoveLeft, r.leftAfter);
    EXPECT_EQ(move->continueMoveRight, r.rightAfter);
  }
}

TEST_F(Lanes, SwipesWalkTheShipThroughTheLanesWhicheverUpdatesFirst) {
  struct Step {
    float dx;
    int lane;
    float x;  // once the glide is over
  };
  // From the middle, 30 pixels right lead to lane 2 at x 5, and a second such swipe changes
  // nothing. The last step, half a pixel, is below the ten-pixel limit and must leave the ship in
  // the middle.
  const Step steps[] = {{30, 2, 5},   {30, 2, 5}, {-30, 1, 0}, {-30, 0, -5},
                        {-30, 0, -5}, {30, 1, 0}, {0.5f, 1, 0}};
  for (bool translatorFirst : {false, true}) {
    SCOPED_TRACE(translatorFirst ? "translator first" : "detector first");
    // Both orders start from a new world, with the ship and desiredLane back in the middle.
    TearDown();
    SetUp();
    Build({.translatorFirst = translatorFirst});
    for (const Step& s : steps) {
      SCOPED_TRACE(s.dx);
      Swipe(s.dx);
      // Twelve frames outlast a full glide from the middle to a side lane at the speed the scene
      // starts with.
      Frames(12);
      EXPECT_EQ(translator->desiredLane, s.lane);
      EXPECT_FLOAT_EQ(ShipX(), s.x);
    }
  }
}

// ---- the glide ----

TEST_F(Lanes, TheGlideReachesTheLaneInTheTimeItsSpeedGives) {
  struct Case {
    float speed;
    double timeScale;
    int frames;  // to arrive, at 60 frames a second
  };
  // A lane is 5 units away. At speed 30 that takes 1/6 second, or 10 frames; at half the time
  // scale 20. At speed 200 a frame covers about 3.33 units, so the second would pass the lane and
  // has to stop on it.
  for (const Case c : {Case{30, 1, 10}, Case{30, 0.5, 20}, Case{200, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " scale " << c.timeScale);
    TearDown();
    SetUp();
    Build();
    Shared().speed = c.speed;
    world_->Time().timeScale = c.timeScale;
    move->MoveLeft();
    // One frame short of the expected count the ship must still be under way, which fixes the
    // arrival to a single frame.
    Frames(c.frames - 1);
    EXPECT_GT(ShipX(), -5) << "arrived early";
    EXPECT_LT(ShipX(), 0);
    Frames(1);
    // The comparison is exact on purpose: the last step lands on the lane's own x, not close to
    // it.
    EXPECT_EQ(ShipX(), -5);
    Frames(5);
    EXPECT_EQ(ship->Position(), (engine::Vec3{-5, kShipY, 0}))
        << "no overshoot, the lane line kept";
  }
}

// No frame runs between press and release, so the ship never leaves x 0. A release then has no
// side lane to come back from, and even with the rocket power-up on it spawns nothing.
TEST_F(Lanes, PressAndReleaseInTheMiddleLeaveNoTrace) {
  Build();
  Shared().spawnShockWaveRocket = true;
  move->MoveLeft();
  move->ReleaseLeft();
  Frames(3);
  EXPECT_EQ(ShipX(), 0);
  EXPECT_EQ(Count("Teleport"), 0);
  EXPECT_EQ(Count("rocket"), 0);
  EXPECT_FALSE(move->continueMoveLeft);
}

TEST_F(Lanes, ReleasingASideLaneTeleportsBackAndFiresTheRocketFromTheLane) {
  Build();
  Shared().spawnShockWaveRocket = true;
  move->MoveRight();
  Frames(4);
  // The release moves the ship to x 0 at once, so its old place has to be read first. Both the
  // teleport effect and the rocket belong there, not where the ship lands.
  const float x = ShipX();
  ASSERT_GT(x, 0);
  move->ReleaseRight();
  EXPECT_EQ(ship->Position(), (engine::Vec3{0, kShipY, 0}));
  auto teleports = world_->FindGameObjectsWithTag("Teleport");
  ASSERT_EQ(teleports.size(), 1u);
  EXPECT_EQ(teleports[0]->Position(), (engine::Vec3{x, kShipY, 0}));
  auto rockets = world_->FindGameObjectsWithTag("rocket");
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_EQ(rockets[0]->Position(), (engine::Vec3{x, kShipY, 0}));
  // No frame has run since the release, so this is the launch velocity itself: straight up, with
  // no sideways part.
  EXPECT_EQ(rockets[0]->GetComponent<engine::Rigidbody>()->velocity(), (Vec2{0, 15}));
  EXPECT_TRUE(move->midRefreshForTeleportParticle);

  // The second pass goes through the left side, which covers the other release. The first teleport
  // copy is still in the scene, so the count rises to 2 while the rockets stay at 1.
  Shared().spawnShockWaveRocket = false;
  move->MoveLeft();
  Frames(4);
  move->ReleaseLeft();
  EXPECT_EQ(Count("Teleport"), 2);
  EXPECT_EQ(Count("rocket"), 1) << "no rocket without the power-up";
}

TEST_F(Lanes, TheFlipPlaysOncePerMove) {
  Build();
  move->MoveLeft();
  Frames(1);
  EXPECT_TRUE(flips->IsPlaying(kFlipLeft));
  // Nine frames after the press the three-frame flip is long over and the ship is past x -3 but
  // still gliding, so a flip tied to movement alone would be playing again here.
  Frames(8);  // the flip is over, the glide goes on
  EXPECT_FALSE(flips->isPlaying());
  EXPECT_LT(ShipX(), -3);
  Frames(5);
  EXPECT_FALSE(flips->isPlaying()) << "played again in the lane";
}

TEST_F(Lanes, HoldingBothSidesKeepsTheShipAndReleasingOneLetsTheOtherGlide) {
  Build();
  move->MoveLeft();
  move->MoveRight();
  Frames(1);
  EXPECT_FALSE(flips->isPlaying()) << "no glide step acts while both are held";
  // The flip must not be marked as played while both sides are held, or the side that wins later
  // would glide without one.
  EXPECT_FALSE(move->animatedornot);
  Frames(20);
  EXPECT_EQ(ShipX(), 0);
  move->ReleaseLeft();
  // This is checked before another frame runs: releasing one side starts the flip of the side
  // still held within the same call. The ship was in the middle, so there is no teleport.
  EXPECT_TRUE(flips->IsPlaying(kFlipRight));
  EXPECT_EQ(Count("Teleport"), 0);
  Frames(10);
  EXPECT_EQ(ShipX(), 5);

  // Caught halfway: the ship stays where the second press finds it.
  move->ReleaseRight();
  move->MoveLeft();
  Frames(3);
  const float x = ShipX();
  move->MoveRight();
  Frames(10);
  EXPECT_EQ(ShipX(), x);
  move->ReleaseRight();
  EXPECT_TRUE(flips->IsPlaying(kFlipLeft));
  Frames(10);
  EXPECT_EQ(ShipX(), -5);

  // And in the lane itself.
  move->MoveRight();
  Frames(5);
  EXPECT_EQ(ShipX(), -5);
}

TEST_F(Lanes, WithTheShockwaveLeavingTheMiddleTeleportsOncePerPressWithoutAFlip) {
  Build();
  Shared().shockWavePowerupEnabled = true;
  // At this speed the lane is two frames away, so most of the six frames are spent in it, where a
  // teleport repeated on each frame would show in the count.
  Shared().speed = 200;
  move->MoveLeft();
  Frames(6);
  EXPECT_EQ(ShipX(), -5);
  EXPECT_EQ(Count("Teleport"), 1);
  EXPECT_FALSE(flips->isPlaying());
  // The flag is down once leaving the middle has used its teleport. Releasing back to the middle
  // raises it, so the next press can spawn one again.
  EXPECT_FALSE(move->midRefreshForTeleportParticle);
  move->ReleaseLeft();  // leaving the side lane: a second one
  move->MoveRight();
  Frames(6);
  EXPECT_EQ(ShipX(), 5);
  // One from leaving the middle to the left, one from the release there and one from leaving the
  // middle to the right.
  EXPECT_EQ(Count("Teleport"), 3);
  EXPECT_FALSE(flips->isPlaying());
}

TEST_F(Lanes, TheRevivePanelCancelsEveryMove) {
  Build();
  move->MoveLeft();
  Frames(12);
  ASSERT_EQ(ShipX(), -5);
  revivePanel->SetActive(true);
  // The holds are cleared by a frame that runs with the panel open, not by the activation itself,
  // so one frame has to pass before the flags are checked.
  Frames(1);
  EXPECT_FALSE(move->continueMoveLeft || move->continueMoveRight || move->animatedornot);
  move->ReleaseLeft();
  EXPECT_EQ(ShipX(), -5) << "no snap back under the panel";
  EXPECT_EQ(Count("Teleport"), 0);
  move->MoveRight();
  EXPECT_FALSE(move->continueMoveRight);
  // Direct calls, swipes and keys are all tried, since each reaches Move by its own path and none
  // may shift the ship while the panel is open.
  Swipe(40);
  Tap(Key::Right);
  Frames(12);
  EXPECT_EQ(ShipX(), -5);
  revivePanel->SetActive(false);
  Frames(12);
  EXPECT_EQ(ShipX(), -5) << "the cancelled holds stay cancelled";
}

// ---- control scheme and keys ----

TEST_F(Lanes, InHoldModeTheKeysAreHoldButtons) {
  // The preference has to be set before Build, because the scene picks its control scheme as it
  // starts.
  player_data::SyncedVariables::MovementPreference = 1;
  Build();
  Frame([](InputState& in) { in.KeyPressed(Key::A); });
  EXPECT_TRUE(Shown(highlightLeft));
  Frames(12);
  EXPECT_EQ(ShipX(), -5);
  Frame([](InputState& in) { in.KeyPressed(Key::Left); });  // a second key on the same side
  Frame([](InputState& in) { in.KeyReleased(Key::A); });
  EXPECT_EQ(ShipX(), -5) << "still held by the other key";
  Frame([](InputState& in) { in.KeyReleased(Key::Left); });
  // The snap back comes in the very frame the last key goes up. Letting go of A while Left was
  // still down counted as no release, so the single teleport below belongs to this one.
  EXPECT_EQ(ShipX(), 0);
  EXPECT_FALSE(Shown(highlightLeft));
  EXPECT_EQ(Count("Teleport"), 1);

  // D and Left go down in the same frame, so neither side gets a head start and the ship has no
  // glide step to take until one key is let go.
  Frame([](InputState& in) {
    in.KeyPressed(Key::D);
    in.KeyPressed(Key::Left);
  });
  Frames(12);
  EXPECT_EQ(ShipX(), 0) << "both held";
  EXPECT_TRUE(Shown(highlightRight));
  Frame([](InputState& in) { in.KeyReleased(Key::Left); });
  Frames(12);
  EXPECT_EQ(ShipX(), 5);
  Frame([](InputState& in) { in.KeyReleased(Key::D); });
  EXPECT_EQ(ShipX(), 0);
  EXPECT_FALSE(Shown(highlightRight));
}

TEST_F(Lanes, InSwipeModeAKeyPressIsASwipe) {
  Build();
  Frame([](InputState& in) { in.KeyPressed(Key::Left); });
  EXPECT_TRUE(Shared().swipeLeft);
  Frame([](InputState& in) { in.KeyReleased(Key::Left); });
  // The flag lasts for the frame of the press only. If it stayed up, the translator would take it
  // as a new swipe in each frame.
  EXPECT_FALSE(Shared().swipeLeft);
  Frames(12);
  EXPECT_EQ(ShipX(), -5) << "a released key is no release in swipe mode";
  EXPECT_FALSE(Shown(highlightLeft));
  // From lane 0 a press to the right leads to the middle, which is a release: the ship is at x 0
  // as soon as the tap is over, with no glide to wait for.
  Tap(Key::D);
  EXPECT_EQ(translator->desiredLane, 1);
  EXPECT_EQ(ShipX(), 0);
  Tap(Key::Right);
  // This press comes in the rightmost lane already, so desiredLane has to stay at 2 and not run
  // past it. The tap of A afterwards then needs just one step to reach 1.
  Tap(Key::D);
  Frames(12);
  EXPECT_EQ(translator->desiredLane, 2);
  EXPECT_EQ(ShipX(), 5);
  Tap(Key::A);
  EXPECT_EQ(translator->desiredLane, 1);
}

// ---- copies ----

TEST_F(Lanes, ACopiedLaneTreePointsIntoItself) {
  GameObject* copy = nullptr;
  world_->RegisterScene("Tree", [&](engine::Scene& scene) {
    auto& root = scene.CreateTemplate("Run");
    auto& shipT = scene.Create("Ship", &root);
    auto& moverT = scene.Create("Mover", &root);
    auto& m = moverT.AddComponent<Move>();
    m.SpaceShip = &shipT;
    m.revivePanel = &scene.Create("Panel", &root);
    scene.Create("Swipe", &root).AddComponent<PlayerController>().moveManager = &moverT;
    auto& scheme = scene.Create("Scheme", &root).AddComponent<MovementController>();
    scheme.SwipeManager = root.Find("Swipe");
    copy = &scene.world().Instantiate(root, {});
  });
  world_->LoadScene("Tree");
  // MoveScript is never set on the template. The copied translator fills it in when it starts,
  // through its own moveManager, so a frame has to run before the checks.
  Frames(1);
  ASSERT_NE(copy, nullptr);
  auto* m = copy->Find("Mover")->GetComponent<Move>();
  EXPECT_EQ(m->SpaceShip, copy->Find("Ship"));
  EXPECT_EQ(m->revivePanel, copy->Find("Panel"));
  auto* pc = copy->Find("Swipe")->GetComponent<PlayerController>();
  EXPECT_EQ(pc->moveManager, copy->Find("Mover"));
  // This holds only if moveManager was redirected before the lookup; a lookup through the old
  // reference would give the template's Move.
  EXPECT_EQ(pc->MoveScript, m);
  EXPECT_EQ(copy->Find("Scheme")->GetComponent<MovementController>()->SwipeManager,
            copy->Find("Swipe"));
}

}  // namespace
}  // namespace run
