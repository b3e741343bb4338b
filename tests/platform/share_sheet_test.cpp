/*
 * Drives DesktopShareSheet with a fake clipboard and a fake opener, so a test can see what would
 * be copied or launched without a desktop. Both fakes record their arguments in the fixture, and
 * the tests compare those records with the returned ShareResult and the captured log. The text and
 * the picture are handled independently: trouble with one must not stop the other. The last three
 * tests leave the sheet aside and start real programs, which needs touch and sh to be installed.
 */
#include "platform/share_sheet.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/temp_dir.h"

namespace platform {
namespace {

class ShareSheetTest : public testing::TempDirTest {
 protected:
  // The base class goes first, because the picture is written to a path it supplies. The three
  // bytes "png" are enough: the path check accepts the file without a real image in it.
  void SetUp() override {
    TempDirTest::SetUp();
    picture_ = Path("sharedImage.png");
    std::ofstream(picture_) << "png";
  }
  // The callbacks capture the fixture, so a sheet must not outlive the test. Each test uses it as
  // a temporary within one expression.
  DesktopShareSheet Sheet(bool clipboardWorks = true, bool openerWorks = true) {
    return DesktopShareSheet(
        [this, clipboardWorks](const std::string& text) {
          clipboard_.push_back(text);
          return clipboardWorks;
        },
        [this, openerWorks](const std::vector<std::string>& argv, const Finished& done) {
          opened_.push_back(argv);
          // The fake finishes at once, inside Share, so the outcome is already logged when Share
          // returns. An opener that cannot start never calls done; its false result is the only
          // signal.
          if (openerWorks) done(openerStatus_);
          return openerWorks;
        });
  }
  // Read at the moment the opener is called, so a test sets it before Share. 0 stands for success.
  int openerStatus_ = 0;
  std::string picture_;
  std::vector<std::string> clipboard_;
  std::vector<std::vector<std::string>> opened_;
};

TEST_F(ShareSheetTest, TextToTheClipboardAndThePictureToTheOpenerAsOneArgument) {
  const ShareResult result =
      Sheet().Share({picture_, "This is my score", "My highscore on Orbelia is 250"});
  EXPECT_TRUE(result.pictureOpened);
  EXPECT_TRUE(result.textCopied);
  EXPECT_EQ(clipboard_, std::vector<std::string>{"My highscore on Orbelia is 250"});
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (std::vector<std::string>{"xdg-open", picture_}));
  EXPECT_TRUE(Logged(picture_));
}

// The picture is said to be open only when the opener did open it.
TEST_F(ShareSheetTest, AnOpenerThatFailsIsToldAsAFailure) {
  openerStatus_ = 4;
  Sheet().Share({picture_, "s", "t"});
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_FALSE(Logged("is open"));
  // The search text stops right after the number, which leaves the rest of the message free to
  // change.
  EXPECT_TRUE(Logged("could not show " + picture_ + " (exit status 4"));
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(ShareSheetTest, ShellCharactersInANameReachTheOpenerUntouched) {
  const std::string odd = Path("a b;$(touch x)`y`&.png");
  // The file has to exist, since a missing picture is refused before the opener is reached.
  std::ofstream(odd) << "png";
  Sheet().Share({odd, "s", "t"});
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (std::vector<std::string>{"xdg-open", odd}));
}

TEST_F(ShareSheetTest, OddPathsAreNeverHandedToTheOpener) {
  std::filesystem::create_directories(dir_ / "folder");
  // The dot-dot path leads through a folder that exists, so it is refused for its form and not
  // because it cannot be resolved.
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"relative", "sharedImage.png"},
      {"an option", "--help"},
      {"dot-dot", (dir_ / "folder" / ".." / "sharedImage.png").string()},
      {"newline", picture_ + "\nrm -rf ~"},
      {"control character", Path("shared\x1bImage.png")},
      {"a folder", (dir_ / "folder").string()},
      {"missing", Path("missing.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all the cases. Without clearing, the second case would find "the text"
    // twice in clipboard_.
    opened_.clear();
    clipboard_.clear();
    log_.clear();
    // The check returns the reason for refusing a path; an empty string means the path is
    // accepted.
    EXPECT_FALSE(DesktopShareSheet::CheckPicturePath(c.path).empty());
    const ShareResult result = Sheet().Share({c.path, "s", "the text"});
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(result.pictureOpened);
    EXPECT_TRUE(result.textCopied);
    // The text is harmless and still goes to the clipboard.
    EXPECT_EQ(clipboard_, std::vector<std::string>{"the text"});
    ASSERT_FALSE(log_.empty());
    // The newline case would otherwise split one message into two log lines, the second made up by
    // the path.
    for (const auto& line : log_) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  // Guards against a check that refuses everything, which would pass all the cases above.
  EXPECT_EQ(DesktopShareSheet::CheckPicturePath(picture_), "");
}

TEST_F(ShareSheetTest, WithoutAPictureOnlyTheClipboardIsUsed) {
  Sheet().Share({"", "s", "the text"});
  EXPECT_EQ(clipboard_, std::vector<std::string>{"the text"});
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ShareSheetTest, AClipboardThatFailsIsLoggedAndThePictureStillOpens) {
  const ShareResult result = Sheet(/*clipboardWorks=*/false).Share({picture_, "s", "t"});
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(result.pictureOpened);
  EXPECT_FALSE(result.textCopied);
  EXPECT_TRUE(Logged("clipboard"));
}

TEST_F(ShareSheetTest, AnOpenerThatCannotStartIsReportedAsAPictureNotOpened) {
  const ShareResult result = Sheet(true, /*openerWorks=*/false).Share({picture_, "s", "t"});
  EXPECT_FALSE(result.pictureOpened);
  EXPECT_TRUE(result.textCopied);
  EXPECT_TRUE(Logged("could not open"));
}

// The real opener's spawn: the argument vector reaches the program as it stands, with no shell
// in between to read ";" or "$(...)".
TEST_F(ShareSheetTest, SpawnRunsNoShell) {
  // Through a shell this would make "made" and "other" instead.
  const std::string literal = Path("made; touch other $(echo x)");
  const int pid = SpawnProgram({"touch", literal});
  // Must hold before waiting: waitpid with -1 would wait for any child instead.
  ASSERT_GT(pid, 0);
  int status = -1;
  // Waiting also ensures touch has finished before the folder is inspected.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::exists(literal));
  EXPECT_FALSE(std::filesystem::exists(Path("made")));
}

// What a watched program prints goes to the log file's details, never to the console's lines, and
// its exit status comes back.
TEST_F(ShareSheetTest, AWatchedProgramsOutputGoesToTheLogFileAlone) {
  std::vector<std::string> details;
  auto previous = engine::SetDetailSink([&](std::string_view l) { details.emplace_back(l); });
  // The exit status arrives through a callback after SpawnWatched has returned, so the test waits
  // on a future, for at most 30 seconds.
  std::promise<int> finished;
  auto status = finished.get_future();
  ASSERT_TRUE(SpawnWatched({"sh", "-c", "echo one; echo two >&2; exit 3"},
                           [&](int s) { finished.set_value(s); }));
  ASSERT_EQ(status.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(status.get(), 3);
  // The sink refers to the local details vector, so it is taken out before that vector goes away.
  engine::SetDetailSink(previous);
  // Standard output and standard error are both gathered, each line prefixed with the program's
  // name.
  EXPECT_EQ(details, (std::vector<std::string>{"sh: one", "sh: two"}));
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(ShareSheetTest, SpawnOfAMissingProgramFails) {
  // A program that cannot be found is reported by the spawn itself as -1, with no pid to wait for;
  // an empty argument vector gives the same.
  EXPECT_EQ(SpawnProgram({"orbelia-no-such-program"}), -1);
  EXPECT_EQ(SpawnProgram({}), -1);
  EXPECT_FALSE(SpawnDetached({"orbelia-no-such-program"}));
  EXPECT_TRUE(Logged("orbelia-no-such-program"));
}

}  // namespace
}  // namespace platform
