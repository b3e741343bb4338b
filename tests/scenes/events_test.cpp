// The event templates: their structure, and a proof that every one can be passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "backend/null/null_backend.h"
#include "career/career_event_spawner.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "scenes/events.h"
#include "scenes/game_layout.h"

namespace scenes::events {
namespace {

const std::set<std::string> kHarmful = {"Enemy",    "Bird",    "Zubor",    "VerdeZubor",
                                        "asteroid", "BarLeft", "BarRight", "SpecialBar"};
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
      if (!kHarmful.count(o->tag())) continue;
      const engine::Vec3 p = o->Position();
      const engine::Vec3 s = o->LossyScale();
      for (const auto& comp : o->components()) {
        if (auto* box = dynamic_cast<engine::BoxCollider*>(comp.get()))
          out.push_back({o->tag(), p.x, p.y, box->size.x * s.x / 2, box->size.y * s.y / 2});
        else if (auto* circle = dynamic_cast<engine::CircleCollider*>(comp.get())) {
          const float r = circle->radius * std::max(s.x, s.y);
          out.push_back({o->tag(), p.x, p.y, r, r});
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
  const std::set<std::string> named = {"ZuborSpecialEventLeftRight",
                                       "ZuborSpecialEventRightLeft",
                                       "AsteroidEventLeft",
                                       "AsteroidEventMid",
                                       "AsteroidEventRight",
                                       "AsteroidLeftRight",
                                       "BarEventMid",
                                       "BarEventRight",
                                       "BarEventLeft",
                                       "EnemyEventBarLeft",
                                       "EnemyEventBarRight",
                                       "EnemyEventLeft",
                                       "EnemyEventMid",
                                       "EnemyEventRight",
                                       "SkillEventLeftMid",
                                       "SkillEventMidLeft",
                                       "SkillEventMidRight",
                                       "SkillEventRightMid",
                                       "ThreeEnemiesEvent",
                                       "TwoBirdsVertical",
                                       "ThreeBirdsEvent",
                                       "EnemyBarEnemyEvent",
                                       "ZuborBirdEvent",
                                       "ZuborLeftTwoEnemiesEvent",
                                       "ZuborRightTwoEnemiesEvent",
                                       "ThreeBarsSkillEvent"};
  for (engine::GameObject* t : templates_) {
    EXPECT_TRUE(named.count(t->tag())) << t->tag() << " scores nothing";
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_NE(t->GetComponent<engine::Rigidbody>(), nullptr) << t->name;
    int scoreColliders = 0, nearMisses = 0;
    for (engine::GameObject* c : t->children()) {
      scoreColliders += c->CompareTag("ScoreCollider");
      nearMisses += c->CompareTag("NearMiss");
    }
    EXPECT_EQ(scoreColliders, 1) << t->name;
    EXPECT_GE(nearMisses, 1) << t->name;
    // Birds and special bars hit by contact as well.
    std::vector<engine::GameObject*> stack(t->children().begin(), t->children().end());
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      for (auto* c : o->children()) stack.push_back(c);
      if (!o->CompareTag("Bird") && !o->CompareTag("SpecialBar")) continue;
      bool solid = false, trigger = false;
      for (const auto& comp : o->components())
        if (auto* col = dynamic_cast<engine::Collider*>(comp.get()))
          (col->isTrigger ? trigger : solid) = true;
      EXPECT_TRUE(solid && trigger) << t->name << " " << o->tag();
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

// One pattern on its way down: its shapes, its fall speed and where its root starts.
struct Falling {
  const std::vector<Shape>* shapes;
  float fall;
  float rootY;
};

struct ShipState {
  float x;
  Hold hold;
};

// Searches every hold sequence, frame by frame, for one that gets the ship through all the
// patterns untouched, starting from `start`.
Outcome PassableAll(std::vector<Falling> falling, float glide, ShipState start = {0, Hold::None}) {
  constexpr float dt = 1.0f / 60;
  const float shipTop = layout::kShipY + layout::kShipColliderH / 2;
  const float shipBottom = layout::kShipY - layout::kShipColliderH / 2;
  // Each pattern's lowest and highest edge above its root: one far from the ship is skipped whole.
  // And which of its shapes are harmless once low enough, looked up once.
  std::vector<std::pair<float, float>> spans;
  std::vector<std::vector<char>> passesBelow;
  for (const Falling& f : falling) {
    float low = 1e9f, high = -1e9f;
    passesBelow.emplace_back();
    for (const Shape& s : *f.shapes) {
      low = std::min(low, s.y - s.hh), high = std::max(high, s.y + s.hh);
      passesBelow.back().push_back(char(kPassedBelow.count(s.tag)));
    }
    spans.push_back({low, high});
  }
  std::vector<ShipState> states = {start};
  // States a hundredth of a unit apart are one: x from -5 to 5 by hundredths, with each hold.
  auto key = [](const ShipState& s) {
    return size_t(std::lround(s.x * 100) + 500) * 3 + size_t(s.hold);
  };
  std::vector<char> seen(1001 * 3);
  auto above = [&] {
    for (size_t i = 0; i < falling.size(); ++i)
      if (falling[i].rootY + spans[i].second > shipBottom - 0.5f) return true;
    return false;
  };
  while (above()) {
    for (Falling& f : falling) f.rootY -= f.fall * dt;
    std::fill(seen.begin(), seen.end(), 0);
    std::vector<ShipState> next;
    for (const ShipState& s : states) {
      for (Hold h : {Hold::None, Hold::Left, Hold::Right}) {
        float x = s.x;
        // Letting go of a side, or switching sides, drops the ship to the middle first.
        if (h != s.hold && s.hold != Hold::None) x = 0;
        if (h == Hold::Left) x = std::max(-5.f, x - glide * dt);
        if (h == Hold::Right) x = std::min(5.f, x + glide * dt);
        bool hit = false;
        for (size_t i = 0; i < falling.size(); ++i) {
          const Falling& f = falling[i];
          if (f.rootY + spans[i].first >= shipTop || f.rootY + spans[i].second <= shipBottom)
            continue;
          for (size_t j = 0; j < f.shapes->size(); ++j) {
            const Shape& sh = (*f.shapes)[j];
            const float y = f.rootY + sh.y;
            if (passesBelow[i][j] && y <= -13.8f) continue;
            if (std::abs(x - sh.x) < layout::kShipColliderW / 2 + sh.hw && y - sh.hh < shipTop &&
                y + sh.hh > shipBottom) {
              hit = true;
              break;
            }
          }
          if (hit) break;
        }
        const ShipState n{x, h};
        if (hit || seen[key(n)]) continue;
        seen[key(n)] = 1;
        next.push_back(n);
      }
    }
    states = std::move(next);
    if (states.empty())
      return {false, "no way past at root y " + std::to_string(falling.front().rootY)};
  }
  return {true, ""};
}

// One pattern, its lowest edge starting just above the tallest view.
Outcome Passable(const std::vector<Shape>& shapes, float fall, float glide,
                 ShipState start = {0, Hold::None}) {
  float lowest = 1e9f;
  for (const Shape& s : shapes) lowest = std::min(lowest, s.y - s.hh);
  return PassableAll({{&shapes, fall, 21 - lowest}}, glide, start);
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
          // The event before may have left the ship in any lane, held there.
          const std::vector<ShipState> starts =
              glide == 30.f
                  ? std::vector<ShipState>{{-5, Hold::Left}, {0, Hold::None}, {5, Hold::Right}}
                  : std::vector<ShipState>{{0, Hold::None}};
          for (ShipState start : starts) {
            const Outcome o = Passable(shapes, v, glide, start);
            EXPECT_TRUE(o.passed) << "event " << i << " (" << templates_[i]->tag() << ") at fall "
                                  << v << ", glide " << glide << ", view scale " << scaleY
                                  << ", from x " << start.x << ": " << o.why;
            if (!o.passed) return;
          }
        }
      }
    }
  }
}

// The slowest fall a run can have once the spawner's window reaches `index`. The window grows by
// five every 20 points; an event pays at most 3 and one comes every 1.8 s, so a score of s takes
// at least 0.6 s seconds, while the fall starts at 15 and gains 1 every 9 s of real time (which
// the slow start and pauses only make pass sooner).
float SlowestRunFor(int index) {
  const int score = index < 9 ? 0 : 20 * ((index - 9) / 5 + 1);
  return std::min(22.f, 15.f + std::floor(0.6f * score / 9));
}

TEST_F(Templates, EveryTwoPatternsSpawnedBackToBackCanBePassedTogether) {
  // A pattern spawned 1.8 s after another may catch it up (a fast one falls 15 faster) or hang
  // over it (a tall one on a slow run): where the two can be at the ship together, the search
  // flies through both at once. Everything else is the single proof from any lane.
  const std::set<int> fast = {6, 7, 8, 12, 17, 20, 22, 26, 27};
  const float spawnY = layout::kSpawnerY, gap = 1.8f;
  const float shipTop = layout::kShipY + layout::kShipColliderH / 2;
  const float shipBottom = layout::kShipY - layout::kShipColliderH / 2;
  int together = 0;
  std::set<std::pair<int, int>> forbidden;
  for (float scaleY : {32.f / 36, 42.f / 36}) {
    std::vector<std::vector<Shape>> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back(HarmfulShapes(*templates_[i], scaleY));
    auto span = [](const std::vector<Shape>& sh, float* low, float* high) {
      *low = 1e9f, *high = -1e9f;
      for (const Shape& s : sh)
        *low = std::min(*low, s.y - s.hh), *high = std::max(*high, s.y + s.hh);
    };
    for (float later : {0.f, 27.f, 40.f}) {
      for (int a = 0; a < 30; ++a) {
        for (int b = 0; b < 30; ++b) {
          if (a == b) continue;  // two cycles in a row never give the same index
          if (!MayFollow(a, b)) {
            forbidden.insert({a, b});
            continue;
          }
          const float run = std::max(later, SlowestRunFor(std::max(a, b)));
          const float va = run + (fast.count(a) ? 15 : 0), vb = run + (fast.count(b) ? 15 : 0);
          float lowA, highA, lowB, highB;
          span(shapes[a], &lowA, &highA);
          span(shapes[b], &lowB, &highB);
          // When A's top has passed the ship, and when B's bottom reaches it.
          const float aGone = (spawnY + highA - shipBottom) / va;
          const float bHere = gap + (spawnY + lowB - shipTop) / vb;
          if (bHere > aGone) continue;
          ++together;
          for (float glide : {30.f, 46.f}) {
            const Outcome o =
                PassableAll({{&shapes[a], va, spawnY}, {&shapes[b], vb, spawnY + gap * vb}}, glide);
            EXPECT_TRUE(o.passed) << "events " << a << " then " << b << " at fall " << va << "/"
                                  << vb << ", glide " << glide << ", view scale " << scaleY << ": "
                                  << o.why;
            if (!o.passed) break;
          }
        }
      }
    }
  }
  EXPECT_GT(together, 0) << "no two patterns ever meet the ship together: the proof proves nothing";
  EXPECT_FALSE(forbidden.empty());
}

TEST_F(Templates, EveryPairThatMayNotFollowIsImpassableSomewhere) {
  // The list forbids no more than it must: each pair fails the search at the slowest fall a run
  // can have with both in its window, on one of the two screen shapes.
  const std::set<int> fast = {6, 7, 8, 12, 17, 20, 22, 26, 27};
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 30; ++b) {
      if (MayFollow(a, b)) continue;
      bool fails = false;
      for (float scaleY : {32.f / 36, 42.f / 36}) {
        const auto sa = HarmfulShapes(*templates_[a], scaleY),
                   sb = HarmfulShapes(*templates_[b], scaleY);
        const float run = SlowestRunFor(std::max(a, b));
        const float va = run + (fast.count(a) ? 15 : 0), vb = run + (fast.count(b) ? 15 : 0);
        const float spawnY = layout::kSpawnerY;
        fails =
            fails || !PassableAll({{&sa, va, spawnY}, {&sb, vb, spawnY + 1.8f * vb}}, 30).passed;
      }
      EXPECT_TRUE(fails) << b << " may follow " << a << " after all";
    }
  }
}

