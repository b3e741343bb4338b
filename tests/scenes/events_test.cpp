// The event templates: their structure, and a proof that every one can be passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "backend/null/null_backend.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"

namespace scenes::events {
namespace {

const std::set<std::string> kHarmful = {"Enemy", "Bird", "Zubor", "VerdeZubor", "asteroid",
                                        "BarLeft", "BarRight", "SpecialBar"};
// Harmless once their centre is at -13.8 or below.
const std::set<std::string> kPassedBelow = {"Enemy", "Zubor", "BarLeft", "BarRight"};

struct Shape {
  std::string tag;
  float x, y;    // centre, relative to the root
  float hw, hh;  // half extents (circles as their bounding square: stricter than the real shape)
};

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.RegisterScene("Templates", [this](engine::Scene& s) { templates_ = BuildTemplates(s); });
    world_.LoadScene("Templates");
    world_.Step(1.0 / 60);
    ASSERT_EQ(templates_.size(), 30u);
  }
  std::vector<Shape> HarmfulShapes(engine::GameObject& root, float scaleY) {
    root.transform.localScale = {1, scaleY, 1};
    std::vector<Shape> out;
    std::vector<engine::GameObject*> stack(root.children().begin(), root.children().end());
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      for (auto* c : o->children()) stack.push_back(c);
      if (!kHarmful.count(o->tag)) continue;
      const engine::Vec3 p = o->Position();
      const engine::Vec3 s = o->LossyScale();
      for (const auto& comp : o->components()) {
        if (auto* box = dynamic_cast<engine::BoxCollider*>(comp.get()))
          out.push_back({o->tag, p.x, p.y, box->size.x * s.x / 2, box->size.y * s.y / 2});
        else if (auto* circle = dynamic_cast<engine::CircleCollider*>(comp.get())) {
          const float r = circle->radius * std::max(s.x, s.y);
          out.push_back({o->tag, p.x, p.y, r, r});
        }
      }
    }
    root.transform.localScale = {1, 1, 1};
    return out;
  }

  backend::null::NullRender render_;
  backend::null::NullAudio audio_;
  engine::World world_{1};
  std::vector<engine::GameObject*> templates_;
};

TEST_F(Templates, EachIsARootWithItsNameTagBodyScoreColliderAndNearMisses) {
  const std::set<std::string> named = {
      "ZuborSpecialEventLeftRight", "ZuborSpecialEventRightLeft", "AsteroidEventLeft", "AsteroidEventMid",
      "AsteroidEventRight", "AsteroidLeftRight", "BarEventMid", "BarEventRight", "BarEventLeft",
      "EnemyEventBarLeft", "EnemyEventBarRight", "EnemyEventLeft", "EnemyEventMid", "EnemyEventRight",
      "SkillEventLeftMid", "SkillEventMidLeft", "SkillEventMidRight", "SkillEventRightMid", "ThreeEnemiesEvent",
      "TwoBirdsVertical", "ThreeBirdsEvent", "EnemyBarEnemyEvent", "ZuborBirdEvent", "ZuborLeftTwoEnemiesEvent",
      "ZuborRightTwoEnemiesEvent", "ThreeBarsSkillEvent"};
  for (engine::GameObject* t : templates_) {
    EXPECT_TRUE(named.count(t->tag)) << t->tag << " scores nothing";
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_NE(t->GetComponent<engine::Rigidbody>(), nullptr) << t->name;
    int scoreColliders = 0, nearMisses = 0;
    for (engine::GameObject* c : t->children()) {
      scoreColliders += c->tag == "ScoreCollider";
      nearMisses += c->tag == "NearMiss";
    }
    EXPECT_EQ(scoreColliders, 1) << t->name;
    EXPECT_GE(nearMisses, 1) << t->name;
    // Birds and special bars hit by contact as well.
    std::vector<engine::GameObject*> stack(t->children().begin(), t->children().end());
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      for (auto* c : o->children()) stack.push_back(c);
      if (o->tag != "Bird" && o->tag != "SpecialBar") continue;
      bool solid = false, trigger = false;
      for (const auto& comp : o->components())
        if (auto* col = dynamic_cast<engine::Collider*>(comp.get())) (col->isTrigger ? trigger : solid) = true;
      EXPECT_TRUE(solid && trigger) << t->name << " " << o->tag;
    }
  }
}

