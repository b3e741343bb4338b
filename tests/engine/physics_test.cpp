// Physics over Box2D: bodies, colliders, overlap and contact calls, and what may happen inside
// them.
#include "engine/physics.h"

#include "fixture.h"

namespace enginetest {
namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vec2;
using engine::Vec3;

// The tests step the world and then read the log that the recorders fill. Its entries have the
// form Receiver.Call:Other, so one string says who was told, what happened and with whom.
class PhysicsTest : public WorldTest {
 protected:
  // 1/64 is a power of two and so exact in binary: 64 steps add up to exactly one second, with no
  // rounding. The velocity tests lean on this when they turn units per second into distances.
  PhysicsTest() { world.Time().fixedDeltaTime = 1.0 / 64; }  // one step per StepFrames frame

  // Name and tag are the same string, so hooks can pick out an object with CompareTag while the
  // log shows its name. The position is local: under a parent it is an offset from that parent.
  GameObject& Tagged(std::string name, Vec2 at, GameObject* parent = nullptr) {
    GameObject& o = Make(name, parent);
    // The name may be moved from only here, after Make has used it.
    o.SetTag(std::move(name));
    o.transform.localPosition = Vec3(at);
    return o;
  }
  // A moving thing: a body with a circle of radius 0.5.
  GameObject& Mover(std::string name, Vec2 at, bool trigger, Recorder::Hook hook = {}) {
    GameObject& o = Tagged(std::move(name), at);
    o.AddComponent<Rigidbody>();
    o.AddComponent<CircleCollider>().isTrigger = trigger;
    Record(o, std::move(hook));
    return o;
  }
  // A fixed thing: a unit box with no body of its own.
  GameObject& Fixed(std::string name, Vec2 at, bool trigger, Recorder::Hook hook = {}) {
    GameObject& o = Tagged(std::move(name), at);
    o.AddComponent<BoxCollider>().isTrigger = trigger;
    Record(o, std::move(hook));
    return o;
  }
  // Keeps only the three physics calls and then only those of one object. Tests compare the whole
  // list, so a repeated or unexpected call fails them just as a missing one does.
  Log Hits(std::string_view name) const {
    return Of(Only(log, {"TriggerEnter", "TriggerExit", "CollisionEnter"}), name);
  }
};

// The unit boxes span x from -0.8 to 0.2 and from -0.2 to 0.8, so the circle at the origin touches
// both in the first step. Destroy takes effect at the end of the frame, which is why the second
// overlap still reaches the shot.
TEST_F(PhysicsTest, TwoOverlapsInOneStepBothReachAProjectileDestroyedByTheFirst) {
  Fixed("Left", {-0.3f, 0}, false);
  Fixed("Right", {0.3f, 0}, false);
  engine::Ref<GameObject> shot =
      &Mover("Shot", {0, 0}, true, [&](Recorder& r, std::string_view call, GameObject*) {
        // Runs for both overlaps, so Destroy is called twice on the same object; the single
        // OnDestroy expected below shows that the second request adds nothing.
        if (call == "TriggerEnter") world.Destroy(r.gameObject());
      });
  StepFrames(1);
  Log shotHits = Hits("Shot");
  // Which of the two boxes is reported first within a step is left open, so the entries are sorted
  // before the comparison.
  std::sort(shotHits.begin(), shotHits.end());
  EXPECT_EQ(shotHits, Log({"Shot.TriggerEnter:Left", "Shot.TriggerEnter:Right"}));
  EXPECT_EQ(Hits("Left"), Log({"Left.TriggerEnter:Shot"}));
  EXPECT_EQ(Hits("Right"), Log({"Right.TriggerEnter:Shot"}));
  EXPECT_EQ(Count(log, "Shot.OnDestroy"), 1);
  EXPECT_FALSE(shot);
  StepFrames(2);
  // Two calls to the shot and one to each box make four. The count stays there in later frames:
  // the boxes get no TriggerExit for an object that was destroyed, unlike one that was hidden.
  EXPECT_EQ(Only(log, {"TriggerEnter", "TriggerExit", "CollisionEnter"}).size(), 4u);
}

// One meeting of a mover with a target. In the table, overlap is true exactly when at least one of
// the two is a trigger; two solids give a contact instead.
struct PairCase {
  const char* name;
  bool moverTrigger;
  bool targetTrigger;
  bool targetHasBody;
  bool overlap;  // else contact
};

class PairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The target waits at x = 5, far outside the mover's radius of 0.5, so the first frames must log
// nothing. The mover is then placed on it and taken away again, and the lists grow by one entry
// per event.
TEST_P(PairTest, MeetingAndPartingReportTheOtherObjectToBoth) {
  const PairCase& c = GetParam();
  GameObject& mover = Mover("Mover", {0, 0}, c.moverTrigger);
  if (c.targetHasBody)
    Mover("Target", {5, 0}, c.targetTrigger);
  else
    Fixed("Target", {5, 0}, c.targetTrigger);
  StepFrames(2);
  EXPECT_EQ(Hits("Mover"), Log{});

  mover.SetPosition({5, 0.2f, 0});  // moved by code: the body follows
  StepFrames(2);
  if (c.overlap) {
    EXPECT_EQ(Hits("Mover"), Log({"Mover.TriggerEnter:Target"}));
    EXPECT_EQ(Hits("Target"), Log({"Target.TriggerEnter:Mover"}));
  } else {
    EXPECT_EQ(Hits("Mover"), Log({"Mover.CollisionEnter:Target"}));
    EXPECT_EQ(Hits("Target"), Log({"Target.CollisionEnter:Mover"}));
  }
  // Nothing is pushed apart.
  EXPECT_NEAR(mover.Position().x, 5, 1e-4);
  // The 0.2 offset in y gives a solver a direction to push in, so a response to the contact would
  // show here as a changed position.
  EXPECT_NEAR(mover.Position().y, 0.2, 1e-4);

  mover.SetPosition({0, 0, 0});
  StepFrames(2);
  if (c.overlap) {
    EXPECT_EQ(Hits("Mover"), Log({"Mover.TriggerEnter:Target", "Mover.TriggerExit:Target"}));
    EXPECT_EQ(Hits("Target"), Log({"Target.TriggerEnter:Mover", "Target.TriggerExit:Mover"}));
  } else {
    EXPECT_EQ(Hits("Mover"),
              Log({"Mover.CollisionEnter:Target"}));  // contacts report their begin only
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PairTest,
    ::testing::Values(PairCase{"TriggerOnFixedSolid", true, false, false, true},
                      PairCase{"SolidOnFixedTrigger", false, true, false, true},
                      PairCase{"TriggerOnFixedTrigger", true, true, false, true},
                      PairCase{"TriggerOnMovingTrigger", true, true, true, true},
                      PairCase{"SolidOnFixedSolid", false, false, false, false},
                      PairCase{"SolidOnMovingSolid", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A flip, a growth or any rebuild of a fixture leaves an overlap that still holds alone: the ship
// that flips while inside a scoring strip enters it once.
struct ShapeChangeCase {
  const char* name;
  // Called before each of 40 steps with the step number; the mover sits inside the zone.
  void (*change)(GameObject& mover, GameObject& probe, int step);
  // Expected counts over the whole run, checked on the probe's side and on the zone's side alike.
  int enters, exits;
};

class ShapeChangeTest : public PhysicsTest,
                        public ::testing::WithParamInterface<ShapeChangeCase> {};

// The probe's collider has no body of its own and belongs to the mover's body one level up. At x =
// 0.2 its unit box covers -0.3 to 0.7 and lies well over the zone's -0.5 to 0.5, so small changes
// of shape cannot separate them.
TEST_P(ShapeChangeTest, AnOverlapThatGoesOnIsOneOverlap) {
  const ShapeChangeCase& c = GetParam();
  Fixed("Zone", {0, 0}, true);
  GameObject& mover = Tagged("Mover", {0.2f, 0});
  mover.AddComponent<Rigidbody>();
  GameObject& probe = Tagged("Probe", {0, 0}, &mover);
  probe.AddComponent<BoxCollider>().isTrigger = true;
  Record(probe);
  // The change comes before the step, so step 0 already runs with it applied. In the flip cases 9
  // degrees a step gives exactly 90 at step 10, the edge-on position in which a projected box
  // would have no width.
  for (int step = 0; step < 40; ++step) {
    c.change(mover, probe, step);
    StepFrames(1);
  }
  EXPECT_EQ(Count(log, "Probe.TriggerEnter:Zone"), c.enters);
  EXPECT_EQ(Count(log, "Probe.TriggerExit:Zone"), c.exits);
  EXPECT_EQ(Count(log, "Zone.TriggerEnter:Probe"), c.enters);
  EXPECT_EQ(Count(log, "Zone.TriggerExit:Probe"), c.exits);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ShapeChangeTest,
    ::testing::Values(
        // A turn about y only mirrors the picture: the collider keeps its width, even edge-on.
        ShapeChangeCase{
            "BodyFlipsAboutY",
            [](GameObject& m, GameObject&, int s) { m.transform.localEulerAngles.y = 9.f * s; }, 1,
            0},
        ShapeChangeCase{
            "ColliderObjectFlipsAboutX",
            [](GameObject&, GameObject& p, int s) { p.transform.localEulerAngles.x = 9.f * s; }, 1,
            0},
        // A real change of shape rebuilds the fixture every step; the overlap still goes on.
        ShapeChangeCase{"ColliderGrows",
                        [](GameObject&, GameObject& p, int s) {
                          p.GetComponent<BoxCollider>()->size = {1.f + 0.05f * s, 1.f};
                        },
                        1, 0},
        ShapeChangeCase{
            "ColliderTurns",
            [](GameObject&, GameObject& p, int s) { p.transform.localEulerAngles.z = 7.f * s; }, 1,
            0},
        // Rebuilt away from the zone and back: two overlaps, each begun and ended once.
        ShapeChangeCase{
            "ColliderMovesOutAndBack",
            [](GameObject&, GameObject& p, int s) {
              p.GetComponent<BoxCollider>()->offset = {s >= 10 && s < 20 ? 5.f : 0.f, 0};
            },
            2, 1},
        ShapeChangeCase{"ColliderObjectMovesOutAndBack",
                        [](GameObject&, GameObject& p, int s) {
                          p.transform.localPosition = {s >= 10 && s < 20 ? 5.f : 0.f, 0, 0};
                        },
                        2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape on a turned, stretched object sits where the object is drawn, whether it hangs on a
// body (placed in the body's frame) or has a fixed body of its own: a box of 1 x 1, stretched to
// 2 x 1 and turned a quarter about z, at (1.5, 0) from an object at (30, -7), covers
// (29.5..30.5, -5..-3).
struct PlacementCase {
  const char* name;
  bool onBody;  // else the turned object holds the collider itself, with no body
  Vec2 probe;   // a point-sized probe here
  bool overlaps;
};

class PlacementTest : public PhysicsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, AShapeOnATurnedStretchedObjectSitsWhereTheObjectIsDrawn) {
  const PlacementCase& c = GetParam();
  GameObject& root = Tagged("Root", {30, -7});
  root.transform.localEulerAngles.z = 90;
  root.transform.localScale = {2, 1, 1};
  GameObject& part = Tagged("Part", {1.5f, 0}, &root);
  GameObject& holder = c.onBody ? part : root;
  if (c.onBody) root.AddComponent<Rigidbody>();
  auto& box = holder.AddComponent<BoxCollider>();
  box.isTrigger = true;
  if (!c.onBody) box.offset = {1.5f, 0};  // the same place, as the holder's own offset
  GameObject& probe = Tagged("Probe", c.probe);
  probe.AddComponent<Rigidbody>();  // two fixed bodies never meet
  probe.AddComponent<CircleCollider>().radius = 0.01f;
  probe.GetComponent<CircleCollider>()->isTrigger = true;
  Record(probe);
  StepFrames(2);
  EXPECT_EQ(Count(log, "Probe.TriggerEnter:" + holder.tag()), c.overlaps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PlacementTest,
    ::testing::Values(PlacementCase{"Centre", true, {30, -4}, true},
                      PlacementCase{"NearTopEdge", true, {30, -3.1f}, true},
                      PlacementCase{"AboveTopEdge", true, {30, -2.8f}, false},
                      PlacementCase{"NearSideEdge", true, {30.4f, -4}, true},
                      PlacementCase{"BesideSideEdge", true, {30.6f, -4}, false},
                      PlacementCase{"MirroredPlace", true, {30, -10}, false},
                      PlacementCase{"FixedCentre", false, {30, -4}, true},
                      PlacementCase{"FixedNearTopEdge", false, {30, -3.1f}, true},
                      PlacementCase{"FixedAboveTopEdge", false, {30, -2.8f}, false},
                      PlacementCase{"FixedBesideSideEdge", false, {30.6f, -4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// 64 steps are one second, so the distance covered equals the velocity. The body left at rest far
// away shows that nothing pulls on it.
TEST_F(PhysicsTest, VelocityMovesABodyWithoutGravityOrLoss) {
  GameObject& fast = Mover("Fast", {0, 0}, true);
  GameObject& still = Mover("Still", {20, 20}, true);
  // No step has run yet, so the component has to keep this velocity until its body is made.
  fast.GetComponent<Rigidbody>()->SetVelocity({3, -1});  // before its body exists
  StepFrames(64);
  EXPECT_NEAR(fast.Position().x, 3, 1e-3);
  EXPECT_NEAR(fast.Position().y, -1, 1e-3);
  EXPECT_NEAR(fast.GetComponent<Rigidbody>()->velocity().x, 3, 1e-5);
  EXPECT_NEAR(fast.GetComponent<Rigidbody>()->velocity().y, -1, 1e-5);
  EXPECT_NEAR(still.Position().x, 20, 1e-6);
  EXPECT_NEAR(still.Position().y, 20, 1e-6);

  // 32 steps are half a second: y rises by 2 * 0.5 = 1, from -1 back to 0, and x stays at 3
  // because the new velocity replaces the old one.
  fast.GetComponent<Rigidbody>()->SetVelocity({0, 2});
  StepFrames(32);
  EXPECT_NEAR(fast.Position().x, 3, 1e-3);
  EXPECT_NEAR(fast.Position().y, 0, 1e-3);
}

// The circles start 4 apart and close at 4 units a second. They touch when the centres are 1
// apart, after 0.75 s or 48 steps, and after 64 steps both centres are at 0.
TEST_F(PhysicsTest, SolidsDrivenIntoEachOtherReportOneContactAndKeepTheirVelocities) {
  GameObject& left = Mover("LeftShip", {-2, 0}, false);
  GameObject& right = Mover("RightShip", {2, 0}, false);
  left.GetComponent<Rigidbody>()->SetVelocity({2, 0});
  right.GetComponent<Rigidbody>()->SetVelocity({-2, 0});
  StepFrames(64);
  EXPECT_EQ(Hits("LeftShip"), Log({"LeftShip.CollisionEnter:RightShip"}));
  EXPECT_EQ(Hits("RightShip"), Log({"RightShip.CollisionEnter:LeftShip"}));
  EXPECT_NEAR(left.GetComponent<Rigidbody>()->velocity().x, 2, 1e-5);
  EXPECT_NEAR(left.Position().x, 0, 1e-3);  // went through
  EXPECT_NEAR(right.Position().x, 0, 1e-3);
}

// Root and Mid have bodies, Side and Leaf have only colliders. Side belongs to Root; Leaf has two
// bodies above it and belongs to Mid, the nearer one.
TEST_F(PhysicsTest, ColliderAttachesToTheNearestBodyAboveItAndBothObjectsHearIt) {
  GameObject& root = Tagged("Root", {0, 0});
  root.AddComponent<Rigidbody>();
  Record(root);
  GameObject& side = Tagged("Side", {0, 10}, &root);
  side.AddComponent<BoxCollider>();
  Record(side);
  GameObject& mid = Tagged("Mid", {10, 0}, &root);
  mid.AddComponent<Rigidbody>();
  Record(mid);
  GameObject& leaf = Tagged("Leaf", {0, 0}, &mid);
  leaf.AddComponent<BoxCollider>();
  Record(leaf);
  StepFrames(1);
  EXPECT_EQ(side.GetComponent<BoxCollider>()->attachedRigidbody(), root.GetComponent<Rigidbody>());
  EXPECT_EQ(leaf.GetComponent<BoxCollider>()->attachedRigidbody(), mid.GetComponent<Rigidbody>());
  // Counted before the probes exist, because a collider with no body above it adds a fixed body of
  // its own to the count.
  EXPECT_EQ(world.Physics().bodyCount(), 2);  // colliders under a body are its fixtures
  EXPECT_EQ(world.Physics().fixtureCount(), 2);

  // The probes stand where Side and Leaf end up in the world: (0, 10), and (10, 0) since Leaf has
  // no offset from Mid.
  Fixed("ProbeA", {0, 10}, true);
  Fixed("ProbeB", {10, 0}, true);
  StepFrames(1);
  EXPECT_EQ(Hits("Side"), Log({"Side.TriggerEnter:ProbeA"}));
  EXPECT_EQ(Hits("Root"), Log({"Root.TriggerEnter:ProbeA"}));
  EXPECT_EQ(Hits("Leaf"), Log({"Leaf.TriggerEnter:ProbeB"}));
  EXPECT_EQ(Hits("Mid"), Log({"Mid.TriggerEnter:ProbeB"}));

  // The body carries its fixtures: moving the root moves Side's shape away from the probe.
  root.SetPosition({-50, 0, 0});
  StepFrames(1);
  EXPECT_EQ(Count(log, "Side.TriggerExit:ProbeA"), 1);
  // Mid has its own body but is still a child of Root, so the move takes it along to x = -40 and
  // Leaf leaves its probe too.
  EXPECT_EQ(Count(log, "Leaf.TriggerExit:ProbeB"), 1);
}

// Box2D does not let bodies be created or destroyed while it is stepping, so what the hook asks
// for has to wait until the step is over.
TEST_F(PhysicsTest, ObjectsMadeAndDestroyedInsideOverlapCallsAreTakenUpAfterTheStep) {
  // The template has a body and a circle at the origin, yet it takes no part in the simulation:
  // the zone reports only its copy, and the body count leaves it out.
  GameObject& spawnTemplate = world.ActiveScene()->CreateTemplate("Spawned");
  spawnTemplate.SetTag("Spawned");
  spawnTemplate.AddComponent<Rigidbody>();
  spawnTemplate.AddComponent<CircleCollider>().isTrigger = true;
  Fixed("Zone", {0, 0}, true, [&](Recorder&, std::string_view call, GameObject* other) {
    // The tag check stops a chain: the spawned copy enters the zone as well, and without the check
    // it would spawn another.
    if (call == "TriggerEnter" && other->CompareTag("Shot")) {
      world.Instantiate(spawnTemplate, {0.1f, 0, 0});
      world.Destroy(*other);
    }
  });
  engine::Ref<GameObject> shot = &Mover("Shot", {0, 0}, true);
  StepFrames(1);
  EXPECT_FALSE(shot);
  EXPECT_EQ(Hits("Zone"), Log({"Zone.TriggerEnter:Shot"}));
  StepFrames(1);
  // The copy made in the first frame is met in the second. The destroyed shot leaves no
  // TriggerExit between the two entries.
  EXPECT_EQ(Hits("Zone"), Log({"Zone.TriggerEnter:Shot", "Zone.TriggerEnter:Spawned"}));
  EXPECT_EQ(world.Physics().bodyCount(), 2);  // the zone's fixed body and the spawned one
}

// Only the object that stays shown hears the end of the overlap; the hidden one gets no
// TriggerExit. Showing it again in the same place counts as a new overlap for both.
TEST_F(PhysicsTest, HidingOneOfAnOverlappingPairEndsTheOverlapForTheOther) {
  Fixed("Zone", {0, 0}, true);
  GameObject& shot = Mover("Shot", {0, 0}, true);
  StepFrames(1);
  shot.SetActive(false);
  StepFrames(2);
  EXPECT_EQ(Hits("Zone"), Log({"Zone.TriggerEnter:Shot", "Zone.TriggerExit:Shot"}));
  EXPECT_EQ(Hits("Shot"), Log({"Shot.TriggerEnter:Zone"}));
  shot.SetActive(true);
  StepFrames(1);
  EXPECT_EQ(Count(log, "Zone.TriggerEnter:Shot"), 2);
  EXPECT_EQ(Count(log, "Shot.TriggerEnter:Zone"), 2);
}

TEST_F(PhysicsTest, ATriggerTurningSolidInsideEndsItsOverlapAndBeginsAContact) {
  Fixed("Wall", {0, 0}, false);
  GameObject& shot = Mover("Shot", {0, 0}, true);
  StepFrames(2);
  shot.GetComponent<CircleCollider>()->isTrigger = false;
  StepFrames(2);
  shot.GetComponent<CircleCollider>()->isTrigger = true;
  StepFrames(2);
  EXPECT_EQ(Hits("Shot"), Log({"Shot.TriggerEnter:Wall", "Shot.TriggerExit:Wall",
                               "Shot.CollisionEnter:Wall", "Shot.TriggerEnter:Wall"}));
  EXPECT_EQ(Hits("Wall"), Log({"Wall.TriggerEnter:Shot", "Wall.TriggerExit:Shot",
                               "Wall.CollisionEnter:Shot", "Wall.TriggerEnter:Shot"}));
}

TEST_F(PhysicsTest, ADestroyedColliderEndsItsOverlapsUnheardAndANewOneBeginsAfresh) {
  Fixed("Zone", {0, 0}, true);
  GameObject& first = Mover("Shot", {0, 0}, true);
  StepFrames(2);
  world.Destroy(first);
  StepFrames(2);
  EXPECT_EQ(Hits("Zone"), Log({"Zone.TriggerEnter:Shot"}));
  Mover("Shot", {0, 0}, true);
  StepFrames(2);
  EXPECT_EQ(Hits("Zone"), Log({"Zone.TriggerEnter:Shot", "Zone.TriggerEnter:Shot"}));
}

// Which body a collider hangs on follows the hierarchy as it changes.
TEST_F(PhysicsTest, AColliderFollowsItsNearestEnabledBodyAsTheHierarchyChanges) {
  GameObject& a = Tagged("A", {0, 0});
  auto& bodyA = a.AddComponent<Rigidbody>();
  GameObject& b = Tagged("B", {20, 0});
  b.AddComponent<Rigidbody>();
  GameObject& part = Tagged("Part", {0, 0}, &b);
  auto& box = part.AddComponent<BoxCollider>();
  StepFrames(1);
  EXPECT_EQ(box.attachedRigidbody(), b.GetComponent<Rigidbody>());

  part.SetParent(&a);
  StepFrames(1);
  EXPECT_EQ(box.attachedRigidbody(), &bodyA);
  Fixed("Probe", {0, 0}, true);
  StepFrames(1);
  EXPECT_EQ(Count(log, "Probe.TriggerEnter:Part"), 1);

  auto& own = part.AddComponent<Rigidbody>();
  EXPECT_EQ(box.attachedRigidbody(), &own);
  own.enabled = false;
  EXPECT_EQ(box.attachedRigidbody(), &bodyA);
  own.enabled = true;
  EXPECT_EQ(box.attachedRigidbody(), &own);
  world.Destroy(own.gameObject());
  StepFrames(1);
  EXPECT_EQ(world.Physics().bodyCount(), 3);  // A, B and the probe's fixed body
}

// Who hears a collider's calls follows the objects as they change, after overlaps no one heard:
// a listener added to the collider's body's object, and a body above that hears once the
// collider's own body is disabled.
TEST_F(PhysicsTest, AListenerAddedAfterASilentOverlapHearsTheNext) {
  Fixed("Zone", {0, 0}, true);
  GameObject& ship = Tagged("Ship", {0, 0});
  ship.AddComponent<Rigidbody>();
  GameObject& part = Tagged("Part", {0, 0}, &ship);
  part.AddComponent<CircleCollider>().isTrigger = true;
  StepFrames(2);
  Record(ship);
  part.transform.localPosition = {5, 0, 0};
  StepFrames(1);
  EXPECT_EQ(Hits("Ship"), Log({"Ship.TriggerExit:Zone"}));
}

TEST_F(PhysicsTest, TheBodyAboveHearsOnceTheNearerBodyIsDisabled) {
  Fixed("Zone", {0, 0}, true);
  GameObject& outer = Tagged("Outer", {0, 0});
  outer.AddComponent<Rigidbody>();
  Record(outer);
  GameObject& inner = Tagged("Inner", {0, 0}, &outer);
  auto& innerBody = inner.AddComponent<Rigidbody>();
  GameObject& part = Tagged("Part", {0, 0}, &inner);
  part.AddComponent<CircleCollider>().isTrigger = true;
  StepFrames(2);
  part.transform.localPosition = {5, 0, 0};
  StepFrames(1);
  EXPECT_EQ(Hits("Outer"), Log{});  // the part hung on the inner body, whose object is silent

  innerBody.enabled = false;
  StepFrames(1);
  part.transform.localPosition = {0, 0, 0};
  StepFrames(1);
  EXPECT_EQ(Hits("Outer"), Log({"Outer.TriggerEnter:Zone"}));
}

// All three lie on the same spot, so only the bits decide who meets. The ghost's mask is 0xFFFD,
// which lacks the wall's category 2 but has the ball's 4. The wall's own mask is left alone: a
// refusal by one side is enough.
TEST_F(PhysicsTest, PairsMeetOnlyWhenEachCategoryIsInTheOthersMask) {
  GameObject& a = Fixed("Wall", {0, 0}, true);
  a.GetComponent<BoxCollider>()->categoryBits = 2;
  GameObject& b = Mover("Ghost", {0, 0}, true);
  b.GetComponent<CircleCollider>()->maskBits = 0xFFFF & ~2;
  GameObject& c = Mover("Ball", {0, 0}, true);
  c.GetComponent<CircleCollider>()->categoryBits = 4;
  StepFrames(2);
  EXPECT_EQ(Count(log, "Ghost.TriggerEnter:Wall"), 0);
  EXPECT_EQ(Count(log, "Ghost.TriggerEnter:Ball"), 1);
  EXPECT_EQ(Count(log, "Ball.TriggerEnter:Wall"), 1);
}

}  // namespace
}  // namespace enginetest
