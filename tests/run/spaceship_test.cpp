// The ranked ship: skin and fire, what it meets, power-ups, the fatal hit and the final death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/revive_ranked.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/event_spawner.h"
#include "run/move.h"
#include "run/score_script.h"
#include "run/spaceship.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "shop/ownership.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using player_data::Settings;
using player_data::SyncedVariables;
using run::Spaceship;
namespace keys = player_data::keys;

constexpr float kShipY = -10;

// Alpha is held at 1 for the whole length, so the clip changes nothing visible. Just its name and
// duration matter to the tests.
engine::ClipPtr Clip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->Add("", engine::AnimProperty::Alpha, {{0, 1}, {length, 1}});
  return clip;
}

class ShipTest : public testsupport::GameTest {
 protected:
  // The score, the speeds and the speed-up points are static and would carry over from one test to
  // the next. A standard speed of 30 is the base for the glide sums further down. GameOver is
  // registered so that the final death has a scene to go to.
  void SetUp() override {
    GameTest::SetUp();
    run::ScoreScript::score = 0;
    run::Move::StandardSpeed = 30;
    run::Move::speed = 30;
    run::EventSpawner::increaseSpeedPoints = 0;
    world_->RegisterScene("GameOver", [](engine::Scene& s) { s.Create("GameOverMarker"); });
  }

  // The ship with every scene value set; started by the next frame.
  Spaceship& Build() {
    GameObject& sfxObject = Object("SFXPlayer");
    auto& sfx = sfxObject.AddComponent<screen_base::SFXPlayer>();
    sfx.deathSFX = "death";
    sfx.powerupReceivedSFX = "powerup";
    sfx.coinSFX = "coin";
    sfx.zuborRosuSFX = "zuborRosu";
    sfx.zuborVerdeSFX = "zuborVerde";

    // The music already plays before the ship starts, so a test can see the fall stop it.
    GameObject& music = Object("Soundtrack");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.clip = "music";
    source.Play();

    engine::Scene& scene = *world_->ActiveScene();
    // Makes a template whose name and tag are the same, so Count can find the copies by tag. The
    // template itself is not counted: one death gives one "Flash". Pass body for things that are
    // launched, since their speed is set on a Rigidbody.
    auto tmpl = [&](const std::string& tag, bool body) -> GameObject& {
      GameObject& t = scene.CreateTemplate(tag);
      t.SetTag(tag);
      if (body) t.AddComponent<engine::Rigidbody>();
      return t;
    };

    GameObject& ship = Object("SpaceShip");
    ship.SetTag("SpaceShip");
    ship.transform.localPosition = {0, kShipY, 0};
    // A marker picture: it remains when the selected skin has no picture in the ship's list.
    ship.AddComponent<engine::SpriteRenderer>().picture = "built";
    auto& anim = ship.AddComponent<engine::Animation>();
    // Three seconds, so a clip is still playing when a test asks about it straight after starting
    // it.
    for (const char* c :
         {"Flip Left Animation", "Flip Right Animation", "SpaceShipDeath", "SpaceShipDeathRight"})
      anim.AddClip(Clip(c, 3));
    auto& box = ship.AddComponent<engine::BoxCollider>();
    // A trigger, so that physics reports obstacles through OnTriggerEnter, the overlap path,
    // without a solid contact.
    box.isTrigger = true;

    GameObject& indicator = Object("PowerUpIndicator");
    indicator_ = &indicator.AddComponent<engine::Image>();
    indicatorAnim_ = &indicator.AddComponent<engine::Animation>();
    // Two seconds long, so the cue is still running when the power-up stops one second after it
    // begins.
    indicatorAnim_->AddClip(Clip("PowerUpAnimation", 2));

    shield_ = &world_->CreateObject("Shield", &ship);
    shield_->SetActive(false);
    revivePanel_ = &Object("ReviveOffer");
    revivePanel_->SetActive(false);
    buttonLeft_ = &Object("ButtonLeft");
    buttonRight_ = &Object("ButtonRight");
    GameObject& loader = Object("LevelLoader");
    loader.AddComponent<screen_base::LevelLoaderScript>();

    auto& s = ship.AddComponent<Spaceship>();
    s.soundTrackObject = &music;
    s.revivePanel = revivePanel_;
    s.SFXPlayer = &sfxObject;
    // Pictures exist for these three skins alone; another name can change the firing period but
    // not the picture.
    s.SpaceShips = {"Gold Skin", "Sad Shark BB", "Third Eye BB"};
    s.rocketTemplate = &tmpl("rocket", true);
    s.ButtonLeft = buttonLeft_;
    s.ButtonRight = buttonRight_;
    s.FlashAnimation = &tmpl("Flash", false);
    s.ShieldObject = shield_;
    s.PowerUpIndicator = indicator_;
    // The list is read by position, so the order matters: nothing, rocket, shield, shockwave, and
    // last the shockwave with rockets.
    s.PowerUpIndicatorList = {"none", "rocketPic", "shieldPic", "shockwavePic", "bothPic"};
    s.TeleportParticleSystemViolet = &tmpl("Teleport", false);
    s.rocketPref = &tmpl("BigRocket", true);
    s.LevelLoader = &loader;
    s.EnemyExplosion = &tmpl("EnemyExplosion", false);
    s.ZuborExplosion = &tmpl("ZuborExplosion", false);
    s.ZuborVerdeExplosion = &tmpl("ZuborVerdeExplosion", false);
    s.BarExplosion = &tmpl("BarExplosion", false);
    ship_ = &s;
    return s;
  }
  // Use Build instead when something must change before the ship's first frame, since that frame
  // runs the start and overwrites state.
  Spaceship& Started() {
    Build();
    Frames(1);
    return *ship_;
  }
  // Turns seconds into the nearest whole number of frames, so 1.05 s is 63 frames. These are
  // unscaled seconds: at a time scale of 0.3, one second here moves the game on by 0.3 s.
  void RunFor(double seconds, double dt = kFrame) { Frames(int(std::lround(seconds / dt)), dt); }

