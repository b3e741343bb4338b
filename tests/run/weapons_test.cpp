// What the ship's projectiles do to what they hit, and the near-miss reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/physics.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "run/play_enemy_flash.h"
#include "run/rocket.h"
#include "run/spaceship.h"
#include "run/spaceship_near_miss.h"
#include "screen_base/sfx_player.h"
#include "support/game_fixture.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

class WeaponsTest : public testsupport::GameTest {
 protected:
  void SetUp() override { GameTest::SetUp(); }
  // The scene is loaded and given a frame before the sound object is made, so that the object
  // belongs to the opened scene. sfx_ is set here, so anything that wires a sound player must come
  // after this call.
  void Open(const std::string& scene) {
    world_->RegisterScene(scene, [](engine::Scene&) {});
    world_->LoadScene(scene);
    Frames(1);
    GameObject& sfx = world_->CreateObject("SFXPlayer");
    auto& player = sfx.AddComponent<screen_base::SFXPlayer>();
    // Each clip has its own name, which is what Sounds() reports; a wrong sound therefore shows up
    // as a wrong string.
    player.coinSFX = "coin";
    player.zuborRosuSFX = "zuborRosu";
    player.zuborVerdeSFX = "zuborVerde";
    player.nearMissSFX = "nearMiss";
    sfx_ = &sfx;
  }
  // Lists the clips in the order they were played. Tests compare the whole list, so an extra or
  // repeated sound fails as well as a missing one.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (auto& s : audio_.shots) out.push_back(s.clip);
    return out;
  }
  // Adds a player with a single clip. Tests later ask IsPlaying for the same clipName, and the
  // keys span half a second, so they must ask soon after the clip starts.
  engine::Animation& Animated(GameObject& o, const std::string& clipName) {
    auto& anim = o.AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = clipName;
    clip->Add("", engine::AnimProperty::Alpha, {{0, 1}, {0.5f, 0}});
    anim.AddClip(clip);
    return anim;
  }
  GameObject* sfx_ = nullptr;
};

// ---- projectiles ----

class RocketTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    Open("Game");
    GameObject& flash = world_->CreateObject("Flash");
    flash_ = &Animated(flash, "enemyFlash");
    flash.AddComponent<run::PlayEnemyFlash>();
    engine::Scene& scene = *world_->ActiveScene();
    shot_ = &scene.CreateTemplate("Shot");
    shot_->SetTag("rocket");
    shot_->AddComponent<Rigidbody>();
    auto& collider = shot_->AddComponent<CircleCollider>();
    collider.isTrigger = true;
    collider.radius = 0.25f;
    auto& rocket = shot_->AddComponent<run::Rocket>();
    // Needs Open to have run already, as sfx_ is null until then.
    rocket.SFXPlayer = sfx_;
    // Paired by position with the names below: effects[i] receives the template called names[i].
    // The tests recognise an effect by that name, so reordering one array without the other would
    // make them check the wrong field.
    engine::Ref<GameObject>* effects[] = {&rocket.EnemyExplosion,      &rocket.ZuborExplosion,
                                          &rocket.ZuborVerdeExplosion, &rocket.BarExplosion,
                                          &rocket.RocketExplosion,     &rocket.BirdExplosion};
    const char* names[] = {"EnemyExplosion", "ZuborExplosion",  "ZuborVerdeExplosion",
                           "BarExplosion",   "RocketExplosion", "BirdExplosion"};
    for (int i = 0; i < 6; ++i) *effects[i] = &scene.CreateTemplate(names[i]);
    // Gives the flash component a frame to publish its player before the first shot can hit
    // anything.
    Frames(1);
  }
  // The tag doubles as the object's name. The position is set after the parent and is in world
  // space, so a target inside a group stands where the test says. It has no body of its own; the
  // shot brings the moving one.
  GameObject& Target(const std::string& tag, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = world_->CreateObject(tag, parent);
    o.SetTag(tag);
    o.SetPosition(at);
    o.AddComponent<BoxCollider>().isTrigger = true;
    return o;
  }
  // A shot fired from half a unit below `at`: it meets what is there in the first physics step.
  Ref<GameObject> Fire(Vec3 at) {
    GameObject& s = world_->Instantiate(*shot_, {at.x, at.y - 0.5f, 0});
    s.GetComponent<Rigidbody>()->SetVelocity({0, 15});
    // Returned as a Ref because the shot may be destroyed by what it hits: the Ref then tests
    // false, where a plain reference would dangle.
    return &s;
  }
  struct Effect {
    std::string name;
    Vec3 at, rotation;
  };
  // Finds spawned effects by "Explosion" in the name, among root objects only, so an effect
  // attached to a parent would not be counted. The values are copied and stay usable if the effect
  // is later removed.
  std::vector<Effect> Effects() const {
    std::vector<Effect> out;
    for (GameObject* o : world_->ActiveScene()->roots())
      if (o->name.find("Explosion") != std::string::npos)
        out.push_back({o->name, o->Position(), o->transform.localEulerAngles});
    return out;
  }

  GameObject* shot_ = nullptr;
  engine::Animation* flash_ = nullptr;
};

