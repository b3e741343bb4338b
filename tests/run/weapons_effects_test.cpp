// Power-up drift off obstacles, shockwave colours on effects, and the enemy flash.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "player_data/local_settings.h"
#include "run/play_enemy_flash.h"
#include "run/power_up_collison_script.h"
#include "run/shockwave.h"
#include "shop/ownership.h"
#include "support/game_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Color;
using engine::GameObject;
using engine::Rigidbody;

// GetParam holds a tag only inside the TEST_P below; the TEST_F shares this fixture but passes its
// own tag to FallOnto, since asking for a parameter there would fail.
class DriftTest : public testsupport::GameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // A power-up falling onto a fixed trigger tagged `tag`, 2 units below it.
  Rigidbody& FallOnto(const std::string& tag) {
    GameObject& thing = Object("Thing");
    thing.SetTag(tag);
    thing.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& powerUp = Object("PowerUp");
    powerUp.SetTag("ShieldPowerUp");
    powerUp.transform.localPosition = {0, 2, 0};
    auto& body = powerUp.AddComponent<Rigidbody>();
    // At 20 units a second the 2-unit gap closes within about 0.1 s, a handful of frames, so the
    // loops in the tests have ample room to see the contact.
    body.SetVelocity({0, -20});
    powerUp.AddComponent<BoxCollider>().isTrigger = true;
    powerUp.AddComponent<run::PowerUpCollisonScript>();
    return body;
  }
  double Now() const { return world_->Time().time; }
};

TEST_F(DriftTest, APowerUpOnAnObstacleRisesAt60ForAMomentThenFallsAt20) {
  Rigidbody& body = FallOnto("BarLeft");
  // -1 stands for "not yet". The loop ends at the first frame that shows upward motion, so the
  // time noted is at most one frame later than the jump itself. Thirty frames of falling would
  // cover about 10 units, well past the obstacle.
  double jumpedAt = -1;
  for (int i = 0; i < 30 && jumpedAt < 0; ++i) {
    Frames(1);
    if (body.velocity().y > 0) jumpedAt = Now();
  }
  ASSERT_GT(jumpedAt, 0) << "never jumped";
  EXPECT_EQ(body.velocity().x, 0);
  EXPECT_EQ(body.velocity().y, 60);
  // The same search for the turn back down. If the power-up never falls again, fellAt stays -1 and
  // both checks below fail.
  double fellAt = -1;
  for (int i = 0; i < 60 && fellAt < 0; ++i) {
    Frames(1);
    if (body.velocity().y < 0) fellAt = Now();
  }
  EXPECT_EQ(body.velocity().y, -20);
  // Both times are read at frame ends, so their difference is a whole number of frames. At 60
  // frames a second 0.15 s is 9 frames, and the tolerance of 1.5 frames admits 8 to 10.
  EXPECT_NEAR(fellAt - jumpedAt, 0.15, 1.5 * kFrame);
}

TEST_P(DriftTest, APowerUpPassesThroughWithoutJumping) {
  Rigidbody& body = FallOnto(GetParam());
  // The velocity is checked on each of the 40 frames, because a jump lasts only about 9 of them
  // and a single check at the end could miss it.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_EQ(body.velocity().y, -20) << "frame " << i;
  }
  // From y = 2, 40 frames at 20 units a second end near y = -11.
  EXPECT_LT(body.gameObject().Position().y, -2);  // it did go through the other object
}

INSTANTIATE_TEST_SUITE_P(Exempt, DriftTest,
                         ::testing::Values("SpaceShip", "BulletShredder", "NearMiss",
                                           "ScoreCollider", "rocket"));

// Shockwave colours.
struct LookCase {
  const char* selected;
  // An index into materialsList and into the test's own pictures array, so those two must keep the
  // same order. When it is negative, the colour of the case is ignored too.
  int material;  // -1: the template's own
  Color color;
};

class ShockwaveTest : public testsupport::GameTest,
                      public ::testing::WithParamInterface<LookCase> {};

