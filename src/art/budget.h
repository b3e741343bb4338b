#pragma once
// What a backend holds of the library's pictures, and the budget that bounds it. The backend makes
// each picture when it is first drawn and keeps one copy (its texture); a picture that no shown
// scene draws any more is released once the total would pass the budget.
#include <cstddef>
#include <string>
#include <vector>

namespace art {

struct HeldAsset {
  std::string name;
  std::size_t bytes = 0;
  long lastUsed = 0;  // the frame it was last drawn in
};

// The names to release so that what is held fits `budget` bytes, the least recently used first.
// Nothing used within the last `keepFrames` frames before `now` is released: the pictures on
// screen stay, even when they alone pass the budget.
std::vector<std::string> OverBudget(std::vector<HeldAsset> held, std::size_t budget, long now,
                                    long keepFrames);

// Counts for the exit report.
struct AssetCounts {
  int held = 0;
  std::size_t bytes = 0, peakBytes = 0, budget = 0;
  long made = 0, released = 0;
  long dropped = 0;  // made, but no longer wanted when ready: never held
  int waiting = 0;   // asked for and not held yet
};

}  // namespace art