// What one shot at one target should lead to. Whether the shot itself is used up has no field: the
// test derives it from effect, since a shot that bursts leaves an effect and one that passes
// through leaves none.
struct HitCase {
  const char* tag;
  bool targetGoes;
  int coins;
  const char* counter;  // local counter that grows, or null
  const char* effect;   // the effect spawned, or null
  bool effectAtTarget;  // else at the projectile
  bool tilted;          // rotated -90 about x
  const char* sound;    // or null
  bool flash;
};

class RocketHitTest : public RocketTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(RocketHitTest, AShotActsOnWhatItHitsByTag) {
  const HitCase& c = GetParam();
  const Vec3 at{5, 3, 0};
  Ref<GameObject> target = &Target(c.tag, at);
  Ref<GameObject> shot = Fire(at);
  // Three frames carry the shot 0.75 units, enough to cross the half unit to the target's centre.
  Frames(3);

  const bool consumed = c.effect != nullptr;
  EXPECT_EQ(bool(shot), !consumed);
  EXPECT_EQ(bool(target), !c.targetGoes);
  EXPECT_EQ(Result().coin_amount, c.coins);
  // Both counters are read in each case, so a hit that raises the wrong one fails too.
  for (const char* key : {player_data::keys::SlayedEnemies, player_data::keys::SlayedBirds})
    EXPECT_EQ(player_data::Settings().GetInt(key),
              c.counter && std::string(c.counter) == key ? 1 : 0)
        << key;
  const auto effects = Effects();
  if (c.effect) {
    // An assertion that ends the test, because the lines below read effects[0].
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].name, c.effect);
    EXPECT_EQ(effects[0].at.x, at.x);
    if (c.effectAtTarget) {
      EXPECT_EQ(effects[0].at.y, at.y);
    } else {
      // With the target at y = 3 the shot starts at 2.5, so the burst must lie strictly between
      // those two.
      EXPECT_LT(effects[0].at.y,
                at.y);  // where the shot was: it bursts short of the obstacle's centre
      EXPECT_GT(effects[0].at.y, at.y - 0.5f);
    }
    EXPECT_EQ(effects[0].rotation, c.tilted ? Vec3(-90, 0, 0) : Vec3());
  } else {
    EXPECT_TRUE(effects.empty());
  }
  EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
  EXPECT_EQ(flash_->IsPlaying("enemyFlash"), c.flash);
}