TEST_P(ShockwaveTest, EveryCopyOfAnEffectTakesTheSelectedLook) {
  const LookCase& c = GetParam();
  // A null name leaves the setting unwritten, which covers a player who has never chosen a
  // shockwave.
  if (c.selected) {
    player_data::Settings().SetString(player_data::keys::SelectedShockwave, c.selected);
    shop::SetShockwave(c.selected);  // only an owned one is flown
  }
  Object("Anchor");
  GameObject& effect = world_->ActiveScene()->CreateTemplate("Trail");
  auto& particles = effect.AddComponent<engine::ParticleSystem>();
  particles.picture = "trail";
  // No look in the table uses this colour, so a copy that still has it was certainly left alone.
  const Color own = Color::Rgba255(10, 20, 30, 40);
  particles.startColor = own;
  effect.AddComponent<run::Shockwave>().materialsList = {"unused", "spicy", "full", "lil", "edgy"};
  const char* pictures[] = {"unused", "spicy", "full", "lil", "edgy"};

  // Two copies, so that a look applied only to the first one made would fail.
  GameObject& a = world_->Instantiate(effect, {0, 0, 0});
  GameObject& b = world_->Instantiate(effect, {5, 0, 0});
  Frames(1);
  for (GameObject* copy : {&a, &b}) {
    auto* p = copy->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(p->picture, c.material < 0 ? "trail" : pictures[c.material]);
    EXPECT_EQ(p->startColor, c.material < 0 ? own : c.color);
  }
  EXPECT_EQ(particles.picture, "trail");  // the template itself is left as built
}

// The first word of a name picks the picture and the second the colour: "Lil Pink" and "Lil
// Yellow" share picture 3, while "Edgy Yellow" and "Lil Yellow" share a colour. The last three
// cases keep the template's look; "lil pink" among them shows that names match by exact case.
INSTANTIATE_TEST_SUITE_P(
    Looks, ShockwaveTest,
    ::testing::Values(LookCase{"Lil Pink", 3, Color::Rgba255(242, 114, 148, 110)},
                      LookCase{"Spicy Blue", 1, Color::Rgba255(50, 115, 140, 110)},
                      LookCase{"Full Orange", 2, Color::Rgba255(242, 112, 82, 110)},
                      LookCase{"Edgy Yellow", 4, Color::Rgba255(242, 194, 136, 110)},
                      LookCase{"Lil Yellow", 3, Color::Rgba255(242, 194, 136, 110)},
                      LookCase{nullptr, -1, {}}, LookCase{"DefaultShockwave", -1, {}},
                      LookCase{"lil pink", -1, {}}));

TEST_F(ShockwaveTest, AShortListKeepsThePictureButTakesTheColour) {
  player_data::Settings().SetString(player_data::keys::SelectedShockwave, "Edgy Pink");
  shop::SetShockwave("Edgy Pink");  // only an owned one is flown
  GameObject& effect = Object("Trail");
  auto& particles = effect.AddComponent<engine::ParticleSystem>();
  particles.picture = "trail";
  // "Edgy" needs index 4, but this list ends at 1. The picture must then stay as it was, while the
  // colour, which does not depend on the list, still changes to pink.
  effect.AddComponent<run::Shockwave>().materialsList = {"unused", "spicy"};
  Frames(1);
  EXPECT_EQ(particles.picture, "trail");
  EXPECT_EQ(particles.startColor, Color::Rgba255(242, 114, 148, 110));
}

// The enemy flash.
class FlashTest : public testsupport::GameTest {
 protected:
  engine::Animation& Flash() {
    GameObject& flash = Object("Flash");
    auto& anim = flash.AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "enemyFlash";
    // Alpha runs from 1 to 0 over half a second, so the clip is still playing when a test checks
    // it right after starting it.
    clip->Add("", engine::AnimProperty::Alpha, {{0, 1}, {0.5f, 0}});
    anim.AddClip(clip);
    flash.AddComponent<run::PlayEnemyFlash>();
    return anim;
  }
};

TEST_F(FlashTest, TheSharedPlayerIsTheFlashObjectsOnce) {
  engine::Animation& anim = Flash();
  Frames(1);
  EXPECT_FALSE(anim.isPlaying());
  // The call is static and names no object: it finds the player through the shared Animation
  // reference, which the component on the flash object has set by the end of the frame above.
  run::PlayEnemyFlash::PlayEnemyAnimation();
  EXPECT_TRUE(anim.IsPlaying("enemyFlash"));
}

TEST_F(FlashTest, AFlashLeftBehindWithItsSceneIsNotPlayed) {
  engine::Animation& anim = Flash();
  Frames(1);
  world_->Destroy(anim.gameObject());
  // The frame lets the destruction take effect before the shared reference is read.
  Frames(1);
  EXPECT_EQ(run::PlayEnemyFlash::Animation.get(), nullptr);
  run::PlayEnemyFlash::PlayEnemyAnimation();  // must not reach the freed player
}

}  // namespace
