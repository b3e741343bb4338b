// What system libraries print on standard error is caught while the device opens, and standard
// error is put back afterwards.
#include "backend/sdl/stderr_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace backend::sdl {
namespace {

// The inode number tells which file descriptor 2 points to at the moment, so comparing it shows
// whether standard error has been redirected or put back.
ino_t StderrFile() {
  struct stat st {};
  ::fstat(STDERR_FILENO, &st);
  return st.st_ino;
}

TEST(StderrCapture, CatchesBufferedAndRawWritesAsLinesAndPutsStandardErrorBack) {
  const ino_t before = StderrFile();
  std::vector<std::string> lines;
  {
    StderrCapture capture;
    EXPECT_NE(StderrFile(), before);
    // The second newline makes an empty line, which is missing from the expected lines because
    // empty ones are left out.
    std::fprintf(stderr, "ALSA lib conf.c:1: first\n\n");
    const char raw[] = "second, written raw\nthird without an end";
    // This write bypasses stdio's buffer. Subtracting one leaves out the terminating zero.
    ASSERT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
    lines = capture.Finish();
    EXPECT_EQ(StderrFile(), before) << "put back by Finish";
    EXPECT_TRUE(capture.Finish().empty()) << "a second Finish has nothing more";
  }
  EXPECT_EQ(StderrFile(), before);
  EXPECT_EQ(lines, (std::vector<std::string>{"ALSA lib conf.c:1: first", "second, written raw",
                                             "third without an end"}));
}

TEST(StderrCapture, LeftWithoutFinishingItStillPutsStandardErrorBack) {
  const ino_t before = StderrFile();
  {
    // Only the destructor runs here, so it has to restore standard error without help from Finish.
    StderrCapture capture;
    std::fprintf(stderr, "dropped\n");
  }
  EXPECT_EQ(StderrFile(), before);
}

}  // namespace
}  // namespace backend::sdl
