// The player's notice line over the screen, and the program's log lines.
#include <gtest/gtest.h>

#include <string>

#include "backend/null/null_backend.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

// Checks two pieces of text the player or the console gets: a log line carries the program's name
// once, and a notice is drawn last and goes when its time is over.
TEST(LogLine, CarriesTheProgramsNameOnce) {
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {
      {"screenshot saved to /x.png", "orbelia: screenshot saved to /x.png"},
      {"orbelia: screenshot saved to /x.png", "orbelia: screenshot saved to /x.png"},
      {"orbelia: orbelia: twice", "orbelia: twice"},
      {"", "orbelia: "},
  };
  // A name already there is not added again, and a doubled one is cut to one; an empty message
  // still gets the name.
  for (const auto& c : cases) EXPECT_EQ(engine::LogLine(c.written), c.shown) << c.written;
}

// Looks for a text command with exactly this text; a part of a longer text does not count.
bool DrawsText(const engine::DrawList& list, const std::string& text) {
  for (const auto& cmd : list.commands)
    if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.text == text) return true;
  return false;
}

TEST(Notice, ShowsOverEverythingForItsRealTimeThenGoes) {
  engine::World world;
  backend::null::NullRender render;
  world.SetRenderPort(&render);
  world.Screen() = {540, 960};
  world.RegisterScene("Empty", [](engine::Scene&) {});
  world.LoadScene("Empty");
  world.Step(1.0 / 60);
  world.ShowNotice("Screenshot saved", 1.0);
  world.Time().timeScale = 0;  // a paused game still shows it, and it still goes
  world.Step(1.0 / 60);
  EXPECT_TRUE(DrawsText(render.last, "Screenshot saved"));
  EXPECT_EQ(render.last.commands.back().kind, engine::DrawCommand::Kind::Text)
      << "drawn last, over the UI";
  // With the frame above this makes 71 frames, about 1.18 s of real time, which is past the
  // notice's 1.0 s.
  for (int i = 0; i < 70; ++i) world.Step(1.0 / 60);
  EXPECT_FALSE(DrawsText(render.last, "Screenshot saved"));
  EXPECT_TRUE(world.Notice().empty());
}

}  // namespace
