/*
 * Gathers frame times in one list for the whole run and again under the screen being shown, and
 * turns them into text. NewScreen sets the current screen and its start; the timed Add then files
 * each frame under it by age, as first-second or settled. Percentiles are worked out from the
 * stored times on request.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Takes a copy, since nth_element reorders it. With 10 frames, p 99 gives ceil(9.9) = 10, so index
// 9, the largest; p 0 gives rank 0, which is raised to 1.
double NearestRank(std::vector<float> ms, double p) {
  if (ms.empty()) return 0;
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(ms.size()));
  const std::size_t at = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(at), ms.end());
  return ms[at];
}

}  // namespace

void FrameStats::Add(const FrameSample& frame) { ms_.push_back(frame.wall); }

void FrameStats::NewScreen(const std::string& name, double at) {
  current_ = name;
  shownAt_ = at;
  ++screens_[name].shown;
}

void FrameStats::Add(const FrameSample& frame, double at) {
  Add(frame);
  const double age = at - shownAt_;
  if (current_.empty()) return;
  Screen& s = screens_[current_];
  // For a screen shown at 10.0, a frame ending at 11.0 still belongs to the first second and one
  // at 11.2 is settled.
  if (age <= kSettleSeconds) {
    if (s.firstFrames++ == 0 || frame.wall > s.firstWorst.wall) {
      s.firstWorst = frame;
      s.firstWorstAt = age;
      s.firstWorstShowing = s.shown;
    }
    return;
  }
  // Must run before the push_back, as an empty list marks the first settled frame. The whole
  // sample is kept, so the printed parts belong to one frame.
  if (s.wall.empty() || frame.wall > s.worst.wall) {
    s.worst = frame;
    s.worstAt = age;
  }
  s.wall.push_back(frame.wall);
  s.cpu.push_back(frame.cpu);
}

double FrameStats::Percentile(double p) const { return NearestRank(ms_, p); }

double FrameStats::ScreenPercentile(const std::string& name, double p) const {
  // find, unlike operator[], adds no entry for an unknown name.
  const auto it = screens_.find(name);
  return it == screens_.end() ? 0 : NearestRank(it->second.wall, p);
}

double FrameStats::FirstSecondMax(const std::string& name) const {
  const auto it = screens_.find(name);
  return it == screens_.end() || it->second.firstFrames == 0 ? 0 : it->second.firstWorst.wall;
}

std::string FrameStats::Line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "frames %ld, frame ms p50 %.2f p90 %.2f p99 %.2f max %.2f",
                frames(), Percentile(50), Percentile(90), Percentile(99), Percentile(100));
  return buf;
}

std::vector<std::string> FrameStats::ScreenLines() const {
  std::vector<std::string> lines;
  for (const auto& [name, s] : screens_) {
    char buf[600];
    const FrameSample& w = s.worst;
    const FrameSample& f = s.firstWorst;
    std::snprintf(buf, sizeof buf,
                  "screen %s, shown %d, %zu frames settled: frame ms p50 %.2f p99 %.2f max %.2f "
                  "(cpu %.2f draw %.2f upload %.2f present %.2f, %.1f s in), main thread cpu ms "
                  "p50 %.2f max %.2f; first second max %.2f (cpu %.2f draw %.2f upload %.2f "
                  "present %.2f, %.2f s in, showing %d)",
                  name.c_str(), s.shown, s.wall.size(), NearestRank(s.wall, 50),
                  NearestRank(s.wall, 99), NearestRank(s.wall, 100), w.cpu, w.draw, w.upload,
                  w.present, s.worstAt, NearestRank(s.cpu, 50), NearestRank(s.cpu, 100), f.wall,
                  f.cpu, f.draw, f.upload, f.present, s.firstWorstAt, s.firstWorstShowing);
    lines.emplace_back(buf);
  }
  return lines;
}

}  // namespace app
