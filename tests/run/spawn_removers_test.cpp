// The removers below and above the view, the scrolling backdrop and the seasonal candies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "player_data/synced_variables.h"
#include "run/bullet_shredder.h"
#include "run/candy_spawner.h"
#include "run/event_shredder.h"
#include "run/scroll_background.h"
#include "support/game_fixture.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec2;

// Shared builders for the removers, the backdrop and the candies. They only put together tags,
// places and colliders, so the component under test is added by each test itself.
class RemoverTest : public testsupport::GameTest {
 protected:
  // With a parent, `at` is relative to it, because it goes into localPosition: {0, 3} under a root
  // at y -15 starts out at y -12.
  GameObject& At(const std::string& name, const std::string& tag, Vec2 at,
                 GameObject* parent = nullptr) {
    GameObject& o = parent ? world_->CreateObject(name, parent) : Object(name);
    o.SetTag(tag);
    o.transform.localPosition = {at.x, at.y, 0};
    return o;
  }
  BoxCollider& Box(GameObject& o, Vec2 size, bool trigger) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
};

struct ShredCase {
  const char* name;
  // When set, the collider is on a child while the tag BarEventMid and the Rigidbody stay on the
  // root, so the remover has to get from what it touched to the whole event.
  bool childCollider;  // the collider sits on a child of the falling root
  bool trigger;
};

class EventShredderTest : public RemoverTest, public ::testing::WithParamInterface<ShredCase> {};

TEST_P(EventShredderTest, AFallingEventIsRemovedWholeWhenItReachesTheRemover) {
  const ShredCase& c = GetParam();
  GameObject& shredder = At("Shredder", "Untagged", {0, -20});
  Box(shredder, {40, 1}, true);
  shredder.AddComponent<run::EventShredder>();

  // Starts 5 units above the remover and falls at 20 units a second, so the two meet about halfway
  // through the half second that is run.
  GameObject& root = At("Event", "BarEventMid", {0, -15});
  root.AddComponent<Rigidbody>().SetVelocity({0, -20});
  GameObject* hit = &root;
  Ref<GameObject> child;
  if (c.childCollider) {
    hit = &At("Bar", "BarLeft", {0, 0}, &root);
    // This child has no collider and touches nothing. It can only disappear if the root is removed
    // together with all that hangs under it.
    child = &At("ScoreCollider", "ScoreCollider", {0, 3}, &root);
  }
  Box(*hit, {2, 1}, c.trigger);
  // A Ref turns false once its object is destroyed, so the checks after the frames go through Refs
  // and not through the plain references above.
  Ref<GameObject> rootRef = &root;
  Ref<GameObject> shredderRef = &shredder;

  Frames(30);  // 0.5 s: 10 units of fall, past the remover

  EXPECT_FALSE(rootRef);
  if (c.childCollider) {
    EXPECT_FALSE(child);
  }
  // The remover has to outlast what it removes, since later events fall onto the same one.
  EXPECT_TRUE(shredderRef);
}

