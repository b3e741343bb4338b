#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdl/text_renderer.h"

namespace backend::sdl {
namespace {

TEST(BreakLines, WrapsAtSpacesAndBreaksAtNewlines) {
  // The width is ten per byte, not per character: an accented letter of two bytes counts 20, so
  // two of them fill a width of 40.
  const auto tenPerChar = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> want;
  };
  // A line may fill the width exactly: "one two" is 70 wide and fits 70. A width of 0 means no
  // limit. In the balanced cases 190 would hold "aaaa bbbb cccc dddd" and leave "e" alone, so the
  // lines are evened out to 9 and 11 characters.
  const Case cases[] = {
      {"fits", "one two", 100, {"one two"}},
      {"no wrap width", "one two three four", 0, {"one two three four"}},
      {"wraps at the last fitting space", "one two three", 70, {"one two", "three"}},
      {"newline always breaks", "a\nb", 0, {"a", "b"}},
      {"empty line kept", "a\n\nb", 100, {"a", "", "b"}},
      {"carriage return dropped", "a\r\nb", 100, {"a", "b"}},
      {"long word cut between characters", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"spaces at a break dropped", "ab    cd", 30, {"ab", "cd"}},
      {"a wrapped paragraph is balanced, no word left alone",
       "aaaa bbbb cccc dddd e",
       190,
       {"aaaa bbbb", "cccc dddd e"}},
      {"balanced within each paragraph",
       "aaaa bbbb cccc dddd e\nf",
       190,
       {"aaaa bbbb", "cccc dddd e", "f"}},
      {"utf-8 not split inside a character",
       "\xc3\xa9\xc3\xa9\xc3\xa9",
       40,
       {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, tenPerChar), c.want) << c.what;
}

// GoogleTest calls TearDown even after a failed assertion in the test, so the variable is restored
// for the tests that follow.
class FontDirEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("ORBELIA_FONT_DIR")) saved_ = v;
  }
  void TearDown() override {
    if (saved_)
      setenv("ORBELIA_FONT_DIR", saved_->c_str(), 1);
    else
      unsetenv("ORBELIA_FONT_DIR");
  }
  std::optional<std::string> saved_;
};

TEST_F(FontDirEnv, EnvironmentFolderComesFirstAndABogusOneFallsBackToTheSystem) {
  setenv("ORBELIA_FONT_DIR", "/nonexistent/orbelia-fonts", 1);
  const auto dirs = FontSearchDirs();
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs.front(), "/nonexistent/orbelia-fonts");
  std::vector<std::uint8_t> regular, bold;
  std::string error;
  EXPECT_TRUE(LoadFontFiles(dirs, regular, bold, &error)) << error;
  EXPECT_FALSE(regular.empty());
  EXPECT_FALSE(bold.empty());
  // Equal contents would mean that one file had been loaded for both faces.
  EXPECT_NE(regular, bold);
}

TEST_F(FontDirEnv, EnvironmentFolderWins) {
  // A folder with copies of the fonts under the expected names is read before the system's.
  const auto dir = std::filesystem::temp_directory_path() / "orbelia_backend_tests" / "fonts";
  std::filesystem::create_directories(dir);
  std::vector<std::uint8_t> sysRegular, sysBold;
  // The variable is cleared first, so that these bytes come from the system's folders.
  unsetenv("ORBELIA_FONT_DIR");
  ASSERT_TRUE(LoadFontFiles(FontSearchDirs(), sysRegular, sysBold, nullptr));
  // The bold face under the regular name: the loader cannot tell, so it proves where it read.
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::FILE* f = std::fopen((dir / name).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(sysBold.data(), 1, sysBold.size(), f);
    std::fclose(f);
  }
  setenv("ORBELIA_FONT_DIR", dir.c_str(), 1);
  std::vector<std::uint8_t> regular, bold;
  ASSERT_TRUE(LoadFontFiles(FontSearchDirs(), regular, bold, nullptr));
  EXPECT_EQ(regular, sysBold);
  std::filesystem::remove_all(dir);
}