// A career level spawns at its own pace: one pattern every 2.3 - 0.01 L s from its own window, all
// at one fall (a fast one 16 faster). For every level, the pairs of that window that meet the ship
// together are flown through at once; a pair that fails at some level may not follow in the
// career at all. Returns the pairs that fail, and counts those that were flown together.
std::set<std::pair<int, int>> CareerPairsThatFail(const std::vector<std::vector<Shape>>& shapes,
                                                  bool (*mayFollow)(int, int), int* together) {
  using career::CareerEventSpawner;
  const auto isFast = [](int i) {
    return std::find(std::begin(CareerEventSpawner::kFastEvents),
                     std::end(CareerEventSpawner::kFastEvents),
                     i) != std::end(CareerEventSpawner::kFastEvents);
  };
  const float spawnY = layout::kSpawnerY;
  const float shipTop = layout::kShipY + layout::kShipColliderH / 2;
  const float shipBottom = layout::kShipY - layout::kShipColliderH / 2;
  auto span = [](const std::vector<Shape>& sh, float* low, float* high) {
    *low = 1e9f, *high = -1e9f;
    for (const Shape& s : sh)
      *low = std::min(*low, s.y - s.hh), *high = std::max(*high, s.y + s.hh);
  };
  std::set<std::pair<int, int>> fails;
  for (int level = 1; level <= 50; ++level) {
    const CareerEventSpawner::Level d = CareerEventSpawner::Define(level);
    const float gap = d.spawnRate, fall = -CareerEventSpawner::kLevelSpeed;
    for (int a = d.startEvent; a < d.finalEvent; ++a) {
      for (int b = d.startEvent; b < d.finalEvent; ++b) {
        if (a == b || fails.count({a, b})) continue;
        if (mayFollow && !mayFollow(a, b)) continue;
        const float va = fall + (isFast(a) ? CareerEventSpawner::kFastExtra : 0);
        const float vb = fall + (isFast(b) ? CareerEventSpawner::kFastExtra : 0);
        float lowA, highA, lowB, highB;
        span(shapes[size_t(a)], &lowA, &highA);
        span(shapes[size_t(b)], &lowB, &highB);
        if (gap + (spawnY + lowB - shipTop) / vb > (spawnY + highA - shipBottom) / va) continue;
        ++*together;
        for (float glide : {30.f, 46.f}) {
          if (!PassableAll(
                   {{&shapes[size_t(a)], va, spawnY}, {&shapes[size_t(b)], vb, spawnY + gap * vb}},
                   glide)
                   .passed) {
            fails.insert({a, b});
            break;
          }
        }
      }
    }
  }
  return fails;
}