INSTANTIATE_TEST_SUITE_P(Colliders, EventShredderTest,
                         ::testing::Values(ShredCase{"TriggerChild", true, true},
                                           ShredCase{"SolidChild", true, false},
                                           ShredCase{"TriggerOnRoot", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoverTest, TheProjectileRemoverTakesOnlyProjectiles) {
  // The movers start 4 units below and rise at 15 a second, 7.5 units in 30 frames, so each one
  // has passed through y 20 by the end.
  GameObject& shredder = At("BulletShredder", "BulletShredder", {0, 20});
  Box(shredder, {40, 1}, true);
  shredder.AddComponent<run::BulletShredder>();
  std::vector<std::pair<std::string, Ref<GameObject>>> movers;
  float x = -8;
  // "Rocket" differs from "rocket" only in its capital, so the tag must match by case. Steps of 4
  // in x keep the half-unit boxes from touching each other.
  for (const char* tag : {"rocket", "Enemy", "ScoreCollider", "RocketPowerUp", "Rocket"}) {
    GameObject& o = At(tag, tag, {x, 16});
    x += 4;
    o.AddComponent<Rigidbody>().SetVelocity({0, 15});
    Box(o, {0.5f, 0.5f}, true);
    movers.emplace_back(tag, &o);
  }
  Frames(30);
  for (auto& [tag, ref] : movers) EXPECT_EQ(bool(ref), tag != "rocket") << tag;
}

TEST_F(RemoverTest, TheBackdropScrollsWithScaledGameTime) {
  GameObject& backdrop = Object("Backdrop");
  auto& sprite = backdrop.AddComponent<engine::SpriteRenderer>();
  auto& scroll = backdrop.AddComponent<run::ScrollBackground>();
  EXPECT_FLOAT_EQ(scroll.speed, 0.2f);
  // Replaces the default checked above before any frame runs. The offset must equal the whole game
  // time multiplied by the speed.
  scroll.speed = 0.5f;
  Frames(60);
  const double t1 = world_->Time().time;
  EXPECT_NEAR(sprite.textureOffset.y, t1 * 0.5, 1e-4);
  EXPECT_EQ(sprite.textureOffset.x, 0.f);
  world_->Time().timeScale = 0.5;
  Frames(60);  // one real second at half speed
  // One real second at half speed is 0.5 s of game time, and 0.5 s at speed 0.5 moves the picture
  // by 0.25.
  EXPECT_NEAR(sprite.textureOffset.y - t1 * 0.5, 0.25, 0.01);
  world_->Time().timeScale = 0;
  const float paused = sprite.textureOffset.y;
  Frames(30);
  // Exact equality is meant here: with the time scale at 0 the offset may not creep at all.
  EXPECT_EQ(sprite.textureOffset.y, paused);
}

// Candies: when they come, by scene and by the quest's count.
struct CandyCase {
  const char* scene;
  // Put into ChristmasQuest before the spawner exists. At 19 candies still come, at 20 none do.
  int quest;
  // An empty list means that no candy may come during the whole run.
  std::vector<std::pair<double, double>> windows;  // one per candy: earliest and latest spawn time
};

class CandyTest : public RemoverTest, public ::testing::WithParamInterface<CandyCase> {};

TEST_P(CandyTest, CandiesFallInALaneInsideTheirWindows) {
  const CandyCase& c = GetParam();
  // The quest count and the scene are both in place before the spawner is added, so its schedule
  // sees them from its first frame.
  player_data::SyncedVariables::ChristmasQuest = c.quest;
  world_->RegisterScene(c.scene, [](engine::Scene&) {});
  world_->LoadScene(c.scene);
  Frames(1);
  const double start = world_->Time().time;
  // The template carries the tag too, but only its live copies may be counted: the cases without
  // windows expect an empty list.
  GameObject& candy = world_->ActiveScene()->CreateTemplate("Candy");
  candy.SetTag("ChristmasCandy");
  candy.AddComponent<Rigidbody>();
  GameObject& spawner = world_->CreateObject("CandySpawner");
  spawner.transform.localPosition = {0, 22, 0};
  auto& candies = spawner.AddComponent<run::CandySpawner>();
  candies.candy = &candy;

  std::vector<double> spawnedAt;
  // Runs past 79 s, the end of the latest window, so a candy too many would also be noticed.
  while (world_->Time().time - start < 85) {
    Frames(1, 0.05);
    const auto live = world_->FindGameObjectsWithTag("ChristmasCandy");
    // Nothing removes candies here, so the list only grows and the entries past spawnedAt.size()
    // are the new ones.
    for (size_t i = spawnedAt.size(); i < live.size(); ++i) {
      spawnedAt.push_back(world_->Time().time - start);
      GameObject* copy = live[i];
      const float x = copy->Position().x;
      EXPECT_TRUE(x == -5 || x == 0 || x == 5) << x;
      // A 0.05 s frame at 20 units a second is 1 unit of fall, which the 1.5 covers.
      EXPECT_NEAR(copy->Position().y, 22, 1.5);  // at most one step of fall
      EXPECT_EQ(copy->GetComponent<Rigidbody>()->velocity().y, -20);
    }
  }
  // Must stop the test on a mismatch, because the loop below indexes the windows by spawn number.
  ASSERT_EQ(spawnedAt.size(), c.windows.size());
  for (size_t i = 0; i < spawnedAt.size(); ++i) {
    EXPECT_GE(spawnedAt[i], c.windows[i].first) << i;
    // The 0.2 allows for spawns being noticed only at the end of a 0.05 s frame.
    EXPECT_LE(spawnedAt[i], c.windows[i].second + 0.2) << i;
  }
  // The field keeps the delay of the last candy scheduled.
  if (!spawnedAt.empty()) {
    // spawnedAt counts from the start, so the delay is measured from there too and not from the
    // candy before.
    EXPECT_NEAR(spawnedAt.back(), candies.spawnTime, 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CandyTest,
    ::testing::Values(CandyCase{"Game", 0, {{10, 39}, {45, 79}}},
                      CandyCase{"Game", 19, {{10, 39}, {45, 79}}}, CandyCase{"Game", 20, {}},
                      CandyCase{"CareerMode", 3, {{20, 39}}}, CandyCase{"CareerMode", 25, {}},
                      CandyCase{"Tutorial", 0, {}}),
    [](const auto& info) {
      // The scene alone would repeat, and test names within a suite must differ; this gives names
      // such as GameQuest19.
      return std::string(info.param.scene) + "Quest" + std::to_string(info.param.quest);
    });

}  // namespace
