#pragma once
// The figures of --stats: how long the frames took, kept for percentiles at exit.
#include <string>
#include <vector>

namespace app {

class FrameStats {
 public:
  void Add(double seconds) { ms_.push_back(static_cast<float>(seconds * 1000)); }
  long frames() const { return static_cast<long>(ms_.size()); }
  // Nearest rank: the smallest frame time that at least p percent of the frames do not pass;
  // 0 without frames.
  double Percentile(double p) const;
  // "frames 3600, frame ms p50 1.20 p90 2.00 p99 4.10 max 9.00"
  std::string Line() const;

 private:
  std::vector<float> ms_;
};

}  // namespace app
