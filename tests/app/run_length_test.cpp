// What --seconds counts: every second that passes, whether frames run, the run is paused or the
// window is away (minimised or without focus, when no frame is stepped).
#include "app/run_length.h"

#include <gtest/gtest.h>

namespace {

TEST(RunLength, EndsAfterItsSecondsOfFramesOrOfTimeAwayOrBoth) {
  struct Case {
    const char* what;
    int frames;   // of 1/60 s
    double away;  // seconds with no frame stepped
    bool over;
  };
  for (const Case c :
       {Case{"frames short of it", 119, 0, false}, Case{"frames", 121, 0, true},
        Case{"a window that never gets focus", 0, 2.0, true},
        Case{"away part of the time", 60, 1.0, true}, Case{"away short of it", 30, 1.0, false}}) {
    app::RunLength length(2);
    for (int i = 0; i < c.frames; ++i) length.Frame(1.0 / 60);
    length.Away(c.away);
    EXPECT_EQ(length.Over(), c.over) << c.what;
  }
  app::RunLength unlimited(0);
  unlimited.Away(1e9);
  EXPECT_FALSE(unlimited.Over()) << "without --seconds a run goes on";
}

TEST(RunLength, TheLastFrameIsKnownBeforeItIsStepped) {
  app::RunLength length(1);
  for (int i = 0; i < 59; ++i) length.Frame(1.0 / 60);
  EXPECT_TRUE(length.EndsWith(1.0 / 60)) << "the frame that --screenshot keeps";
  EXPECT_FALSE(length.Over());
}

}  // namespace
