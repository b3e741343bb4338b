/*
 * Answers each percentile query by partly sorting a copy of the frame times, so the stored order
 * is untouched.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

double FrameStats::Percentile(double p) const {
  if (ms_.empty()) return 0;
  std::vector<float> sorted = ms_;
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size()));
  // Of 10 frames, p50 has rank 5 and index 4; p0 has rank 0, raised to 1 so the index cannot wrap.
  const std::size_t at = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
  return sorted[at];
}

std::string FrameStats::Line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "frames %ld, frame ms p50 %.2f p90 %.2f p99 %.2f max %.2f",
                frames(), Percentile(50), Percentile(90), Percentile(99), Percentile(100));
  return buf;
}

}  // namespace app
