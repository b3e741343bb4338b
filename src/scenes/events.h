#pragma once
// The 30 obstacle patterns ("events") of the ranked run, as data and as scene templates.
//
// Layout, in the units of a view 18 wide and 36 tall (the spawner stretches a copy to the real
// view): the root sits at the spawn point and the pattern rises above it, rows 12 or more apart;
// lanes are x = -5, 0, +5. Every row leaves at least one lane free, and a test proves that some
// lane sequence gets the ship through each pattern at every speed a run can have.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace scenes::events {

enum class Kind { Enemy, Bird, Zubor, VerdeZubor, Asteroid, BarLeft, BarRight, SpecialBar };

// Lanes as bits.
inline constexpr unsigned kL = 1, kM = 2, kR = 4;

struct Piece {
  Kind kind;
  unsigned lanes;  // creatures: one piece per lane bit, grouped; bars: the lanes they cover
  float y;         // above the root
};

struct EventDesign {
  std::string name;  // the root's tag: it decides the points
  std::vector<Piece> pieces;
};

// Index 0 to 29, easiest first; 6, 7, 8, 12, 17, 20, 22, 26 and 27 are the fast ones.
const std::vector<EventDesign>& Designs();

// Sizes shared by the templates and their tests.
inline constexpr float kLaneX[3] = {-5, 0, 5};
inline constexpr float kBarHeight = 1.2f;
inline constexpr float kSpecialBarHeight = 1.4f;
inline constexpr float kBarGlow = 1.6f;  // a bar's picture is this much taller than its collider
inline constexpr float kScoreColliderGap = 3;  // above the top row

const char* TagOf(Kind kind);
bool IsCreature(Kind kind);

// Whether template `next` may be spawned right after `previous`. A pattern spawned 1.8 s after a
// tall one can reach the ship before the tall one's last row has passed it (a fast one catches it
// up, a short one follows it closely); these pairs leave no way through at the slowest fall a run
// can have when both are in the spawner's window, so they never follow each other. The search of
// tests/scenes/events_test.cpp finds them; it keeps this list exact.
bool MayFollow(int previous, int next);
// The same for the career, whose levels spawn every 2.3 - 0.01 L s from their own windows, all at
// one fall; the search of the same test keeps it exact over the 50 levels.
bool CareerMayFollow(int previous, int next);

// From the lowest to the highest drawn edge of a pattern, in the layout's units; the tallest of
// all 30 decides how far below the view the event remover must sit.
float DrawnHeight(const EventDesign& design);
float TallestDrawnHeight();

// Builds template i under `scene` (never shown; Instantiate copies it).
engine::GameObject& BuildTemplate(engine::Scene& scene, int index);
std::vector<engine::GameObject*> BuildTemplates(engine::Scene& scene);

}  // namespace scenes::events
