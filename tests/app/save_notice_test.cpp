// The notice that progress cannot be saved: drawn over the World's frame, once per start.
#include "app/save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "platform/safe_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Drives the notice through a real failed save and checks what reaches the renderer. The capturing
// port keeps a copy of the last draw list; each step advances the notice and then renders the
// game's frame through it, so the checks can compare that copy with the plain frame. One failure
// must add text, time must remove it, and a second failure must add nothing.
struct CapturingPort final : engine::RenderPort {
  void Render(const engine::DrawList& list) override { last = list; }
  bool CapturePng(const std::string&) override { return true; }
  engine::DrawList last;
};

int TextsWith(const engine::DrawList& list, const std::string& part) {
  int n = 0;
  for (const auto& c : list.commands)
    n += c.kind == engine::DrawCommand::Kind::Text && c.text.find(part) != std::string::npos;
  return n;
}

TEST(SaveNotice, ShowsOnceWhereProgressCannotBeSavedAndThenGoes) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("save-notice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The data path is a plain file, so writing data/synced.json beneath it has to fail, with the
  // system's "Not a directory" as the reason.
  std::ofstream(dir / "data") << "a file where the data folder should be";
  auto previous = engine::SetLogSink([](std::string_view) {});

  CapturingPort port;
  // The failure count so far is handed over as the starting point, so failures left by earlier
  // tests in the process do not raise the notice.
  SaveNotice notice(&port, platform::SaveFailuresSoFar().count);
  engine::DrawList frame;
  engine::TextStyle style;
  frame.AddText("the game", style, 0, 0, 10, 10);
  auto step = [&](double seconds) {
    notice.Frame(seconds, 540, 960);
    notice.Render(frame);
  };
  step(1.0 / 60);
  EXPECT_EQ(port.last.commands.size(), frame.commands.size())
      << "nothing is added while saves work";

  platform::SafeFile file((dir / "data" / "synced.json").string());
  EXPECT_FALSE(file.Save("x"));
  step(1.0 / 60);
  EXPECT_TRUE(notice.Showing());
  EXPECT_EQ(TextsWith(port.last, "the game"), 1) << "the game's frame is still drawn";
  EXPECT_EQ(TextsWith(port.last, "Progress cannot be saved"), 1);
  EXPECT_EQ(TextsWith(port.last, (dir / "data").string()), 1) << "it says where";
  EXPECT_EQ(TextsWith(port.last, "Not a directory"), 1) << "and why";
  for (const auto& c : port.last.commands)
    if (c.kind == engine::DrawCommand::Kind::Text) {
      EXPECT_GE(c.boxX, 0);
      EXPECT_LE(c.boxX + c.boxW, 540) << "inside the screen";
      EXPECT_LT(c.boxY + c.boxH, 960 * 0.2) << "at the top, out of the lanes";
    }

  // The whole display time passes in one step, after which only the game's own commands are drawn.
  step(SaveNotice::kSeconds);
  EXPECT_FALSE(notice.Showing());
  EXPECT_EQ(port.last.commands.size(), frame.commands.size());
  EXPECT_FALSE(file.Save("x"));
  step(1.0 / 60);
  EXPECT_FALSE(notice.Showing()) << "once per start of the program";

  engine::SetLogSink(previous);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