// The ship's controls as a player has them: hold a side (glide towards it at the glide speed) or
// let go (back to the middle at once).
enum class Hold { None, Left, Right };

struct Outcome {
  bool passed;
  std::string why;
};

// Searches every hold sequence, frame by frame, for one that gets the ship through untouched.
Outcome Passable(const std::vector<Shape>& shapes, float fall, float glide) {
  constexpr float dt = 1.0f / 60;
  float lowest = 1e9f, highest = -1e9f;
  for (const Shape& s : shapes) {
    lowest = std::min(lowest, s.y - s.hh);
    highest = std::max(highest, s.y + s.hh);
  }
  const float shipTop = layout::kShipY + layout::kShipColliderH / 2;
  const float shipBottom = layout::kShipY - layout::kShipColliderH / 2;
  // Start with the pattern's lowest edge just above the view, the ship resting in the middle.
  float rootY = 21 - lowest;
  struct State {
    float x;
    Hold hold;
  };
  std::vector<State> states = {{0, Hold::None}};
  auto key = [](const State& s) { return std::make_pair(int(std::lround(s.x * 100)), int(s.hold)); };
  while (rootY + highest > shipBottom - 0.5f) {
    rootY -= fall * dt;
    std::set<std::pair<int, int>> seen;
    std::vector<State> next;
    for (const State& s : states) {
      for (Hold h : {Hold::None, Hold::Left, Hold::Right}) {
        float x = s.x;
        // Letting go of a side, or switching sides, drops the ship to the middle first.
        if (h != s.hold && s.hold != Hold::None) x = 0;
        if (h == Hold::Left) x = std::max(-5.f, x - glide * dt);
        if (h == Hold::Right) x = std::min(5.f, x + glide * dt);
        bool hit = false;
        for (const Shape& sh : shapes) {
          const float y = rootY + sh.y;
          if (kPassedBelow.count(sh.tag) && y <= -13.8f) continue;
          if (std::abs(x - sh.x) < layout::kShipColliderW / 2 + sh.hw && y - sh.hh < shipTop && y + sh.hh > shipBottom) {
            hit = true;
            break;
          }
        }
        const State n{x, h};
        if (!hit && seen.insert(key(n)).second) next.push_back(n);
      }
    }
    states = std::move(next);
    if (states.empty()) return {false, "no way past at root y " + std::to_string(rootY)};
  }
  return {true, ""};
}

TEST_F(Templates, EveryPatternCanBePassedAtEverySpeedOfARun) {
  const std::set<int> fast = {6, 7, 8, 12, 17, 20, 22, 26, 27};
  // The view is 32 tall on a 9:16 screen (rows squeezed closest) and 42 on a 9:21 one.
  for (float scaleY : {32.f / 36, 42.f / 36}) {
    for (int i = 0; i < 30; ++i) {
      const auto shapes = HarmfulShapes(*templates_[i], scaleY);
      ASSERT_FALSE(shapes.empty()) << i;
      for (float fall = 14; fall <= 40.001f; fall += 1) {
        const float v = fall + (fast.count(i) ? 15 : 0);
        for (float glide : {30.f, 32.4f, 46.f, 90.f, 200.f}) {
          const Outcome o = Passable(shapes, v, glide);
          EXPECT_TRUE(o.passed) << "event " << i << " (" << templates_[i]->tag << ") at fall " << v << ", glide "
                                << glide << ", view scale " << scaleY << ": " << o.why;
          if (!o.passed) break;
        }
      }
    }
  }
}

TEST_F(Templates, TheProofFindsAWallThatCannotBePassed) {
  // All three lanes blocked in one row: the search must say so.
  const std::vector<Shape> wall = {{"asteroid", -5, 0, 1.4f, 1.4f}, {"asteroid", 0, 0, 1.4f, 1.4f},
                                   {"asteroid", 5, 0, 1.4f, 1.4f}};
  EXPECT_FALSE(Passable(wall, 14, 200).passed);
  // Two rows that need a glide too quick for the fall speed.
  const std::vector<Shape> tight = {{"BarLeft", -3.5f, 0, 6, 0.6f}, {"BarRight", 3.5f, 3.5f, 6, 0.6f}};
  EXPECT_FALSE(Passable(tight, 40, 30).passed);
  EXPECT_TRUE(Passable({{"BarLeft", -3.5f, 0, 6, 0.6f}}, 40, 30).passed);
}

}  // namespace
}  // namespace scenes::events
