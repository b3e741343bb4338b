/*
 * Turns a table of obstacle patterns into scene templates and answers questions about the same
 * table. Each entry is a name and a list of pieces placed by lane bits and height; the builder
 * makes sprites and colliders from them under one root, merges pieces of equal height into rows,
 * then adds near-miss strips beside the rows and a score collider above the top one. An entry's
 * position in the table is its identity: the built list and both pair lists go by it, so moving an
 * entry means redoing those pairs. The height functions use the same picture sizes as the builder,
 * so a size change reaches both.
 */
#include "scenes/events.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "scenes/game_layout.h"

namespace scenes::events {
namespace {

using K = Kind;

void Filter(engine::Collider& c, unsigned short mask, unsigned short category = layout::kCatEvent) {
  c.categoryBits = category;
  c.maskBits = mask;
}

// Creature sizes: collider box (or circle diameter) and picture.
struct Look {
  const char* picture;
  // A circle takes its radius from colliderW alone, but colliderH still becomes the row's height
  // for the near-miss strips, so keep the two equal for circles.
  float colliderW, colliderH;
  bool circle;
  float spriteW, spriteH;
};

Look LookOf(Kind kind) {
  switch (kind) {
    case K::Enemy:
      return {"enemy", 2.8f, 2.4f, false, 3.3f, 3.3f};
    case K::Bird:
      return {"bird", 2.6f, 2.0f, false, 3.2f, 3.2f};
    case K::Zubor:
      return {"zubor", 2.3f, 2.3f, true, 2.9f, 2.9f};
    case K::VerdeZubor:
      return {"zubor_verde", 2.3f, 2.3f, true, 2.9f, 2.9f};
    case K::Asteroid:
      return {"asteroid", 2.8f, 2.8f, true, 3.4f, 3.4f};
    default:
      // Bars end up here with zero sizes, because their width depends on the lanes they cover;
      // callers ask IsCreature first.
      return {"bar", 0, 0, false, 0, 0};
  }
}

// A bar's span: from the screen edge (or the lane edge) to the far edge of its last lane.
void BarSpan(unsigned lanes, float* left, float* right) {
  // Needs at least one lane bit. kM | kR gives -2.5 to 9.5, and kL alone gives -9.5 to -2.5. kL |
  // kR would run from edge to edge and close the middle too, so a row with a middle gap is written
  // as two bars.
  constexpr float kEdge = 9.5f, kInner = 2.5f;
  const bool l = lanes & kL, m = lanes & kM, r = lanes & kR;
  *left = l ? -kEdge : (m ? -kInner : kInner);
  *right = r ? kEdge : (m ? kInner : -kInner);
}

}  // namespace

const char* TagOf(Kind kind) {
  switch (kind) {
    case K::Enemy:
      return "Enemy";
    case K::Bird:
      return "Bird";
    case K::Zubor:
      return "Zubor";
    case K::VerdeZubor:
      return "VerdeZubor";
    case K::Asteroid:
      return "asteroid";
    case K::BarLeft:
      return "BarLeft";
    case K::BarRight:
      return "BarRight";
    case K::SpecialBar:
      return "SpecialBar";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "";
}

bool IsCreature(Kind kind) {
  // Tests by exclusion: a new Kind counts as a creature until it is listed here, and would get
  // zero sizes from LookOf unless it is added there as well.
  return kind != K::BarLeft && kind != K::BarRight && kind != K::SpecialBar;
}

namespace {
// Half the drawn height of a piece: creatures by their picture, bars by their glow.
float DrawnHalfHeight(Kind kind) {
  if (IsCreature(kind)) return LookOf(kind).spriteH / 2;
  // The glow, not the collider, sets the drawn edge: a plain bar gives 1.2 * 1.6 / 2 = 0.96.
  return (kind == K::SpecialBar ? kSpecialBarHeight : kBarHeight) * kBarGlow / 2;
}
}  // namespace

namespace {
// previous, next
constexpr int kCannotFollow[][2] = {
    {11, 5},  {11, 22}, {11, 26}, {14, 5},  {14, 26}, {16, 5},  {16, 7},  {16, 12},
    {16, 17}, {16, 22}, {16, 26}, {18, 8},  {21, 8},  {23, 7},  {23, 12}, {23, 17},
    {23, 22}, {25, 17}, {25, 20}, {28, 6},  {28, 12}, {28, 17}, {28, 20}, {28, 22},
    {28, 26}, {28, 27}, {29, 8},  {29, 12}, {29, 17}, {29, 20}, {29, 22}, {29, 27},
};

// previous, next: a career level spawns further apart but at one slow fall, so a tall pattern
// hangs over the ship for longer.
constexpr int kCareerCannotFollow[][2] = {
    {10, 20}, {11, 5},  {11, 12}, {11, 17}, {11, 20}, {11, 22}, {11, 28}, {13, 17}, {13, 27},
    {14, 5},  {14, 12}, {14, 17}, {14, 20}, {14, 22}, {14, 28}, {15, 17}, {15, 20}, {15, 27},
    {16, 5},  {16, 7},  {16, 12}, {16, 17}, {16, 20}, {16, 22}, {16, 26}, {16, 28}, {18, 8},
    {18, 12}, {18, 17}, {18, 20}, {18, 22}, {18, 27}, {19, 6},  {19, 12}, {19, 17}, {19, 20},
    {19, 22}, {19, 26}, {19, 27}, {21, 8},  {21, 12}, {21, 17}, {21, 20}, {21, 22}, {21, 27},
    {23, 7},  {23, 12}, {23, 17}, {23, 20}, {23, 22}, {23, 26}, {24, 8},  {24, 12}, {24, 17},
    {24, 20}, {24, 22}, {24, 27}, {25, 1},  {25, 4},  {25, 5},  {25, 8},  {25, 10}, {25, 12},
    {25, 13}, {25, 15}, {25, 17}, {25, 18}, {25, 19}, {25, 20}, {25, 22}, {25, 27}, {25, 28},
    {25, 29}, {28, 1},  {28, 4},  {28, 5},  {28, 6},  {28, 10}, {28, 12}, {28, 13}, {28, 15},
    {28, 17}, {28, 18}, {28, 19}, {28, 20}, {28, 22}, {28, 25}, {28, 26}, {28, 27}, {28, 29},
    {29, 2},  {29, 3},  {29, 4},  {29, 6},  {29, 9},  {29, 12}, {29, 13}, {29, 15}, {29, 17},
    {29, 18}, {29, 19}, {29, 20}, {29, 21}, {29, 22}, {29, 24}, {29, 25}, {29, 26}, {29, 27},
};

// N is deduced from the array, so one scan serves both lists whatever their length. The order
// within a pair matters: {11, 5} bars 5 after 11 but says nothing about 11 after 5.
template <size_t N>
bool Listed(const int (&pairs)[N][2], int previous, int next) {
  for (const auto& pair : pairs)
    if (pair[0] == previous && pair[1] == next) return true;
  return false;
}

}  // namespace

// Both arguments are positions in Designs(). A pair that is not listed is allowed, and so is an
// index outside the table.
bool MayFollow(int previous, int next) { return !Listed(kCannotFollow, previous, next); }

// Neither list contains the other: 26 after 11 is barred only in the ranked run, 20 after 10 only
// here. A change to one must not be copied blindly to the other.
bool CareerMayFollow(int previous, int next) {
  return !Listed(kCareerCannotFollow, previous, next);
}

float DrawnHeight(const EventDesign& design) {
  float low = 0, high = 0;
  // The first piece sets both bounds, so the root's own height 0 is not counted unless a piece
  // reaches it. Pattern 11 has enemies at 0, 12 and 24 with half height 1.65, so it runs from
  // -1.65 to 25.65 and gives 27.3. A design without pieces gives 0.
  bool any = false;
  for (const Piece& p : design.pieces) {
    const float h = DrawnHalfHeight(p.kind);
    low = any ? std::min(low, p.y - h) : p.y - h;
    high = any ? std::max(high, p.y + h) : p.y + h;
    any = true;
  }
  return high - low;
}

float TallestDrawnHeight() {
  float tallest = 0;
  // Pattern 29 sets the result at present: its rows span 26 and its pictures add 2.9, which makes
  // 28.9.
  for (const EventDesign& d : Designs()) tallest = std::max(tallest, DrawnHeight(d));
  return tallest;
}

// Built on the first call and kept for the life of the program, so references into it stay valid.
// Names are not unique (7 and 27 share one, as do 16 and 28); only the index tells such entries
// apart.
const std::vector<EventDesign>& Designs() {
  // Gap lanes are what is left free in each row. Transitions that need a glide (towards a side
  // lane) get rows 12 or more apart and never appear in the fast patterns, which only ask the ship
  // to stay or to drop back to the middle (instant).
  static const std::vector<EventDesign> designs = {
      /* 0 */ {"AsteroidEventLeft", {{K::Asteroid, kL, 0}}},
      /* 1 */ {"AsteroidEventMid", {{K::Asteroid, kM, 0}}},
      /* 2 */ {"AsteroidEventRight", {{K::Asteroid, kR, 0}}},
      /* 3 */ {"BarEventMid", {{K::BarLeft, kL, 0}, {K::BarRight, kR, 0}}},
      /* 4 */ {"BarEventLeft", {{K::BarRight, kM | kR, 0}}},
      /* 5 */ {"BarEventRight", {{K::BarLeft, kL | kM, 0}}},
      /* 6 */ {"EnemyEventMid", {{K::Enemy, kM, 0}}},
      /* 7 */ {"EnemyEventLeft", {{K::Enemy, kL, 0}}},
      /* 8 */ {"EnemyEventRight", {{K::Enemy, kR, 0}}},
      /* 9 */ {"AsteroidLeftRight", {{K::Asteroid, kL | kR, 0}}},
      /* 10 */ {"TwoBirdsVertical", {{K::Bird, kM, 0}, {K::Bird, kM, 7}}},
      /* 11 */ {"ThreeEnemiesEvent", {{K::Enemy, kL, 0}, {K::Enemy, kM, 12}, {K::Enemy, kR, 24}}},
      /* 12 */ {"EnemyEventBarLeft", {{K::BarLeft, kL | kM, 0}, {K::Enemy, kR, 12}}},
      /* 13 */ {"EnemyEventBarRight", {{K::BarRight, kM | kR, 0}, {K::Enemy, kL, 12}}},
      /* 14 */ {"ThreeBirdsEvent", {{K::Bird, kL, 0}, {K::Bird, kM, 12}, {K::Bird, kR, 24}}},
      /* 15 */ {"ZuborBirdEvent", {{K::VerdeZubor, kM | kR, 0}, {K::Bird, kL, 12}}},
      /* 16 */
      {"EnemyBarEnemyEvent", {{K::Enemy, kL, 0}, {K::BarRight, kM | kR, 13}, {K::Enemy, kR, 25}}},
      /* 17 */ {"ZuborSpecialEventLeftRight", {{K::Zubor, kL | kM, 0}, {K::Zubor, kM | kR, 13}}},
      /* 18 */ {"ZuborSpecialEventRightLeft", {{K::Zubor, kM | kR, 0}, {K::Zubor, kL | kM, 13}}},
      /* 19 */
      {"SkillEventLeftMid",
       {{K::BarRight, kM | kR, 0}, {K::BarLeft, kL, 12}, {K::BarRight, kR, 12}}},
      /* 20 */
      {"SkillEventMidLeft",
       {{K::SpecialBar, kL, 0}, {K::SpecialBar, kR, 0}, {K::SpecialBar, kM | kR, 16}}},
      /* 21 */
      {"SkillEventMidRight",
       {{K::BarLeft, kL, 0}, {K::BarRight, kR, 0}, {K::BarLeft, kL | kM, 13}}},
      /* 22 */
      {"SkillEventRightMid",
       {{K::BarLeft, kL | kM, 0}, {K::BarLeft, kL, 12}, {K::BarRight, kR, 12}}},
      /* 23 */ {"ZuborLeftTwoEnemiesEvent", {{K::Zubor, kL, 0}, {K::Enemy, kM | kR, 13}}},
      /* 24 */ {"ZuborRightTwoEnemiesEvent", {{K::Zubor, kR, 0}, {K::Enemy, kL | kM, 13}}},
      /* 25 */
      {"ThreeBarsSkillEvent",
       {{K::BarRight, kM | kR, 0},
        {K::BarLeft, kL | kM, 13},
        {K::BarLeft, kL, 26},
        {K::BarRight, kR, 26}}},
      /* 26 */ {"EnemyEventRight", {{K::Enemy, kL | kM, 0}}},
      /* 27 */ {"EnemyEventLeft", {{K::Enemy, kM | kR, 0}}},
      /* 28 */
      {"EnemyBarEnemyEvent",
       {{K::SpecialBar, kL | kM, 0},
        {K::BarLeft, kL, 13},
        {K::BarRight, kR, 13},
        {K::Asteroid, kL | kR, 25}}},
      /* 29 */
      {"ZuborSpecialEventLeftRight",
       {{K::VerdeZubor, kM | kR, 0}, {K::VerdeZubor, kL | kR, 13}, {K::VerdeZubor, kL | kM, 26}}},
  };
  return designs;
}

engine::GameObject& BuildTemplate(engine::Scene& scene, int index) {
  // at() throws std::out_of_range for a bad index, including a negative one, which converts to a
  // huge unsigned value.
  const EventDesign& d = Designs().at(index);
  // The index keeps object names distinct where designs share a name; the tag below stays the bare
  // name.
  engine::GameObject& root = scene.CreateTemplate(d.name + " " + std::to_string(index));
  root.SetTag(d.name);
  root.AddComponent<engine::Rigidbody>();

  float top = 0;
  struct RowMask {
    float y;
    unsigned lanes;
    float height;
  };
  std::vector<RowMask> rows;
  // Pieces of one row must have exactly the same y, as the table's literals do. Merging lets the
  // strips see the whole row: two pieces in neighbouring lanes would otherwise get a strip on the
  // border between them, where there is no gap. The tallest collider sets the row's height.
  auto addRow = [&](float y, unsigned lanes, float height) {
    for (RowMask& r : rows)
      if (r.y == y) {
        r.lanes |= lanes;
        r.height = std::max(r.height, height);
        return;
      }
    rows.push_back({y, lanes, height});
  };

  int n = 0;
  for (const Piece& p : d.pieces) {
    const std::string tag = TagOf(p.kind);
    if (IsCreature(p.kind)) {
      const Look look = LookOf(p.kind);
      // A row of creatures is one group: a shot green Zubor takes its whole group with it.
      engine::GameObject& group = scene.Create(tag + " group " + std::to_string(n++), &root);
      // The group carries the height and each creature only its lane's x, so the creatures sit at
      // y 0 within it.
      group.transform.localPosition = {0, p.y, 0};
      for (int lane = 0; lane < 3; ++lane) {
        // Bit number and kLaneX index agree: kR is 4, or 1 << 2, and kLaneX[2] is 5.
        if (!(p.lanes & (1u << lane))) continue;
        engine::GameObject& c = scene.Create(tag, &group);
        c.SetTag(tag);
        c.transform.localPosition = {kLaneX[lane], 0, 0};
        auto& sprite = c.AddComponent<engine::SpriteRenderer>();
        sprite.picture = look.picture;
        sprite.size = {look.spriteW, look.spriteH};
        sprite.sortingOrder = 2;
        if (look.circle) {
          auto& circle = c.AddComponent<engine::CircleCollider>();
          circle.radius = look.colliderW / 2;
          circle.isTrigger = true;
          Filter(circle, layout::kMaskObstacle);
        } else {
          auto& box = c.AddComponent<engine::BoxCollider>();
          box.size = {look.colliderW, look.colliderH};
          box.isTrigger = true;
          Filter(box, layout::kMaskObstacle);
        }
        if (p.kind == K::Bird) {  // birds also hit by contact
          // Same size as the trigger box, but with its own category and mask, so the two colliders
          // are filtered independently.
          auto& solid = c.AddComponent<engine::BoxCollider>();
          solid.size = {look.colliderW, look.colliderH};
          Filter(solid, layout::kMaskSolid, layout::kCatSolid);
        }
      }
      addRow(p.y, p.lanes, look.colliderH);
    } else {
      float left = 0, right = 0;
      // The lanes alone decide the span; BarLeft and BarRight differ only in their tag. For kM |
      // kR the bar is 12 wide and centred on 3.5.
      BarSpan(p.lanes, &left, &right);
      const float h = p.kind == K::SpecialBar ? kSpecialBarHeight : kBarHeight;
      engine::GameObject& bar = scene.Create(tag, &root);
      bar.SetTag(tag);
      bar.transform.localPosition = {(left + right) / 2, p.y, 0};
      auto& sprite = bar.AddComponent<engine::SpriteRenderer>();
      sprite.picture = p.kind == K::SpecialBar ? "special_bar" : "bar";
      // Only the picture grows by the glow. The box below keeps the plain height, so touching the
      // glow's outer edge is not yet a hit.
      sprite.size = {right - left, h * kBarGlow};
      sprite.sortingOrder = 1;
      auto& box = bar.AddComponent<engine::BoxCollider>();
      box.size = {right - left, h};
      box.isTrigger = true;
      Filter(box, layout::kMaskObstacle);
      if (p.kind == K::SpecialBar) {  // special bars also hit by contact
        auto& solid = bar.AddComponent<engine::BoxCollider>();
        solid.size = {right - left, h};
        Filter(solid, layout::kMaskSolid, layout::kCatSolid);
      }
      addRow(p.y, p.lanes, h);
    }
    top = std::max(top, p.y);
  }

  // A pass beside an obstacle: a strip on each border between a blocked and a free lane.
  for (const RowMask& r : rows) {
    const bool blocked[3] = {bool(r.lanes & kL), bool(r.lanes & kM), bool(r.lanes & kR)};
    for (int border = 0; border < 2; ++border) {
      // Equal neighbours offer no pass. An obstacle in the left lane alone gives one strip at
      // -2.5; one in the middle lane, or in both side lanes, gives two.
      if (blocked[border] == blocked[border + 1]) continue;
      engine::GameObject& strip = scene.Create("NearMiss", &root);
      strip.SetTag("NearMiss");
      strip.transform.localPosition = {border == 0 ? -2.5f : 2.5f, r.y, 0};
      auto& box = strip.AddComponent<engine::BoxCollider>();
      // The strip reaches 0.6 to each side of the border and 0.3 beyond the row's collider above
      // and below: an enemy row of 2.4 gets a strip 3.0 tall.
      box.size = {1.2f, r.height + 0.6f};
      box.isTrigger = true;
      Filter(box, layout::kMaskNearMiss, layout::kCatNearMiss);
    }
  }

  engine::GameObject& score = scene.Create("ScoreCollider", &root);
  score.SetTag("ScoreCollider");
  // The pattern comes down root first, so a collider above the top row arrives after every
  // obstacle. With a top row at 24 it sits at 27.
  score.transform.localPosition = {0, top + kScoreColliderGap, 0};
  auto& box = score.AddComponent<engine::BoxCollider>();
  // As wide as a bar over all three lanes (-9.5 to 9.5), so it spans whichever lane the ship is
  // in.
  box.size = {19, 1.5f};
  box.isTrigger = true;
  Filter(box, layout::kMaskScoreCollider);
  return root;
}

// The result keeps table order: element i is template i, the same number that MayFollow and
// CareerMayFollow expect. Sorting or filtering the list would break that match.
std::vector<engine::GameObject*> BuildTemplates(engine::Scene& scene) {
  std::vector<engine::GameObject*> out;
  out.reserve(Designs().size());
  for (int i = 0; i < static_cast<int>(Designs().size()); ++i)
    out.push_back(&BuildTemplate(scene, i));
  return out;
}

}  // namespace scenes::events