// Zubor, Enemy and Bird are destroyed, but only the last two pay 4 coins, count and flash. The
// bars and the asteroid survive while the shot bursts on them, silently. The last three tags let
// the shot through. The tag also names the test, so a tag may appear once only and must hold
// nothing but letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tags, RocketHitTest,
    ::testing::Values(
        HitCase{"Zubor", true, 0, nullptr, "ZuborExplosion", true, true, "zuborRosu", false},
        HitCase{"Enemy", true, 4, player_data::keys::SlayedEnemies, "EnemyExplosion", true, false,
                "coin", true},
        HitCase{"Bird", true, 4, player_data::keys::SlayedBirds, "BirdExplosion", true, true,
                "coin", true},
        HitCase{"BarLeft", false, 0, nullptr, "RocketExplosion", false, true, nullptr, false},
        HitCase{"BarRight", false, 0, nullptr, "RocketExplosion", false, true, nullptr, false},
        HitCase{"asteroid", false, 0, nullptr, "RocketExplosion", false, true, nullptr, false},
        HitCase{"SpecialBar", false, 0, nullptr, "RocketExplosion", false, true, nullptr, false},
        HitCase{"ScoreCollider", false, 0, nullptr, nullptr, false, false, nullptr, false},
        HitCase{"NearMiss", false, 0, nullptr, nullptr, false, false, nullptr, false},
        HitCase{"RocketPowerUp", false, 0, nullptr, nullptr, false, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.tag); });

// Destroying the group's root takes its children along. The bar and the bird stand 2 units above
// the green one, out of the shot's reach in three frames, so they can only vanish with the group.
// The bird pays nothing that way.
TEST_F(RocketTest, AGreenZuborTakesItsWholeGroupWithIt) {
  GameObject& group = world_->CreateObject("ZuborGroup");
  group.SetTag("ZuborBirdEvent");
  group.SetPosition({0, 6, 0});
  group.AddComponent<Rigidbody>();
  Ref<GameObject> groupRef = &group;
  Ref<GameObject> green = &Target("VerdeZubor", {-5, 6, 0}, &group);
  Ref<GameObject> bar = &Target("BarLeft", {-5, 8, 0}, &group);
  Ref<GameObject> bird = &Target("Bird", {5, 8, 0}, &group);
  Ref<GameObject> shot = Fire({-5, 6, 0});
  Frames(3);
  EXPECT_FALSE(groupRef);
  EXPECT_FALSE(green);
  EXPECT_FALSE(bar);
  EXPECT_FALSE(bird);
  EXPECT_FALSE(shot);
  EXPECT_EQ(Result().coin_amount, 0);
  auto effects = Effects();
  // One effect at the green one and one at the group's own position, however many children the
  // group had.
  ASSERT_EQ(effects.size(), 2u);
  // Sorted by name so that the test does not depend on which effect was spawned first.
  std::sort(effects.begin(), effects.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(effects[0].name, "BarExplosion");
  EXPECT_EQ(effects[0].at, Vec3(0, 6, 0));
  EXPECT_EQ(effects[1].name, "ZuborVerdeExplosion");
  EXPECT_EQ(effects[1].at, Vec3(-5, 6, 0));
  for (auto& e : effects) EXPECT_EQ(e.rotation, Vec3(-90, 0, 0));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"zuborVerde"});
}

// Without a parent there is no group to remove, and the target and the shot must still go.
TEST_F(RocketTest, ALoneGreenZuborGoesByItself) {
  Ref<GameObject> green = &Target("VerdeZubor", {0, 6, 0});
  Ref<GameObject> shot = Fire({0, 6, 0});
  Frames(3);
  EXPECT_FALSE(green);
  EXPECT_FALSE(shot);
}

// The first hit uses the shot up, yet the second contact of the same step must still count: 2
// enemies at 4 coins make 8.
TEST_F(RocketTest, OneShotOverTwoEnemiesInOneStepDownsBoth) {
  Ref<GameObject> a = &Target("Enemy", {-0.3f, 3, 0});
  Ref<GameObject> b = &Target("Enemy", {0.3f, 3, 0});
  Fire({0, 3, 0});
  Frames(3);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Result().coin_amount, 8);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::SlayedEnemies), 2);
}

// The mirror case: the first contact claims the enemy, so the second shot finds it already taken
// and neither pays nor bursts.
TEST_F(RocketTest, TwoShotsOnOneEnemyInOneStepPayOnce) {
  Ref<GameObject> enemy = &Target("Enemy", {0, 3, 0});
  Ref<GameObject> first = Fire({-0.2f, 3, 0});
  Ref<GameObject> second = Fire({0.2f, 3, 0});
  Frames(3);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(Result().coin_amount, 4);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::SlayedEnemies), 1);
  EXPECT_EQ(Effects().size(), 1u);
  EXPECT_NE(bool(first), bool(second));  // the other shot flies on
}

