/*
 * Checks that a link is either handed to xdg-open as one argument or refused, and that no shell
 * reads it on the way. DesktopLinks takes a launcher function that receives the argument list and
 * returns whether the program started. The tests swap in launchers that record, fail or are null,
 * and one runs the real SpawnProgram with a harmless program. OpenURL's result thus depends on
 * both the URL check and the launcher's answer.
 */
#include "platform/links.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace platform {
namespace {

class LinksTest : public testing::TempDirTest {
 protected:
  // Records instead of opening anything.
  DesktopLinks Recording() {
    // The lambda keeps a pointer to the fixture, so the returned object must not outlive the test.
    // Answering true lets OpenURL succeed for a link that passes the check.
    return DesktopLinks([this](const std::vector<std::string>& argv) {
      calls_.push_back(argv);
      return true;
    });
  }
  std::vector<std::vector<std::string>> calls_;
};

TEST_F(LinksTest, WebAndStoreLinksGoToTheUrlOpenerAsOneArgument) {
  auto links = Recording();
  const std::vector<std::string> urls = {
      "https://orbelia.example/social",
      "http://orbelia.example/photos?a=1&b=2;c",
      "market://details?id=example.orbelia.game",
      "HTTPS://orbelia.example/x",
  };
  for (const auto& url : urls) EXPECT_TRUE(links.OpenURL(url)) << url;
  ASSERT_EQ(calls_.size(), urls.size());
  // The URL must arrive as a single element and unchanged: & and ; stay inside it, and the
  // upper-case HTTPS is not rewritten.
  for (size_t i = 0; i < urls.size(); ++i)
    EXPECT_EQ(calls_[i], (std::vector<std::string>{"xdg-open", urls[i]}));
}

TEST_F(LinksTest, RefusesEveryOtherLinkWithoutStartingAnything) {
  auto links = Recording();
  const std::vector<std::string> refused = {"",
                                            "file:///etc/passwd",
                                            "javascript:alert(1)",
                                            "fb://facewebmodal/f?href=https://x",
                                            "instagram://user?username=x",
                                            "orbelia.example/social",
                                            "-https://x",
                                            "https:/x",
                                            "https://",
                                            "https:///etc/passwd",
                                            "https://x y",
                                            "https://x\n--help",
                                            std::string("https://x\0y", 11),
                                            "https://x/\x7f",
                                            "ftp://x",
                                            "httpsx://x",
                                            " https://x",
                                            "https://" + std::string(3000, 'a')};
  for (const std::string& url : refused) {
    EXPECT_FALSE(links.OpenURL(url)) << url;
    EXPECT_FALSE(DesktopLinks::CheckUrl(url).empty()) << url;
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(log_.empty());
}

TEST_F(LinksTest, AnOpenerThatCannotStartIsReportedAsNotOpened) {
  DesktopLinks links([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(links.OpenURL("https://orbelia.example/social"));
  // A null launcher must also end in false instead of being called.
  DesktopLinks none(nullptr);
  EXPECT_FALSE(none.OpenURL("https://orbelia.example/social"));
}

TEST_F(LinksTest, TheLinkNeverReachesAShell) {
  // Shell syntax inside an allowed link: had a shell read the command line, the file would exist.
  const std::string marker = Path("opened-by-a-shell");
  // ${IFS} takes the place of a space, since a link with a space is refused before the launcher
  // runs. The three forms, $(), backticks and a semicolon, would each create the marker in a
  // shell.
  const std::string url = "https://orbelia.example/$(touch${IFS}" + marker + ")`touch${IFS}" +
                          marker + "`;touch${IFS}" + marker;
  std::vector<std::string> seen;
  int status = -1;
  // The real spawn, with a program that does nothing in place of the URL opener.
  DesktopLinks links([&](const std::vector<std::string>& argv) {
    seen = argv;
    // Only the program name changes, and only in the copy: the URL still passes through the real
    // spawn, and seen keeps the original command.
    std::vector<std::string> harmless = argv;
    harmless[0] = "true";
    const int pid = SpawnProgram(harmless);
    // Has to come before waitpid, which would take -1 to mean any child.
    if (pid < 0) return false;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  });
  ASSERT_TRUE(links.OpenURL(url));
  EXPECT_EQ(seen, (std::vector<std::string>{"xdg-open", url}));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LinksTest, SpawnReportsAProgramThatDoesNotExist) {
  // A missing program must show in the return value itself, not merely in a child's exit status.
  EXPECT_EQ(SpawnProgram({"orbelia-no-such-program-here"}), -1);
  EXPECT_EQ(SpawnProgram({}), -1);
}

}  // namespace
}  // namespace platform