TEST(LoadFontFiles, NoFontGivesOneClearLine) {
  std::vector<std::uint8_t> regular, bold;
  std::string error;
  EXPECT_FALSE(LoadFontFiles({"/nonexistent/a", "/nonexistent/b"}, regular, bold, &error));
  EXPECT_NE(error.find("DejaVu Sans"), std::string::npos) << error;
  EXPECT_NE(error.find("ORBELIA_FONT_DIR"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_FALSE(LoadFontFiles({}, regular, bold, nullptr));  // no error out-parameter is fine
}

TEST(TextRenderer, CacheKeepsRecentLabelsAndStaysBounded) {
  // As a headless Platform sets them: without the last one the offscreen window loads GL.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    std::string error;
    auto text = TextRenderer::Create(renderer, &error);
    ASSERT_TRUE(text) << error;
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.style.size = 12;
    c.boxW = c.boxH = 64;
    const auto draw = [&](const std::string& s) {
      c.text = s;
      text->BeginFrame();
      text->Draw(c);
    };
    draw("same");
    c.style.color = engine::Color(1, 0, 0, 0.5f);
    draw("same");
    EXPECT_EQ(text->CachedTexts(), 1u) << "colour is applied when drawn, not baked in";
    c.style.bold = true;
    draw("same");
    EXPECT_EQ(text->CachedTexts(), 2u) << "bold is another texture";
    for (int i = 0; i < 600; ++i) {
      draw("label " + std::to_string(i));
      ASSERT_LE(text->CachedTexts(), 256u);
    }
    const std::size_t before = text->CachedTexts();
    EXPECT_GT(before, 100u) << "eviction keeps most of the cache";
    draw("label 599");
    EXPECT_EQ(text->CachedTexts(), before) << "the newest label is still cached";

    // A label that changes every frame (a score) keeps only its recent looks, so memory stays
    // flat over a long run; a label drawn every frame is never dropped.
    for (int i = 0; i < 1000; ++i) {
      text->BeginFrame();
      c.text = "kept";
      text->Draw(c);
      c.text = "score " + std::to_string(i);
      text->Draw(c);
    }
    EXPECT_LE(text->CachedTexts(), TextRenderer::kStaleFrames + 32);
    const std::size_t settled = text->CachedTexts();
    c.text = "kept";
    text->Draw(c);
    EXPECT_EQ(text->CachedTexts(), settled) << "the label drawn every frame was still cached";

    // The fonts of labels no longer drawn are closed with them; the one still making labels stays.
    c.style.size = 30;
    for (std::uint64_t i = 0; i <= TextRenderer::kStaleFrames + 30; ++i) {
      text->BeginFrame();
      c.text = "size 30: " + std::to_string(i);
      text->Draw(c);
    }
    EXPECT_EQ(text->OpenFonts(), 1u);
    EXPECT_LE(text->CachedTexts(), TextRenderer::kStaleFrames + 32);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// SDL's software renderer on an offscreen window, as a headless Platform has it.
class SoftwareText : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 64, 64, 0);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_TRUE(renderer_) << SDL_GetError();
    std::string error;
    text = TextRenderer::Create(renderer_, &error);
    ASSERT_TRUE(text) << error;
  }
  void TearDown() override {
    text.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  static engine::DrawCommand Label(const std::string& s, float size) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.text = s;
    c.style.size = size;
    c.style.outline = 2;
    c.boxW = 300;
    c.boxH = 60;
    return c;
  }
  std::unique_ptr<TextRenderer> text;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A label that grows a pixel a frame (a pulsing button's) is a new texture and a new font at
// every size: what is held stays within the budget and the fonts within their count.
TEST_F(SoftwareText, AGrowingLabelStaysWithinTheBudgets) {
  // Room for several sizes, and more than the two last frames' labels, which always stay.
  const std::size_t budget = 256 << 10;
  text->SetBudget(budget);
  for (int i = 0; i < 90; ++i) {
    text->BeginFrame();
    text->Draw(Label("Ranked", 12.f + float(i % 30)));
    ASSERT_LE(text->HeldBytes(), budget) << "frame " << i;
    ASSERT_LE(text->OpenFonts(), TextRenderer::kMostFonts) << "frame " << i;
  }
  EXPECT_GE(text->MadeTexts(), 30u) << "every size is a texture of its own";
  EXPECT_GT(text->CachedTexts(), 2u) << "the budget holds more than the last two";
}

// Labels that together pass the budget, drawn frame after frame (a shop page), are all kept:
// none is made again while the page stays, and the next screen's labels take their room.
TEST_F(SoftwareText, AFrameOverTheBudgetKeepsItsLabels) {
  const std::size_t budget = 64 << 10;
  text->SetBudget(budget);
  const auto page = [&](const std::string& name) {
    text->BeginFrame();
    for (int i = 0; i < 12; ++i) text->Draw(Label(name + " " + std::to_string(i), 30));
  };
  page("card");
  const std::size_t made = text->MadeTexts(), held = text->HeldBytes();
  ASSERT_GT(held, budget) << "the page alone passes the budget";
  for (int i = 0; i < 30; ++i) page("card");
  EXPECT_EQ(text->MadeTexts(), made) << "the page's labels were made again";
  EXPECT_EQ(text->HeldBytes(), held);
  page("other");
  page("other");
  page("other");
  EXPECT_LE(text->HeldBytes(), held + budget) << "the page left gave its room";
  EXPECT_EQ(text->MadeTexts(), made + 12);
}

// A label wholly outside the view (a page beside the one shown) makes no texture, and one that
// reaches into it however little (a long line, a right-aligned one, a turned one) does.
TEST(TextRenderer, LabelsWhollyOutsideTheViewMakeNoTexture) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 64, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    std::string error;
    auto text = TextRenderer::Create(renderer, &error);
    ASSERT_TRUE(text) << error;
    using A = engine::TextAlign;
    struct Case {
      const char* why;
      std::string text;
      float x, y, w, h, rotation;
      A align;
      bool drawn;
    };
    const Case cases[] = {
        {"inside", "in", 10, 10, 40, 20, 0, A::Center, true},
        {"a page to the right", "beside", 70, 10, 40, 20, 0, A::Center, false},
        {"scrolled above", "above", 10, -40, 40, 20, 0, A::Center, false},
        {"below", "below", 10, 70, 40, 20, 0, A::Center, false},
        {"a long line spilling out of a box to the right", "a line much wider than its box", 70, 10,
         20, 20, 0, A::Center, true},
        {"right-aligned in a box to the right", "reaching back", 70, 10, 10, 20, 0, A::Right, true},
        {"a box reaching into the view, turned out of it", "turned upright out of view", -100, 20,
         160, 20, 90, A::Center, false},
        {"a box left of the view, turned into it", "a long label turned", -60, 20, 140, 20, 90,
         A::Center, true},
    };
    for (const Case& k : cases) {
      text->DropTextures();
      engine::DrawCommand c;
      c.kind = engine::DrawCommand::Kind::Text;
      c.text = k.text;
      c.style.size = 12;
      c.style.align = k.align;
      c.style.wrap = false;  // a line as long as it is, past its box
      c.boxX = k.x;
      c.boxY = k.y;
      c.boxW = k.w;
      c.boxH = k.h;
      c.rotation = k.rotation;
      text->BeginFrame(64, 64);
      text->Draw(c);
      EXPECT_EQ(text->CachedTexts(), k.drawn ? 1u : 0u) << k.why;
    }

    // Out of view frame after frame, a label's size is kept, not its texture; in view it is
    // made; not drawn for a while, its size goes too.
    text->DropTextures();
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.text = "another page";
    c.style.size = 12;
    c.boxW = 40;
    c.boxH = 20;
    c.boxX = 100;
    const std::size_t before = text->LaidOutTexts();
    for (int i = 0; i < 10; ++i) {
      text->BeginFrame(64, 64);
      text->Draw(c);
    }
    EXPECT_EQ(text->LaidOutTexts(), before + 1);
    EXPECT_EQ(text->CachedTexts(), 0u);
    c.boxX = 10;
    text->BeginFrame(64, 64);
    text->Draw(c);
    EXPECT_EQ(text->CachedTexts(), 1u) << "in view, it is made";
    for (std::uint64_t i = 0; i <= TextRenderer::kStaleFrames + 30; ++i) text->BeginFrame(64, 64);
    EXPECT_EQ(text->LaidOutTexts(), 0u);
    EXPECT_EQ(text->CachedTexts(), 0u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
}  // namespace backend::sdl