TEST_F(Templates, TheCareerMayNotFollowExactlyThePairsThatCannotBePassedTogether) {
  // Every pair of a level's window that meets the ship together is flown through at once; those
  // that fail somewhere, on either screen shape, are the career's list: no more, no fewer.
  int together = 0;
  std::set<std::pair<int, int>> fail;
  for (float scaleY : {32.f / 36, 42.f / 36}) {
    std::vector<std::vector<Shape>> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back(HarmfulShapes(*templates_[i], scaleY));
    fail.merge(CareerPairsThatFail(shapes, nullptr, &together));
  }
  EXPECT_GT(together, 0) << "no two patterns ever meet the ship together: the proof proves nothing";
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 30; ++b) {
      if (a == b) continue;
      if (fail.count({a, b}))
        EXPECT_FALSE(CareerMayFollow(a, b))
            << "in the career, " << b << " after " << a << " leaves no way through";
      else
        EXPECT_TRUE(CareerMayFollow(a, b)) << "in the career, " << b << " may follow " << a;
    }
  }
}

TEST_F(Templates, EveryCareerPatternHasOneThatMayFollowItInItsLevel) {
  // Otherwise the draw would have to give a pair that cannot be passed.
  for (int level = 1; level <= 50; ++level) {
    const auto d = career::CareerEventSpawner::Define(level);
    for (int a = d.startEvent; a < d.finalEvent; ++a) {
      int may = 0;
      for (int b = d.startEvent; b < d.finalEvent; ++b) may += b != a && CareerMayFollow(a, b);
      EXPECT_GE(may, 1) << "level " << level << ": after " << a << " only " << may << " may follow";
    }
  }
}

