#pragma once
// Splitting per-pixel work over a few threads. Every band of rows is computed exactly as it
// would be on one thread, so pictures do not depend on how many cores the machine has.
#include <functional>

namespace art {

// Calls `band(y0, y1)` over bands of [0, rows) that together cover it once, on up to four
// threads when the machine has them (on this one otherwise, or when threads cannot be made).
// `band` must be safe to run concurrently and only write its own rows.
void ParallelRows(int rows, const std::function<void(int y0, int y1)>& band);

}  // namespace art