  // Makes an object whose name and tag are equal. The position is local, so with a parent it is an
  // offset from that parent.
  GameObject& Thing(const std::string& tag, float y = 0, float x = 0,
                    GameObject* parent = nullptr) {
    GameObject& o = parent ? world_->CreateObject(tag, parent) : Object(tag);
    o.SetTag(tag);
    o.transform.localPosition = {x, y, 0};
    return o;
  }
  // Calls the overlap handler directly, without physics, so the result does not depend on
  // positions or step timing. The object's height still counts, because the handler looks at it
  // for some tags.
  void Meet(const std::string& tag, float y = 0) { ship_->OnTriggerEnter(Thing(tag, y)); }
  int Count(const std::string& tag) const {
    return int(world_->FindGameObjectsWithTag(tag).size());
  }
  int Shots(const std::string& clip) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& s : audio_.shots) n += s.clip == clip;
    return n;
  }
  // Looks at running sources and not at one-shot effects, so a death sound does not count as
  // music.
  bool MusicPlaying() const {
    for (const auto& [id, clip] : audio_.playing)
      if (clip == "music") return true;
    return false;
  }

  Spaceship* ship_ = nullptr;
  engine::Image* indicator_ = nullptr;
  engine::Animation* indicatorAnim_ = nullptr;
  GameObject* shield_ = nullptr;
  GameObject* revivePanel_ = nullptr;
  GameObject* buttonLeft_ = nullptr;
  GameObject* buttonRight_ = nullptr;
};

// ---- what is harmful ----

struct HarmCase {
  // One obstacle at one height, with the harm expected when it is met as an overlap and as a solid
  // contact.
  const char* tag;
  float y;
  bool byOverlap;
  bool byContact;
};

class HarmTable : public ShipTest, public ::testing::WithParamInterface<HarmCase> {};

TEST_P(HarmTable, HarmByTagAndHeight) {
  const HarmCase& c = GetParam();
  Started();
  ship_->OnTriggerEnter(Thing(c.tag, c.y));
  EXPECT_EQ(Spaceship::deadoncollider, c.byOverlap) << "overlap";
  EXPECT_EQ(revivePanel_->activeSelf(), c.byOverlap);

  // Both signs of the first hit are undone before the second handler runs; otherwise a harmful
  // overlap would be mistaken for a harmful contact.
  Spaceship::deadoncollider = false;
  revivePanel_->SetActive(false);
  ship_->OnCollisionEnter(Thing(c.tag, c.y));
  EXPECT_EQ(Spaceship::deadoncollider, c.byContact) << "contact";
  EXPECT_EQ(revivePanel_->activeSelf(), c.byContact);
}

// Bars, Zubor and Enemy harm only above -13.8: Zubor at -13.79 hits, at -13.8 it does not. The
// asteroid, VerdeZubor, Bird and SpecialBar have hits listed far below that, so height does not
// spare the ship. Bird and SpecialBar are also the two that harm by contact.
INSTANTIATE_TEST_SUITE_P(
    Tags, HarmTable,
    ::testing::Values(
        HarmCase{"BarLeft", -13.7f, true, false}, HarmCase{"BarLeft", -13.8f, false, false},
        HarmCase{"BarRight", 5, true, false}, HarmCase{"BarRight", -20, false, false},
        HarmCase{"Zubor", -13.79f, true, false}, HarmCase{"Zubor", -13.8f, false, false},
        HarmCase{"Enemy", 0, true, false}, HarmCase{"Enemy", -13.81f, false, false},
        HarmCase{"asteroid", -20, true, false}, HarmCase{"VerdeZubor", -30, true, false},
        HarmCase{"Bird", -14, true, true}, HarmCase{"Bird", 3, true, true},
        HarmCase{"SpecialBar", -25, true, true}, HarmCase{"NearMiss", 0, false, false},
        HarmCase{"rocket", 0, false, false}, HarmCase{"FinishLine", 0, false, false},
        HarmCase{"BulletShredder", 0, false, false}),
    [](const auto& info) {
      return std::string(info.param.tag) + "_" + std::to_string(info.index);
    });

