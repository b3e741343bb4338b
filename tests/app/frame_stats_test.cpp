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

// A screen's settled figures leave out each showing's first second (its art being made) but keep
// the rest of every showing of it; the whole run's figures keep every frame; the first seconds
// have their own largest frame, over every showing.
TEST(FrameStats, EachScreenCountsTheFramesAfterTheFirstSecondOfEachShowing) {
  app::FrameStats s;
  double t = 0;
  const auto frames = [&](int n, float ms, float cpu) {
    for (int i = 0; i < n; ++i) {
      t += ms / 1000.0;
      s.Add({ms, cpu, 0.5f, ms - cpu, 0.25f}, t);
    }
  };
  s.NewScreen("Game", t);
  frames(10, 100, 90);  // the first second: slow, and left out
  frames(100, 2, 1);
  s.NewScreen("Shop", t);
  frames(60, 5, 4);  // all within its first second
  s.NewScreen("Game", t);
  frames(5, 300, 10);  // 1.5 s: the last two are settled
  frames(50, 3, 2);
  EXPECT_EQ(s.frames(), 225);
  EXPECT_NEAR(s.Percentile(100), 300, 1e-3);
  EXPECT_NEAR(s.ScreenPercentile("Game", 100), 300, 1e-3);
  EXPECT_NEAR(s.ScreenPercentile("Game", 50), 2, 1e-3) << "100 of 2 ms, 50 of 3, two of 300";
  EXPECT_EQ(s.ScreenPercentile("Shop", 100), 0) << "no settled frame";
  EXPECT_EQ(s.ScreenPercentile("Elsewhere", 50), 0);
  EXPECT_NEAR(s.FirstSecondMax("Game"), 300, 1e-3) << "the second showing's first second";
  EXPECT_NEAR(s.FirstSecondMax("Shop"), 5, 1e-3);
  EXPECT_EQ(s.FirstSecondMax("Elsewhere"), 0);
  const std::vector<std::string> lines = s.ScreenLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "screen Game, shown 2, 152 frames settled: frame ms p50 2.00 p99 300.00 max 300.00 "
            "(cpu 10.00 draw 0.50 upload 0.25 present 290.00, 1.2 s in), main thread cpu ms p50 "
            "1.00 max 10.00; first second max 300.00 (cpu 10.00 draw 0.50 upload 0.25 present "
            "290.00, 0.30 s in, showing 2)");
  EXPECT_EQ(lines[1].rfind("screen Shop, shown 1, 0 frames settled", 0), 0u) << lines[1];
}

}  // namespace
