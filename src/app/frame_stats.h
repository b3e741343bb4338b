#pragma once
// The figures of --stats: how long the frames took, kept for percentiles at exit, over the whole
// run and per screen once each showing of it has settled.
#include <map>
#include <string>
#include <vector>

namespace app {

// One frame, in milliseconds.
struct FrameSample {
  float wall = 0;     // from its events to its present, without the pacing wait
  float cpu = 0;      // the main thread's processor time in it
  float draw = 0;     // of `wall`: the backend drawing the list (uploads included)
  float present = 0;  // of `wall`: the present
  float upload = 0;   // of `draw`: pictures going up to textures
};

class FrameStats {
 public:
  // A screen's first second is its pictures and tunes being made: its frames count in the
  // whole run's figures, not in the screen's.
  static constexpr double kSettleSeconds = 1.0;

  void Add(double seconds) { Add(FrameSample{static_cast<float>(seconds * 1000)}); }
  void Add(const FrameSample& frame);
  // A screen was shown (a scene loaded) at `at`, in real seconds; the frames added after it are
  // its own, each given with its end time.
  void NewScreen(const std::string& name, double at);
  void Add(const FrameSample& frame, double at);

  long frames() const { return static_cast<long>(ms_.size()); }
  // Nearest rank: the smallest frame time that at least p percent of the frames do not pass;
  // 0 without frames.
  double Percentile(double p) const;
  // "frames 3600, frame ms p50 1.20 p90 2.00 p99 4.10 max 9.00"
  std::string Line() const;
  // One line per screen, by name, over the frames after each showing's first second, then the
  // largest frame of any showing's first second (its load, its art arriving):
  // "screen Game, shown 2, 3400 frames settled: frame ms p50 2.10 p99 4.00 max 9.10
  //  (cpu 8.20 draw 5.00 upload 0.00 present 1.00, 12.3 s in), main thread cpu ms p50 1.50
  //  max 8.20; first second max 14.00 (cpu 12.00 draw 9.00 upload 6.00 present 1.00, 0.2 s
  //  in, showing 1)"
  std::vector<std::string> ScreenLines() const;
  // The largest frame of a screen's first seconds; 0 when it has none.
  double FirstSecondMax(const std::string& name) const;
  // The median and the largest settled frame of a screen; 0 when it has none.
  double ScreenPercentile(const std::string& name, double p) const;

 private:
  struct Screen {
    int shown = 0;
    std::vector<float> wall, cpu;
    FrameSample worst;
    double worstAt = 0;    // seconds into its showing
    long firstFrames = 0;  // in the first seconds
    FrameSample firstWorst;
    double firstWorstAt = 0;
    int firstWorstShowing = 0;
  };
  std::vector<float> ms_;
  std::map<std::string, Screen> screens_;
  std::string current_;
  double shownAt_ = 0;
};

}  // namespace app