TEST_F(ShipTest, AFallingBarMeetsTheShipThroughPhysics) {
  Started();
  // The body sits on the parent and the collider on the child, so the hit has to arrive through
  // the moving parent. The bar starts 3 above the ship at a speed of 20: after 0.05 s it has come
  // about 1 unit and is still clear, and by 0.35 s it has come about 7 and crossed the ship.
  GameObject& event = Thing("BarEventMid", kShipY + 3);
  event.AddComponent<engine::Rigidbody>().SetVelocity({0, -20});
  GameObject& bar = Thing("BarLeft", 0, 0, &event);
  bar.AddComponent<engine::BoxCollider>().size = {4, 0.5f};
  RunFor(0.05);
  EXPECT_FALSE(Spaceship::deadoncollider);
  RunFor(0.3);
  EXPECT_TRUE(Spaceship::deadoncollider);
  EXPECT_TRUE(revivePanel_->activeSelf());
}

TEST_F(ShipTest, StartUpClearsWhatTheLastRunLeft) {
  // Every static flag gets the opposite of its starting value, so a line missing from the start
  // would show up below.
  Spaceship::shieldActivated = Spaceship::shockWavePowerupEnabled =
      Spaceship::spawnShockWaveRocket = true;
  Spaceship::deadoncollider = Spaceship::deactivateNearMissTemporary = true;
  Spaceship::ProjectileFirePeriod = 0.1f;
  player_data::CoinScript::coin_amount = 9;
  SyncedVariables::shieldPowerupTime = 8;
  Build();
  // Set between Build and the first frame, because the start runs in that frame and is what has to
  // undo them.
  shield_->SetActive(true);
  indicator_->picture = "stale";
  world_->Time().timeScale = 0.3;
  Frames(1);
  EXPECT_FALSE(Spaceship::shieldActivated || Spaceship::shockWavePowerupEnabled ||
               Spaceship::spawnShockWaveRocket);
  EXPECT_FALSE(Spaceship::deadoncollider || Spaceship::deactivateNearMissTemporary);
  EXPECT_FALSE(ship_->dead);
  EXPECT_FLOAT_EQ(Spaceship::ProjectileFirePeriod, 0.28f);
  EXPECT_EQ(player_data::CoinScript::coin_amount, 0);
  EXPECT_FALSE(shield_->activeSelf());
  EXPECT_EQ(indicator_->picture, "none");
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1);
  // The upgraded duration is progress and not a leftover: the start copies the 8 to the ship,
  // while the rocket keeps its basic 5 seconds.
  EXPECT_FLOAT_EQ(ship_->shieldPowerupTime, 8);
  EXPECT_FLOAT_EQ(ship_->rocketPowerupTime, 5);
}

// ---- skin, firing period, glide bonus ----

struct SkinCase {
  const char* name;
  float period;
  const char* picture;
};

class SkinTable : public ShipTest, public ::testing::WithParamInterface<SkinCase> {};

// The start works out one period and leaves it in two places: the static value and the ship's own,
// which a rocket power-up later shortens.
TEST_P(SkinTable, TheSelectedSkinSetsThePictureAndTheFiringPeriod) {
  const SkinCase& c = GetParam();
  Settings().SetString(keys::SelectedSpaceship, c.name);
  shop::SetSpaceShip(c.name);  // only an owned one is flown
  Started();
  EXPECT_NEAR(Spaceship::ProjectileFirePeriod, c.period, 1e-6);
  EXPECT_NEAR(ship_->projectileFiringPeriod, c.period, 1e-6);
  EXPECT_EQ(ship_->gameObject().GetComponent<engine::SpriteRenderer>()->picture, c.picture);
}

