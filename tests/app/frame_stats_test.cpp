// The frame-time percentiles of --stats.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

namespace {

// 37 shares no factor with 100, so the formula gives each of 1..100 once: i = 100 gives 1 ms, i =
// 99 gives 64 ms.
TEST(FrameStats, PercentilesAreNearestRankOverTheFramesGiven) {
  app::FrameStats s;
  EXPECT_EQ(s.Percentile(50), 0) << "no frames";
  // 1..100 ms, given out of order.
  for (int i = 100; i >= 1; --i) s.Add(((i * 37) % 100 + 1) / 1000.0);
  struct Case {
    double p, ms;
  };
  for (const Case c : {Case{50, 50}, Case{90, 90}, Case{99, 99}, Case{100, 100}, Case{0, 1}})
    EXPECT_NEAR(s.Percentile(c.p), c.ms, 1e-3) << "p" << c.p;
  EXPECT_EQ(s.Line(), "frames 100, frame ms p50 50.00 p90 90.00 p99 99.00 max 100.00");
}

TEST(FrameStats, OneSlowFrameShowsOnlyAtTheTop) {
  app::FrameStats s;
  for (int i = 0; i < 99; ++i) s.Add(0.002);
  s.Add(0.5);
  // Of 100 sorted values, nearest rank puts p99 at the 99th, still 2 ms; only rank 100 is the slow
  // one.
  EXPECT_NEAR(s.Percentile(99), 2, 1e-3);
  EXPECT_NEAR(s.Percentile(100), 500, 1e-3);
}

}  // namespace