// ---- near misses ----

// Notes when the pass through the sensor ends.
class ExitClock : public engine::Behaviour<ExitClock> {
 public:
  // The clock only borrows the double, which must outlive it; here it is the fixture's exitAt_.
  explicit ExitClock(double* at) : at_(at) {}
  // Each exit overwrites the time, so a test that waits for another one must first put exitAt_
  // back to -1.
  void OnTriggerExit(GameObject&) override { *at_ = Time().time; }

 private:
  double* at_;
};

class NearMissTest : public WeaponsTest {
 protected:
  // The ship, its sensor and the badge, built with the scene as a scene builder does.
  void Build(const std::string& scene) {
    // The builder runs when the scene loads, not here, so badge_ and sensor_ are set only after
    // that. A second Build points them at the new scene's objects.
    world_->RegisterScene(scene, [this](engine::Scene& sc) {
      GameObject& sfx = sc.Create("SFXPlayer");
      auto& player = sfx.AddComponent<screen_base::SFXPlayer>();
      player.nearMissSFX = "nearMiss";
      GameObject& ship = sc.Create("SpaceShip");
      ship.SetTag("SpaceShip");
      ship.transform.localPosition = {0, -14, 0};
      GameObject& badge = sc.Create("NearMissBadge");
      // This tilt and the sensor's 10 below are the starting rotations that the last test expects
      // to see restored.
      badge.transform.localEulerAngles = {0, 0, 5};
      badge_ = &Animated(badge, "NearMissAnimation");
      sensor_ = &sc.Create("NearMissSensor", &ship);
      sensor_->transform.localEulerAngles = {0, 0, 10};
      sensor_->SetTag("SpaceShip");
      auto& c = sensor_->AddComponent<CircleCollider>();
      c.isTrigger = true;
      c.radius = 1;
      auto& nearMiss = sensor_->AddComponent<run::SpaceshipNearMiss>();
      nearMiss.SFXPlayer = &sfx;
      nearMiss.NearMissAnimation = &badge;
    });
    world_->LoadScene(scene);
    Frames(2);
  }
  // A near-miss trigger falls through the sensor; returns when it has left it.
  void Pass() {
    GameObject& zone = world_->CreateObject("Zone");
    zone.SetTag("NearMiss");
    // Starts 3 units above the ship and its sensor at y = -14, outside the radius of 1, so that
    // there is a real entry before the exit.
    zone.SetPosition({0, -11, 0});
    zone.AddComponent<Rigidbody>().SetVelocity({0, -20});
    zone.AddComponent<BoxCollider>().isTrigger = true;
    zone.AddComponent<ExitClock>(&exitAt_);
    // Expects exitAt_ to be -1 on entry; with an older time left in it the loop would not run at
    // all and the assertion would pass on that old exit. Sixty frames cover 20 units, far more
    // than the way through.
    for (int i = 0; i < 60 && exitAt_ < 0; ++i) Frames(1);
    ASSERT_GT(exitAt_, 0) << "the zone never left the sensor";
  }
  // Counts from the last exit and overshoots by up to a frame. The tests therefore look at 0.25
  // and 0.35 s, clear of the 0.3 s at which the pass pays.
  void RunUntil(double sinceExit) {
    while (world_->Time().time < exitAt_ + sinceExit) Frames(1);
  }
  // True only for the first coin, and only while the badge's half-second clip still runs: at 0.35
  // s it is about 0.05 s in, at 0.5 s about 0.2 s.
  bool Paid() { return Result().coin_amount == 1 && badge_->IsPlaying("NearMissAnimation"); }

  GameObject* sensor_ = nullptr;
  engine::Animation* badge_ = nullptr;
  double exitAt_ = -1;
};

TEST_F(NearMissTest, AClosePassPaysACoin0Point3SecondsLater) {
  Build("Game");
  Pass();
  RunUntil(0.25);
  EXPECT_EQ(Result().coin_amount, 0);
  EXPECT_TRUE(Sounds().empty());
  RunUntil(0.35);
  EXPECT_TRUE(Paid());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"nearMiss"});
  // Long after the payout, to show that it does not repeat.
  RunUntil(2);
  EXPECT_EQ(Result().coin_amount, 1);
}