TEST_F(Templates, TheProofFindsAWallThatCannotBePassed) {
  // All three lanes blocked in one row: the search must say so.
  const std::vector<Shape> wall = {{"asteroid", -5, 0, 1.4f, 1.4f},
                                   {"asteroid", 0, 0, 1.4f, 1.4f},
                                   {"asteroid", 5, 0, 1.4f, 1.4f}};
  EXPECT_FALSE(Passable(wall, 14, 200).passed);
  // Two rows that need a glide too quick for the fall speed.
  const std::vector<Shape> tight = {{"BarLeft", -3.5f, 0, 6, 0.6f},
                                    {"BarRight", 3.5f, 3.5f, 6, 0.6f}};
  EXPECT_FALSE(Passable(tight, 40, 30).passed);
  EXPECT_TRUE(Passable({{"BarLeft", -3.5f, 0, 6, 0.6f}}, 40, 30).passed);
  // Each passable alone, impassable together: a left bar meeting a right bar at the ship.
  const std::vector<Shape> left = {{"BarLeft", -3.5f, 0, 6, 0.6f}},
                           right = {{"BarRight", 3.5f, 0, 6, 0.6f}};
  EXPECT_FALSE(PassableAll({{&left, 20, 20}, {&right, 20, 20.5f}}, 30).passed);
  EXPECT_TRUE(PassableAll({{&left, 20, 20}, {&right, 20, 40}}, 200).passed);
}

}  // namespace
}  // namespace scenes::events
