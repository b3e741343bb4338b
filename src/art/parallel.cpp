/*
 * Splits rows into near-equal bands, runs the first on the calling thread and the others as async
 * tasks, then waits.
 */
#include "art/parallel.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace art {

void ParallelRows(int rows, const std::function<void(int, int)>& band) {
  if (rows <= 0) return;
  const int cores = int(std::thread::hardware_concurrency());
  // Bands get at least 16 rows: 40 rows make 2; an unknown core count (0) gives 1.
  const int bands = std::clamp(std::min(cores, rows / 16), 1, 4);
  if (bands <= 1) return band(0, rows);
  std::vector<std::future<void>> jobs;
  for (int b = 1; b < bands; ++b) {
    const int y0 = rows * b / bands, y1 = rows * (b + 1) / bands;
    try {
      jobs.push_back(std::async(std::launch::async, band, y0, y1));
    } catch (const std::system_error&) {
      band(y0, y1);  // no thread to spare: do it here
    }
  }
  band(0, rows / bands);
  // Waits, and rethrows anything a band threw.
  for (auto& j : jobs) j.get();
}

}  // namespace art