TEST_F(NearMissTest, AStripPaysOnceHoweverOftenTheShipSlipsOutAndBack) {
  Build("Game");
  Pass();
  GameObject* zone = world_->Find("Zone");
  ASSERT_NE(zone, nullptr);
  // The ship slides back beside the same strip and out again: still one pass.
  exitAt_ = -1;
  // Half a unit above the sensor's centre, so inside its radius of 1. The strip still falls at 20
  // units a second and leaves again by itself.
  zone->SetPosition({0, -13.5f, 0});
  for (int i = 0; i < 60 && exitAt_ < 0; ++i) Frames(1);
  ASSERT_GT(exitAt_, 0) << "the zone never left the sensor again";
  // A full second after the second exit, so a second payout would have had time to arrive.
  RunUntil(1);
  EXPECT_EQ(Result().coin_amount, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"nearMiss"});
  // Another strip is another pass.
  exitAt_ = -1;
  // Pass makes a new object, also called "Zone". That it pays shows the memory of a paid strip
  // belongs to the object and is not tied to its name or tag.
  Pass();
  RunUntil(1);
  EXPECT_EQ(Result().coin_amount, 2);
}

TEST_F(NearMissTest, AFatalHitWithinTheWaitPaysNothing) {
  Build("Game");
  Pass();
  RunUntil(0.1);
  // The exit was good, so the pass is already waiting to pay. The flag goes up 0.1 s into the 0.3
  // s wait, so it must be read again when the wait ends.
  Shared().deadoncollider = true;
  RunUntil(1);
  EXPECT_EQ(Result().coin_amount, 0);
  EXPECT_FALSE(badge_->isPlaying());
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(NearMissTest, NoPassPaysWhileSuspendedOrDown) {
  // One flag is raised per round, so each must block the pass by itself.
  for (bool suspended : {true, false}) {
    Build("Game");
    Shared().deactivateNearMissTemporary = suspended;
    Shared().deadoncollider = !suspended;
    Pass();
    // Lifting the flag before the check is too late: the pass was not counted.
    Shared().deactivateNearMissTemporary = false;
    Shared().deadoncollider = false;
    RunUntil(1);
    EXPECT_EQ(Result().coin_amount, 0) << (suspended ? "suspended" : "down");
    // Lets the next round's Pass wait for its own exit.
    exitAt_ = -1;
  }
}

TEST_F(NearMissTest, ASuspensionAfterThePassStillPays) {
  Build("Game");
  Pass();
  // Unlike a fatal hit, a suspension matters only at the moment of the exit; raised during the
  // wait it does not cancel the coin.
  Shared().deactivateNearMissTemporary = true;
  RunUntil(0.5);
  EXPECT_TRUE(Paid());
}

// No rule by scene name: a career level's sensor follows the level's own run state.
TEST_F(NearMissTest, OutsideTheRankedRunTheScenesOwnRunStateDecides) {
  Build("CareerMode");
  Pass();
  RunUntil(0.35);
  EXPECT_TRUE(Paid());
  RunUntil(1);
  // Clears the coin of the first pass, so that the check at the end sees only what the second one
  // pays.
  Result().coin_amount = 0;
  Shared().deadoncollider = true;
  exitAt_ = -1;
  Pass();
  RunUntil(1);
  EXPECT_EQ(Result().coin_amount, 0);
}

TEST_F(NearMissTest, TheSensorAndTheBadgeKeepTheirRotations) {
  Build("Game");
  sensor_->transform.localEulerAngles = {0, 60, 10};
  // z is overwritten with 0 here, yet 5 must come back, so the value restored cannot be taken from
  // the current rotation. Tilts about x and y are dropped for both objects.
  badge_->gameObject().transform.localEulerAngles = {0, 30, 0};
  Frames(1);
  EXPECT_EQ(sensor_->transform.localEulerAngles, Vec3(0, 0, 10));
  EXPECT_EQ(badge_->gameObject().transform.localEulerAngles, Vec3(0, 0, 5));
}

}  // namespace