// The standard period is 0.28 s, and "Sad Shark BB" takes off 0.007. Period and picture are found
// separately: "Chicken" fires every 0.264 s yet has no picture in the list, so the built one
// stays. An empty name gives the standard ship.
INSTANTIATE_TEST_SUITE_P(
    Skins, SkinTable,
    ::testing::Values(SkinCase{"Sad Shark BB", 0.273f, "Sad Shark BB"},
                      SkinCase{"Gold Skin", 0.28f, "Gold Skin"}, SkinCase{"", 0.28f, "built"},
                      SkinCase{"Third Eye BB", 0.279f, "Third Eye BB"},
                      SkinCase{"Three Sad", 0.28f, "built"},     // no skin: the standard ship
                      SkinCase{"sad shark bb", 0.28f, "built"},  // case counts
                      SkinCase{"Chicken", 0.264f, "built"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The period goes by the words of the name, the first word of the list winning.
TEST(SkinPeriod, TheFirstWordOfTheListInTheNameWins) {
  // The function returns a negative amount to add to 0.28. "Three Sad" gives -0.004 and not the
  // -0.007 of "Sad Shark BB", so the later word adds nothing.
  EXPECT_NEAR(run::ship_rules::SkinPeriodAdjustment("Three Sad") + 0.28f, 0.276f, 1e-6);
  EXPECT_NEAR(run::ship_rules::SkinPeriodAdjustment("Santa Demon") + 0.28f, 0.265f, 1e-6);
  EXPECT_NEAR(run::ship_rules::SkinPeriodAdjustment("Ordax Prime") + 0.28f, 0.269f, 1e-6);
}

TEST_F(ShipTest, ShotsLeaveAtOnceAndThenEverySkinPeriod) {
  Settings().SetString(keys::SelectedSpaceship, "Sad Shark BB");
  shop::SetSpaceShip("Sad Shark BB");  // only an owned one is flown
  Build();
  // Frames of 1 ms make the measured times fine enough for a tolerance of two frames. In one
  // second shots fall near 0, 0.273, 0.546 and 0.819 s.
  const double dt = 0.001;
  std::vector<double> times;
  int seen = 0;
  for (int i = 0; i < 1000; ++i) {
    Frames(1, dt);
    // A rise in the number of rockets marks a shot. This works because rockets stay in the world
    // for the second that is measured.
    if (Count("rocket") > seen) {
      seen = Count("rocket");
      times.push_back(world_->Time().time);
    }
  }
  ASSERT_GE(times.size(), 3u);
  EXPECT_LE(times[0], 2 * dt);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 0.273, 2 * dt) << i;
  auto shots = world_->FindGameObjectsWithTag("rocket");
  EXPECT_NEAR(shots[0]->GetComponent<engine::Rigidbody>()->velocity().y, 15, 1e-4);
}

struct GlideCase {
  const char* colour;
  float bonus;
};

class GlideTable : public ShipTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTable, TheShockwaveColourAddsToTheGlideSpeed) {
  const GlideCase& c = GetParam();
  Settings().SetString(keys::SelectedShockwave, c.colour);
  shop::SetShockwave(c.colour);  // only an owned one is flown
  run::Move::speed = 77;         // whatever the last run left
  Started();
  EXPECT_FLOAT_EQ(run::Move::speed, 30 + c.bonus);
}

// The bonus is added to the standard speed of 30, so "Edgy Yellow" glides at 46. The name must
// match exactly: lower case or a trailing space gives no bonus, and the 77 from before the start
// is discarded in any case.
INSTANTIATE_TEST_SUITE_P(Colours, GlideTable,
                         ::testing::Values(GlideCase{"Spicy Blue", 1}, GlideCase{"Spicy Yellow", 4},
                                           GlideCase{"Full Orange", 6}, GlideCase{"Lil Pink", 11},
                                           GlideCase{"Edgy Blue", 13}, GlideCase{"Edgy Yellow", 16},
                                           GlideCase{"DefaultShockwave", 0},
                                           GlideCase{"edgy yellow", 0}, GlideCase{"Lil Pink ", 0},
                                           GlideCase{"", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- power-ups ----

TEST_F(ShipTest, ASecondPowerUpOfTheSameKindIsEndedByTheFirstOnesStop) {
  Started();
  Meet("ShieldPowerUp");
  EXPECT_TRUE(Spaceship::shieldActivated);
  EXPECT_TRUE(shield_->activeSelf());
  EXPECT_EQ(indicator_->picture, "shieldPic");
  // The first shield is due to stop at 5 s. The second, taken at 3 s, would last until 8 s on its
  // own, but the stop already pending from the first ends both.
  RunFor(3);
  Meet("ShieldPowerUp");
  RunFor(1.9);  // 4.9 s after the first
  EXPECT_TRUE(Spaceship::shieldActivated);
  RunFor(0.2);  // 5.1 s: the first pick-up's stop
  EXPECT_FALSE(Spaceship::shieldActivated);
  EXPECT_FALSE(shield_->activeSelf());
  EXPECT_EQ(indicator_->picture, "none");
  // Both pick-ups count for the statistics and play their sound, although the second added no
  // time.
  EXPECT_EQ(Settings().GetInt(keys::PickedPowerups), 2);
  EXPECT_EQ(Shots("powerup"), 2);
  EXPECT_EQ(Count("ShieldPowerUp"), 0);
}

TEST_F(ShipTest, TheCueComesOneSecondBeforeTheStopOfTheUpgradedDuration) {
  // Has to be set before the start, which copies the duration to the ship. With 7 s the cue is due
  // at 6 s, so the checks at 5.95 and 6.05 s lie on either side of it, and the last, at 7.05 s,
  // follows the stop.
  SyncedVariables::rocketPowerupTime = 7;
  Started();
  Meet("RocketPowerUp");
  EXPECT_FLOAT_EQ(ship_->projectileFiringPeriod, 0.18f);
  EXPECT_EQ(indicator_->picture, "rocketPic");
  RunFor(5.95);
  EXPECT_FALSE(indicatorAnim_->IsPlaying("PowerUpAnimation"));
  RunFor(0.1);
  EXPECT_TRUE(indicatorAnim_->IsPlaying("PowerUpAnimation"));
  EXPECT_FLOAT_EQ(ship_->projectileFiringPeriod, 0.18f);
  RunFor(1);
  EXPECT_FLOAT_EQ(ship_->projectileFiringPeriod, 0.28f);
  EXPECT_EQ(indicator_->picture, "none");
}

TEST_F(ShipTest, TheRocketPowerUpShortensTheGapOnlyAfterTheCurrentWait) {
  Build();
  const double dt = 0.001;
  std::vector<double> times;
  int seen = 0;
  for (int i = 0; i < 1000; ++i) {
    Frames(1, dt);
    // The first shot left at about 0 s and the next is already due at 0.28 s, so that gap keeps
    // its length. From then on each wait uses the shortened 0.18 s, giving shots near 0.46, 0.64
    // and 0.82 s.
    if (i == 100) Meet("RocketPowerUp");  // 0.1 s into the first 0.28 s wait
    if (Count("rocket") > seen) {
      seen = Count("rocket");
      times.push_back(world_->Time().time);
    }
  }
  ASSERT_GE(times.size(), 4u);
  EXPECT_NEAR(times[1] - times[0], 0.28, 2 * dt);
  for (size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.18, 2 * dt) << i;
}

TEST_F(ShipTest, TheShockwaveHoldsTheGlideAt200ThenGivesBackTheRunsSpeedUps) {
  Settings().SetString(keys::SelectedShockwave, "Full Pink");
  shop::SetShockwave("Full Pink");  // only an owned one is flown
  Started();
  // Speed-ups gained since the start, when the glide was 30 + 7 = 37. The value afterwards is
  // 39.4, so the end of the shockwave adds these points in and does not simply put back the
  // starting speed.
  run::EventSpawner::increaseSpeedPoints = 2.4f;
  Meet("ShockwavePowerUp");
  EXPECT_FLOAT_EQ(run::Move::speed, 200);
  EXPECT_TRUE(Spaceship::shockWavePowerupEnabled);
  EXPECT_EQ(indicator_->picture, "shockwavePic");
  RunFor(5.05);
  EXPECT_FLOAT_EQ(run::Move::speed, 30 + 7 + 2.4f);
  EXPECT_FALSE(Spaceship::shockWavePowerupEnabled);
  EXPECT_EQ(indicator_->picture, "none");
}

TEST_F(ShipTest, TheShockwaveRocketsLeaveFromTheThreeLanes) {
  Started();
  Meet("ShockWaveRocketPowerUp");
  EXPECT_TRUE(Spaceship::spawnShockWaveRocket);
  EXPECT_EQ(indicator_->picture, "bothPic");
  auto rockets = world_->FindGameObjectsWithTag("BigRocket");
  auto teleports = world_->FindGameObjectsWithTag("Teleport");
  ASSERT_EQ(rockets.size(), 3u);
  ASSERT_EQ(teleports.size(), 3u);
  // The lanes in the order in which the rockets are created: left, right, middle. The teleport
  // effects are checked in the same order.
  const float xs[] = {-5, 5, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(rockets[size_t(i)]->Position().x, xs[i]);
    EXPECT_FLOAT_EQ(rockets[size_t(i)]->Position().y, kShipY);
    EXPECT_FLOAT_EQ(teleports[size_t(i)]->Position().x, xs[i]);
    EXPECT_NEAR(rockets[size_t(i)]->GetComponent<engine::Rigidbody>()->velocity().y, 15, 1e-4);
  }
  RunFor(5.05);
  EXPECT_FALSE(Spaceship::spawnShockWaveRocket);
}

// ---- shield ----

struct AbsorbCase {
  const char* name;
  bool byContact;
  const char* tag;
  float y;
  int coins;
  const char* sound;  // "" for none
  const char* explosion;
  const char* indicatorAfter;
};

class AbsorbTable : public ShipTest, public ::testing::WithParamInterface<AbsorbCase> {};

TEST_P(AbsorbTable, TheShieldTakesOneHit) {
  const AbsorbCase& c = GetParam();
  Started();
  Meet("ShieldPowerUp");
  Frames(1);
  // Taken after the shield was picked up, so the pick-up's own sound is not counted as the hit's.
  const size_t soundsBefore = audio_.shots.size();
  GameObject& hit = Thing(c.tag, c.y);
  // The reference turns false once the object is destroyed, which takes until the following frame.
  // The plain reference must not be used after that.
  Ref<GameObject> ref = &hit;
  if (c.byContact)
    ship_->OnCollisionEnter(hit);
  else
    ship_->OnTriggerEnter(hit);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(Spaceship::deadoncollider);
  EXPECT_FALSE(revivePanel_->activeSelf());
  EXPECT_FALSE(Spaceship::shieldActivated);
  EXPECT_FALSE(shield_->activeSelf());
  EXPECT_EQ(player_data::CoinScript::coin_amount, c.coins);
  EXPECT_EQ(audio_.shots.size() - soundsBefore, std::string(c.sound).empty() ? 0u : 1u);
  if (*c.sound) {
    EXPECT_EQ(audio_.shots.back().clip, c.sound);
  }
  // Goes through all four effects, so it catches a wrong or additional explosion as well as a
  // missing one.
  for (const char* e : {"EnemyExplosion", "ZuborExplosion", "ZuborVerdeExplosion", "BarExplosion"})
    EXPECT_EQ(Count(e), std::string(c.explosion) == e ? 1 : 0) << e;
  EXPECT_EQ(indicator_->picture, c.indicatorAfter);
  // Near misses are switched off by the absorbed hit and come back after about a second, which the
  // longer run below passes.
  EXPECT_TRUE(Spaceship::deactivateNearMissTemporary);
  RunFor(1.05);
  EXPECT_FALSE(Spaceship::deactivateNearMissTemporary);
}

// The two paths leave different traces. A contact adds one coin but plays nothing, shows no
// explosion and leaves the shield picture on the indicator. An overlap adds no coin, plays one
// sound, shows one explosion and clears the indicator. The "coin" sound for Bird and Enemy
// therefore does not mean that coin_amount changes.
INSTANTIATE_TEST_SUITE_P(
    Hits, AbsorbTable,
    ::testing::Values(
        AbsorbCase{"BirdByContact", true, "Bird", 0, 1, "", "", "shieldPic"},
        AbsorbCase{"SpecialBarByContact", true, "SpecialBar", 0, 1, "", "", "shieldPic"},
        AbsorbCase{"BirdByOverlap", false, "Bird", 0, 0, "coin", "EnemyExplosion", "none"},
        AbsorbCase{"EnemyByOverlap", false, "Enemy", 0, 0, "coin", "EnemyExplosion", "none"},
        AbsorbCase{"AsteroidByOverlap", false, "asteroid", 0, 0, "zuborVerde", "EnemyExplosion",
                   "none"},
        AbsorbCase{"BarByOverlap", false, "BarRight", 0, 0, "zuborVerde", "BarExplosion", "none"},
        AbsorbCase{"ZuborByOverlap", false, "Zubor", 0, 0, "zuborRosu", "ZuborExplosion", "none"},
        AbsorbCase{"VerdeByOverlap", false, "VerdeZubor", 0, 0, "zuborVerde", "ZuborVerdeExplosion",
                   "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, ExplosionsAreLaidFlatWhereTheObstacleWas) {
  Started();
  Meet("ShieldPowerUp");
  // The obstacle stands at 5, -2 and the ship at 0, -10, so an effect placed at the ship would
  // fail the check.
  ship_->OnTriggerEnter(Thing("VerdeZubor", -2, 5));
  Frames(1);
  auto fx = world_->FindGameObjectsWithTag("ZuborVerdeExplosion");
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_FLOAT_EQ(fx[0]->Position().x, 5);
  EXPECT_FLOAT_EQ(fx[0]->Position().y, -2);
  EXPECT_FLOAT_EQ(fx[0]->transform.localEulerAngles.x, -90);
}

TEST_F(ShipTest, ABirdMetByOverlapAndContactInOneStepTakesTheShieldOnceAndKillsNobody) {
  Started();
  Meet("ShieldPowerUp");
  GameObject& bird = Thing("Bird");
  ship_->OnTriggerEnter(bird);
  // The overlap has already used up the shield, and a Bird also harms by contact, so without a
  // guard this call would be fatal. The coin count of 0 below shows that the contact path, which
  // adds a coin when it absorbs, did nothing.
  ship_->OnCollisionEnter(bird);  // the same step: the bird is not gone yet
  Frames(1);
  EXPECT_FALSE(Spaceship::deadoncollider);
  EXPECT_FALSE(revivePanel_->activeSelf());
  EXPECT_EQ(player_data::CoinScript::coin_amount, 0);
  EXPECT_EQ(Count("EnemyExplosion"), 1);
}

// ---- scoring and the candy ----

TEST_F(ShipTest, AScoringTriggerPaysItsEventsPointsWhileTheRunLasts) {
  Started();
  // The points follow from the event that is the trigger's parent, not from the trigger. One ship
  // meets all five, so the expected score runs 3, 5, 6, 9, 9; an unknown event adds nothing.
  struct {
    const char* event;
    int points;
  } cases[] = {{"SkillEventLeftMid", 3},
               {"AsteroidLeftRight", 2},
               {"BarEventMid", 1},
               {"ZuborSpecialEventRightLeft", 3},
               {"NoSuchEvent", 0}};
  int total = 0;
  for (const auto& c : cases) {
    GameObject& event = Thing(c.event);
    ship_->OnTriggerEnter(Thing("ScoreCollider", 0, 0, &event));
    total += c.points;
    EXPECT_EQ(run::ScoreScript::score, total) << c.event;
  }
  // BarEventMid added a point before, so an unchanged score now can only come from the ship being
  // dead.
  ship_->dead = true;
  ship_->OnTriggerEnter(Thing("ScoreCollider", 0, 0, &Thing("BarEventMid")));
  EXPECT_EQ(run::ScoreScript::score, total);
}

TEST_F(ShipTest, TheCandyIsCollectedAndCountedForTheQuest) {
  Started();
  SyncedVariables::ChristmasQuest = 4;
  const long saves = Saves();
  GameObject& candy = Thing("ChristmasCandy");
  ship_->OnTriggerEnter(candy);
  // Switched off within the call itself, so the candy can still be inspected without stepping a
  // frame.
  EXPECT_FALSE(candy.activeSelf());
  EXPECT_EQ(SyncedVariables::ChristmasQuest, 5);
  EXPECT_EQ(Shots("powerup"), 1);
  EXPECT_EQ(Saves(), saves + 1);
  RunFor(1.05);
  // Collecting saves twice: at once, and again about a second later.
  EXPECT_EQ(Saves(), saves + 2);
}

// ---- the fatal hit and the final death ----

TEST_F(ShipTest, TheFatalHitStoresTheScoreAndTheBestAndOpensTheOfferOnce) {
  Started();
  SyncedVariables::highScore = 5;
  run::ScoreScript::score = 12;
  const long saves = Saves();
  Meet("asteroid");
  // A new best saves at once and again after a second, like the candy, while the obtained score
  // goes to the local settings.
  EXPECT_TRUE(revivePanel_->activeSelf());
  EXPECT_FLOAT_EQ(Settings().GetFloat(keys::ObtainedScore), 12);
  EXPECT_FALSE(Settings().dirty());  // written to the device at once
  EXPECT_EQ(SyncedVariables::highScore, 12);
  EXPECT_EQ(Saves(), saves + 1);
  RunFor(1.05);
  EXPECT_EQ(Saves(), saves + 2);

  // A second hit while the offer is open writes the later score but opens nothing more.
  run::ScoreScript::score = 20;
  revivePanel_->SetActive(true);
  Meet("Bird");
  EXPECT_FLOAT_EQ(Settings().GetFloat(keys::ObtainedScore), 20);
  EXPECT_EQ(SyncedVariables::highScore, 20);
  // Lets the delayed save for the best of 20 happen before the count is read below; otherwise it
  // would look like a save caused by the lower score.
  RunFor(1.05);

  // A lower score than the best leaves the best alone and saves nothing.
  run::ScoreScript::score = 3;
  const long before = Saves();
  Meet("SpecialBar");
  EXPECT_FLOAT_EQ(Settings().GetFloat(keys::ObtainedScore), 3);
  EXPECT_EQ(SyncedVariables::highScore, 20);
  RunFor(1.05);
  EXPECT_EQ(Saves(), before);
}

TEST_F(ShipTest, EachDownfallOpensTheOfferOnceAndARevivedShipCanOpenItAgain) {
  Build();
  // The real offer sits on the inactive panel, so opening the panel is what sets it to work. It
  // needs the ship in order to make it fall and to revive it.
  auto& offer = revivePanel_->AddComponent<ads::ReviveRanked>();
  offer.spaceShip = &ship_->gameObject();
  Frames(1);
  ship_->gameObject().transform.localPosition = {-5, kShipY, 0};
  Meet("asteroid");
  Meet("Bird");
  ship_->OnCollisionEnter(Thing("SpecialBar"));
  // Three hits, by both paths, but one sound and one flash: the open offer keeps later hits from
  // starting another fall.
  EXPECT_EQ(Shots("death"), 1);  // the offer's opening makes the ship fall, once
  EXPECT_EQ(Count("Flash"), 1);
  EXPECT_FALSE(MusicPlaying());

  // Reviving closes the offer, clears the hit flag and restarts the music. That puts the ship back
  // where a new hit opens the offer, hence the second death sound below.
  offer.GiveReward();
  EXPECT_FALSE(revivePanel_->activeSelf());
  EXPECT_FALSE(Spaceship::deadoncollider);
  EXPECT_TRUE(MusicPlaying());
  Meet("asteroid");
  EXPECT_TRUE(revivePanel_->activeSelf());
  EXPECT_EQ(Shots("death"), 2);
}

TEST_F(ShipTest, AfterTheFinalDeathAHitStillStoresTheScoreButOpensNoOffer) {
  Started();
  // Sets the flag directly instead of calling Death, so the stored 9 must come from the hit and
  // not from the final death.
  ship_->dead = true;
  run::ScoreScript::score = 9;
  Meet("asteroid");
  EXPECT_FALSE(revivePanel_->activeSelf());
  EXPECT_TRUE(Spaceship::deadoncollider);
  EXPECT_FLOAT_EQ(Settings().GetFloat(keys::ObtainedScore), 9);
}

struct FallCase {
  float x;
  const char* clip;
};

class FallTable : public ShipTest, public ::testing::WithParamInterface<FallCase> {};

// Calls the fall directly, without a hit or an offer, and then checks that ReactivateSoundtrack
// undoes both the silence and the flag.
TEST_P(FallTable, TheFallStopsTheMusicAndPlaysTheDeathOnTheLanesSide) {
  const FallCase& c = GetParam();
  Started();
  ship_->gameObject().transform.localPosition = {c.x, kShipY, 0};
  ASSERT_TRUE(MusicPlaying());
  ship_->DeathFX();
  EXPECT_TRUE(Spaceship::deadoncollider);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(Shots("death"), 1);
  EXPECT_EQ(Count("Flash"), 1);
  auto* anim = ship_->gameObject().GetComponent<engine::Animation>();
  EXPECT_TRUE(anim->IsPlaying(c.clip));

  ship_->ReactivateSoundtrack();
  EXPECT_TRUE(MusicPlaying());
  EXPECT_FALSE(Spaceship::deadoncollider);
}

// The sign of x decides, not the exact lane: -0.01 already falls to the left and 0.01 to the
// right. The exact middle is left to the next test.
INSTANTIATE_TEST_SUITE_P(Sides, FallTable,
                         ::testing::Values(FallCase{-5, "SpaceShipDeath"},
                                           FallCase{-0.01f, "SpaceShipDeath"},
                                           FallCase{5, "SpaceShipDeathRight"},
                                           FallCase{0.01f, "SpaceShipDeathRight"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ShipTest, FromTheMiddleLaneBothFallsHappen) {
  Started();
  auto* anim = ship_->gameObject().GetComponent<engine::Animation>();
  int left = 0, right = 0;
  // The side is picked at random when x is 0, so 40 falls make it very unlikely that one side is
  // missing. A sum of exactly 40 also shows that a new fall replaces the clip of the previous one,
  // as otherwise some rounds would count twice.
  for (int i = 0; i < 40; ++i) {
    ship_->DeathFX();
    left += anim->IsPlaying("SpaceShipDeath");
    right += anim->IsPlaying("SpaceShipDeathRight");
  }
  EXPECT_EQ(left + right, 40);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

// State before the final death, then the rank change and elo expected after it. The staleRankUp
// field is what an earlier run left in the settings.
struct DeathCase {
  const char* name;
  int staleRankUp;
  int elo;
  float winRate;
  int score;
  int rankUp;
  int eloAfter;
};

class DeathTable : public ShipTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTable, TheFinalDeathResetsTheRankChangeThenRatesTheRun) {
  const DeathCase& c = GetParam();
  Started();
  Settings().SetInt(keys::RankUp, c.staleRankUp);
  // A starting total of 100 shows that the run's score is added and does not replace it: 30 points
  // make 130.
  Settings().SetInt(keys::PickedScore, 100);
  SyncedVariables::EloLevel = c.elo;
  SyncedVariables::WinRate = c.winRate;
  run::ScoreScript::score = c.score;
  ship_->Death();
  EXPECT_EQ(Settings().GetInt(keys::RankUp), c.rankUp);
  EXPECT_EQ(SyncedVariables::EloLevel, c.eloAfter);
  EXPECT_EQ(Settings().GetInt(keys::PickedScore), 100 + c.score);
}

// In the first two rows the rank does not change, so the old 2 or 1 must become 0; without the
// reset the next screen would announce it again. A promotion stores 1 and lifts the elo from 0 to
// 20, a demotion stores 2 and lowers it from 40 to 20. Both replace the opposite stale value.
INSTANTIATE_TEST_SUITE_P(Runs, DeathTable,
                         ::testing::Values(DeathCase{"StaleDemotionThenASmallWin", 2, 20, 1, 30, 0,
                                                     20},
                                           DeathCase{"StalePromotionThenALoss", 1, 20, 3, 0, 0, 20},
                                           DeathCase{"Promotion", 2, 0, 4, 50, 1, 20},
                                           DeathCase{"Demotion", 1, 40, 0.3f, 0, 2, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, ASecondFinalDeathRatesNothingMore) {
  Started();
  SyncedVariables::EloLevel = 20;
  SyncedVariables::WinRate = 3;
  run::ScoreScript::score = 70;
  // The first call raises the win rate from 3 to 4 and adds 70 to the picked score. If the second
  // call rated the run again, that total would read 140.
  ship_->Death();
  EXPECT_FLOAT_EQ(SyncedVariables::WinRate, 4);
  ship_->Death();
  EXPECT_FLOAT_EQ(SyncedVariables::WinRate, 4);
  EXPECT_EQ(SyncedVariables::EloLevel, 20);
  EXPECT_EQ(Settings().GetInt(keys::PickedScore), 70);
  EXPECT_EQ(Count("Flash"), 1);
}

TEST_F(ShipTest, TheFinalDeathSlowsTimeThenLeavesForTheGameOverScreen) {
  Started();
  const long saves = Saves();
  const std::string runScene = world_->ActiveScene()->name();
  ship_->Death();
  // Read after the call, so the save made by the death itself is included and the delayed one can
  // be told apart.
  const long atDeath = Saves();
  const int shots = Count("rocket");
  EXPECT_TRUE(ship_->dead);
  EXPECT_TRUE(Spaceship::deadoncollider);
  EXPECT_GE(Saves(), saves + 1);
  EXPECT_FALSE(buttonLeft_->activeSelf());
  EXPECT_FALSE(buttonRight_->activeSelf());
  EXPECT_EQ(Count("Flash"), 1);
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.3);
  // The physics step shrinks with the time scale, 0.02 * 0.3 = 0.006, so physics still steps 50
  // times per unscaled second and slow motion stays smooth.
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.006);

  // 0.4 s of game time at 0.3 is 80 frames of 1/60 s.
  Frames(77);
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 0.3);
  EXPECT_TRUE(ship_->gameObject().activeSelf());
  EXPECT_EQ(Count("rocket"), shots);
  // 77 frames are 0.385 s of game time and the slow motion still holds; 82 frames are past the
  // 80th, so normal time is back and the ship is hidden.
  Frames(5);
  EXPECT_DOUBLE_EQ(world_->Time().timeScale, 1);
  EXPECT_DOUBLE_EQ(world_->Time().fixedDeltaTime, 0.02);
  EXPECT_FALSE(ship_->gameObject().activeSelf());
  EXPECT_EQ(Count("rocket"), shots);  // no shot since the death
  // The second save comes 1 s of game time after the death, before the loader's 1 s transition
  // ends.
  RunFor(0.6);
  // About 1.03 s of game time after the death. The loader began its transition near 0.4 s and ends
  // it near 1.4 s, so the run's scene is still active here and the save comes before the change.
  EXPECT_EQ(Saves(), atDeath + 1);
  EXPECT_EQ(world_->ActiveScene()->name(), runScene);
  // Takes the clock to about 1.6 s, past the end of the transition.
  RunFor(0.6);
  EXPECT_EQ(world_->ActiveScene()->name(), "GameOver");
  EXPECT_NE(world_->Find("GameOverMarker"), nullptr);
}

}  // namespace
