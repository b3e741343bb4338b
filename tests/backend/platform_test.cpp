#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "backend_fixture.h"
#include "engine/draw_list.h"

namespace backend_test {
namespace {

using engine::Color;
using engine::Vec2;

// Corners run clockwise from the top left in view pixels with y down, and the first one takes (u0,
// v0). The default range shows the picture once; a range past 1 repeats it. An empty picture name
// gives a plain quad in the given colour.
void Quad(engine::DrawList& list, const std::string& picture, engine::BlendMode blend, float x,
          float y, float w, float h, Color color, float u0 = 0, float v0 = 0, float u1 = 1,
          float v1 = 1) {
  const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  list.AddQuad(picture, blend, corners, color, u0, v0, u1, v1);
}

// Compares channel by channel and leaves alpha out. The tolerance takes up rounding in the blend:
// half of 255 is 127.5, which may come back as 127 or 128.
bool Near(Pixel p, Pixel want, int tolerance = 6) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

std::string Str(Pixel p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

TEST(PlatformDrawing, QuadsLandWhereTheListPutsThem) {
  RegisterFixtures();
  LogCapture log;
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PixelWidth(), 540);
  EXPECT_EQ(p->PixelHeight(), 960);
  EXPECT_EQ(p->RendererName(), "software");

  engine::DrawList list;
  list.clearColor = Color::Rgba255(0, 0, 60);
  const auto alpha = engine::BlendMode::Alpha, add = engine::BlendMode::Additive;
  Quad(list, "", alpha, 10, 10, 100, 100, Color(1, 0, 0));
  Quad(list, "", alpha, 120, 10, 100, 100, Color(1, 1, 1, 0.5f));
  Quad(list, "", add, 230, 10, 100, 100, Color(0.4f, 0, 0));
  Quad(list, "backend_test.halves", alpha, 10, 200, 200, 100, Color::White());
  // uv 0.5..1.5: the right half of the picture first, then its left half again.
  Quad(list, "backend_test.halves", alpha, 10, 400, 200, 100, Color::White(), 0.5f, 0, 1.5f, 1);
  Quad(list, "backend_test.halves", alpha, 300, 200, 200, 100,
       Color(1, 1, 1, 0.5f));  // tinted see-through
  // Two neighbouring quads share the missing picture but not the colour, so the fallback has to
  // use each quad's own colour.
  Quad(list, "backend_test.none", alpha, 300, 400, 100, 100, Color(1, 1, 0));
  Quad(list, "backend_test.none", alpha, 420, 400, 100, 100, Color(0, 1, 1));
  p->Render(list);
  const Frame f = Capture(*p);
  ASSERT_EQ(f.w, 540);
  ASSERT_EQ(f.h, 960);

  struct Probe {
    const char* what;
    int x, y;
    Pixel want;
  };
  // The blended values follow from the clear colour (0, 0, 60). White at half alpha gives 127.5 in
  // red and green and 127.5 + 30 = 157.5 in blue. The additive quad adds 0.4 * 255 = 102 to red
  // and leaves blue at 60. The tinted picture is probed in its green half, giving 127.5 green over
  // 30 blue.
  const Probe probes[] = {
      {"clear colour", 300, 700, {0, 0, 60}},
      {"opaque red", 60, 60, {255, 0, 0}},
      {"just outside the red quad", 60, 115, {0, 0, 60}},
      {"half white over the clear colour", 170, 60, {128, 128, 158}},
      {"additive adds", 280, 60, {102, 0, 60}},
      {"picture, left half green", 50, 250, {0, 255, 0}},
      {"picture, right half blue", 170, 250, {0, 0, 255}},
      {"wrapped, starts with blue", 50, 450, {0, 0, 255}},
      {"wrapped, then green again", 170, 450, {0, 255, 0}},
      {"tinted picture at half alpha", 340, 250, {0, 128, 30}},
      {"missing picture drawn in its vertex colour", 350, 450, {255, 255, 0}},
      {"second quad of the missing picture", 470, 450, {0, 255, 255}},
  };
  for (const auto& pr : probes)
    EXPECT_TRUE(Near(f.At(pr.x, pr.y), pr.want))
        << pr.what << ": " << Str(f.At(pr.x, pr.y)) << " want " << Str(pr.want);
  // Drawing the same list again looks up the missing name in another frame, and the log count must
  // still be one.
  p->Render(list);
  EXPECT_EQ(log.CountContaining("backend_test.none"), 1) << "a missing picture is logged once";
}

// Flat rectangles of one command over a picture: an opaque one gives its colour exactly, and one
// see-through after it in the same command still blends.
TEST(PlatformDrawing, OpaqueFlatRectanglesCoverAndSeeThroughOnesStillBlend) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::DrawList list;
  const auto alpha = engine::BlendMode::Alpha;
  Quad(list, "backend_test.halves", alpha, 0, 0, 540, 400, Color::White());  // green | blue
  Quad(list, "", alpha, 20, 20, 100, 100, Color::Rgba255(200, 30, 90));
  Quad(list, "", alpha, 140, 20, 100, 100, Color(1, 1, 1, 0.5f));
  Quad(list, "", alpha, 300, 20, 100, 100, Color::Rgba255(16, 20, 48));
  Quad(list, "", alpha, 420, 20, 100, 100, Color(0, 0, 0, 0.5f));
  ASSERT_EQ(list.commands.size(), 2u);
  p->Render(list);
  const Frame f = Capture(*p);
  ASSERT_EQ(f.w, 540);
  struct Probe {
    const char* what;
    int x, y;
    Pixel want;
    int tolerance;
  };
  for (const Probe& pr : {Probe{"opaque over green", 70, 70, {200, 30, 90}, 0},
                          Probe{"half white over green", 190, 70, {128, 255, 128}, 2},
                          Probe{"opaque over blue", 350, 70, {16, 20, 48}, 0},
                          Probe{"half black over blue", 470, 70, {0, 0, 128}, 2},
                          Probe{"the picture under none of them", 400, 300, {0, 0, 255}, 0}})
    EXPECT_TRUE(Near(f.At(pr.x, pr.y), pr.want, pr.tolerance))
        << pr.what << ": " << Str(f.At(pr.x, pr.y)) << " want " << Str(pr.want);
}

TEST(PlatformDrawing, TransparentPixelsDoNotDarkenFilteredEdges) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::DrawList list;
  // White drawn over white stays white however the picture is filtered. A channel below 245
  // therefore means that the colour stored in transparent pixels has leaked into their neighbours.
  list.clearColor = Color::White();
  Quad(list, "backend_test.edge", engine::BlendMode::Alpha, 0, 0, 400, 100, Color::White());
  p->Render(list);
  const Frame f = Capture(*p);
  ASSERT_EQ(f.w, 540);
  const Box dark =
      Find(f, 0, 0, 400, 100, [](Pixel px) { return px.r < 245 || px.g < 245 || px.b < 245; });
  EXPECT_TRUE(dark.Empty()) << dark.count << " darkened pixels from x " << dark.minX << " to "
                            << dark.maxX;
}

// The software renderer's stretched, tinted copies: the first frame stretches them itself, the
// later ones copy the stretch kept from before; both give the same pixels, and a part drawn at a
// new size is stretched anew. Untextured quads are fills of the same colour.
TEST(PlatformDrawing, KeptStretchesDrawWhatTheRendererDrewItself) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  const auto frame = [&](float width) {
    engine::DrawList list;
    list.clearColor = Color(1, 0, 0, 1);
    const Color tint(1, 1, 1, 0.5f);
    // Two parts of one picture in one command, as a panel's slices are.
    std::vector<engine::Vertex> both;
    for (int half = 0; half < 2; ++half) {
      engine::DrawList one;
      Quad(one, "backend_test.halves", engine::BlendMode::Alpha, 10 + half * width, 10, width, 80,
           tint, half * 0.5f, 0, half * 0.5f + 0.5f, 1);
      both.insert(both.end(), one.vertices.begin(), one.vertices.end());
    }
    list.AddTriangles("backend_test.halves", engine::BlendMode::Alpha, both);
    Quad(list, "", engine::BlendMode::Alpha, 10, 200, 100, 50, Color(0, 0, 1, 0.25f));
    p->Render(list);
    return Capture(*p, "frame" + std::to_string(width) + ".png");
  };
  frame(100);
  p->FinishPictures();
  const Frame first = frame(100);
  for (int i = 0; i < 6; ++i) frame(100);  // a few frames at one size, and the copies are made
  ASSERT_EQ(p->StretchCounts().held, 2);
  const Frame kept = frame(100);
  ASSERT_EQ(first.w, kept.w);
  int differ = 0;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 220; ++x)
      if (!Near(first.At(x, y), kept.At(x, y), 2)) ++differ;
  EXPECT_EQ(differ, 0) << "pixels the kept stretch drew otherwise";
  EXPECT_TRUE(Near(kept.At(60, 50), {128, 128, 0})) << Str(kept.At(60, 50));    // green over red
  EXPECT_TRUE(Near(kept.At(160, 50), {128, 0, 128})) << Str(kept.At(160, 50));  // blue
  EXPECT_TRUE(Near(kept.At(60, 225), {191, 0, 64})) << Str(kept.At(60, 225));
  EXPECT_TRUE(Near(kept.At(60, 260), {255, 0, 0})) << "the fill ends where its quad does";
  // Wider: the halves meet further right.
  frame(150);
  const Frame wider = frame(150);
  EXPECT_TRUE(Near(wider.At(150, 50), {128, 128, 0})) << Str(wider.At(150, 50));
  EXPECT_TRUE(Near(wider.At(250, 50), {128, 0, 128})) << Str(wider.At(250, 50));
}

// Untinted, a kept stretch is blended into the frame by the backend itself (its arithmetic is
// SDL's: see pixel_blend_test): in a band between bars it lands where the renderer put the
// picture it stretched itself, within the 2 levels the two stretches differ by, and past the
// band's edge it is cut off there, not squeezed into it.
TEST(PlatformDrawing, UntintedKeptStretchesGiveTheRenderersPixelsInABand) {
  RegisterFixtures();
  auto p = OpenHeadless(1200, 960);  // a band of 540 x 960 in the middle
  ASSERT_TRUE(p);
  const auto frame = [&] {
    engine::DrawList list;
    list.clearColor = Color(0.2f, 0.4f, 0.9f, 1);
    // The edge's soft middle goes over every alpha; the second one passes the band's edge.
    for (const Vec2 at : {Vec2{20, 30}, Vec2{400, 500}})
      Quad(list, "backend_test.edge", engine::BlendMode::Alpha, at.x, at.y, 301, 77,
           Color::White());
    p->Render(list);
    return Capture(*p);
  };
  frame();
  p->FinishPictures();
  const Frame byRenderer = frame();  // a size not yet steady is stretched as it comes
  for (int i = 0; i < 6; ++i) frame();
  const Frame kept = frame();
  ASSERT_EQ(byRenderer.w, 540);
  ASSERT_EQ(kept.w, 540);
  const auto same = [](Pixel a, Pixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  int differ = 0, blended = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < kept.w; ++x) {
      differ += !Near(byRenderer.At(x, y), kept.At(x, y), 2);
      blended += kept.At(x, y).r > 60 && kept.At(x, y).r < 200;  // neither clear nor white
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(blended, 100 * 77) << "the soft middle is there";
  int cut = 0;
  for (int y = 0; y < 77; ++y)
    for (int x = 0; x < 140; ++x) cut += !same(kept.At(20 + x, 30 + y), kept.At(400 + x, 500 + y));
  EXPECT_EQ(cut, 0) << "the one past the edge shows its first 140 columns";
  EXPECT_TRUE(same(kept.At(539, 499), byRenderer.At(539, 499))) << "the clear colour";
  EXPECT_TRUE(same(kept.At(539, 577), byRenderer.At(539, 577)));
}

// Stretched copies are made of parts that stay at one size, not of one that grows or pulses,
// and they stay within their budget (a view and a half of pixels): a page whose copies pass it
// keeps those it has, and the next page's take the room of the page left.
TEST(PlatformDrawing, StretchedCopiesStayWithinTheirBudget) {
  RegisterFixtures();
  auto p = OpenHeadless(90, 160);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->PixelWidth(), 90);
  const std::size_t budget = p->StretchCounts().budget;
  EXPECT_EQ(budget, std::size_t(90) * 160 * 4 * 3 / 2);
  const auto frame = [&](const std::vector<float>& sizes) {
    engine::DrawList list;
    for (float s : sizes)
      Quad(list, "backend_test.halves", engine::BlendMode::Alpha, 0, 0, s, s, Color::White());
    p->Render(list);
    EXPECT_LE(p->StretchCounts().bytes, budget);
  };
  frame({10});
  p->FinishPictures();
  for (int i = 0; i < 40; ++i) frame({float(20 + i)});
  EXPECT_EQ(p->StretchCounts().held, 0) << "a growing part";
  for (int i = 0; i < 40; ++i) frame({float(20 + std::abs(i % 8 - 4))});
  EXPECT_EQ(p->StretchCounts().held, 0) << "a part pulsing through the same sizes";

  std::vector<float> page, next;
  for (int k = 0; k < 14; ++k) {
    page.push_back(float(40 + k));  // 122 KB of copies in all, over the budget of 86 KB
    next.push_back(float(20 + k));  // 40 KB
  }
  for (int i = 0; i < 8; ++i) frame(page);
  const int kept = p->StretchCounts().held;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 14);
  for (int i = 0; i < 8; ++i) frame(page);
  EXPECT_EQ(p->StretchCounts().held, kept) << "copies of a page that stays are not traded";
  for (int i = 0; i < 8; ++i) frame(next);
  // Every copy of the new page, in the room of the least recently drawn of the page left.
  EXPECT_GE(p->StretchCounts().held, 14);
  EXPECT_LT(p->StretchCounts().held, kept + 14) << "the page left gave no room";
}

TEST(PlatformDrawing, CaptureNeedsAFrameAndAWritablePlace) {
  LogCapture log;
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  const std::string dir = TempDir();
  EXPECT_FALSE(p->CapturePng(dir + "/early.png")) << "nothing drawn yet";
  engine::DrawList list;
  p->Render(list);
  std::FILE* file = std::fopen((dir + "/plain-file").c_str(), "w");
  ASSERT_TRUE(file);
  std::fclose(file);
  // The refused capture above may have logged a line too, so the next failure is counted from
  // here.
  const std::size_t before = log.lines.size();
  // A regular file stands where a folder would be needed, so the path cannot be created, and the
  // failure must add exactly one log line.
  EXPECT_FALSE(p->CapturePng(dir + "/plain-file/under/it.png"));
  EXPECT_EQ(log.lines.size(), before + 1);
  // The failed attempt has not used up the frame: it can still be captured, and folders missing
  // from the path are made on the way.
  EXPECT_TRUE(p->CapturePng(dir + "/made/on/the/way/shot.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/made/on/the/way/shot.png"));
}

TEST(PlatformDrawing, WideWindowsGetABandOfNineBySixteen) {
  struct Case {
    int w, h, viewW, viewH;
  };
  // The view is at most 9/16 of the height: 960 * 9 / 16 = 540, and 540 * 9 / 16 = 303.75, rounded
  // to 304. A window narrower than that, such as 400x960, is used whole.
  const Case cases[] = {
      {540, 960, 540, 960}, {1200, 960, 540, 960}, {400, 960, 400, 960}, {960, 540, 304, 540}};
  for (const auto& c : cases) {
    auto p = OpenHeadless(c.w, c.h);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PixelWidth(), c.viewW) << c.w << "x" << c.h;
    EXPECT_EQ(p->PixelHeight(), c.viewH) << c.w << "x" << c.h;
    // White frame, a red square at the band's top-left corner: drawn inside the band, the capture
    // starts with red and has no black bar in it.
    engine::DrawList list;
    list.clearColor = Color(1, 1, 1);
    Quad(list, "", engine::BlendMode::Alpha, 0, 0, 10, 10, Color(1, 0, 0));
    p->Render(list);
    const Frame f = Capture(*p);
    // The size must be right before the probes below, which are placed relative to the view's far
    // corner.
    ASSERT_EQ(f.w, c.viewW) << "the capture leaves out the bars";
    EXPECT_EQ(f.h, c.viewH);
    // In the 1200 pixel window the band starts at (1200 - 540) / 2 = 330. A capture that began at
    // the window's edge would show a black bar at (2, 2) instead of red.
    const Pixel corner = f.At(2, 2), inside = f.At(c.viewW - 2, c.viewH - 2);
    EXPECT_TRUE(corner.r > 200 && corner.g < 50 && corner.b < 50)
        << c.w << "x" << c.h << ": " << corner.r << "," << corner.g << "," << corner.b;
    EXPECT_TRUE(inside.r > 200 && inside.g > 200 && inside.b > 200)
        << c.w << "x" << c.h << ": " << inside.r << "," << inside.g << "," << inside.b;
  }
}

TEST(PlatformDrawing, APresentedFrameIsNoLongerReadable) {
  LogCapture log;
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::DrawList list;
  p->Render(list);
  EXPECT_TRUE(p->CapturePng(TempDir() + "/before.png"));
  // Presenting gives the frame up, so a later capture is refused just as it is before the first
  // Render.
  p->Present();
  EXPECT_FALSE(p->CapturePng(TempDir() + "/after.png"));
  // One line in total: the capture before Present succeeded, and only the one after it was
  // refused.
  EXPECT_EQ(log.CountContaining("no frame has been drawn"), 1);
}

TEST(PlatformDrawing, PicturesAreMadeWhenFirstDrawnAndReleasedPastTheBudget) {
  RegisterFixtures();
  backend::sdl::Options o;
  o.headless = true;
  o.pictureBudgetBytes = 40;  // less than "halves" (64 bytes) and "edge" (8 bytes) together
  std::string error;
  auto p = backend::sdl::Platform::Open(o, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->PictureCounts().made, 0) << "nothing is made before it is drawn";
  // The first frame asks for the picture; the worker's pace is its own, so the test waits for
  // it there, and the frames after draw it.
  const auto frames = [&](const std::string& picture, int n) {
    engine::DrawList list;
    Quad(list, picture, engine::BlendMode::Alpha, 0, 0, 10, 10, Color::White());
    for (int i = 0; i < n; ++i) {
      p->Render(list);
      if (i == 0) p->FinishPictures();
    }
  };
  frames("backend_test.halves", 200);
  EXPECT_EQ(p->PictureCounts().released, 0) << "on screen: kept, even past the budget";
  EXPECT_EQ(p->PictureCounts().bytes, 64u);
  frames("backend_test.edge", 200);  // "halves" is no longer drawn
  art::AssetCounts n = p->PictureCounts();
  EXPECT_EQ(n.made, 2);
  EXPECT_EQ(n.released, 1);
  EXPECT_EQ(n.held, 1);
  EXPECT_EQ(n.bytes, 8u);
  EXPECT_EQ(n.peakBytes, 72u);
  // Drawn again, it is made again and looks as before.
  engine::DrawList list;
  Quad(list, "backend_test.halves", engine::BlendMode::Alpha, 0, 0, 100, 100, Color::White());
  p->Render(list);
  const Frame f = Capture(*p);
  EXPECT_EQ(p->PictureCounts().made, 3);
  const Pixel left = f.At(10, 50), right = f.At(90, 50);
  EXPECT_TRUE(left.g > 200 && left.b < 60) << left.r << "," << left.g << "," << left.b;
  EXPECT_TRUE(right.b > 200 && right.g < 60) << right.r << "," << right.g << "," << right.b;
}

// A new screen's pictures take the place of those the screen before drew: what is held stays
// within the budget as they go up, not only at the next check.
TEST(PlatformDrawing, ANewPictureTakesThePlaceOfOneNotDrawnForHalfASecond) {
  RegisterFixtures();
  backend::sdl::Options o;
  o.headless = true;
  o.pictureBudgetBytes = 70;  // "halves" (64 bytes) or "edge" (8 bytes), not both
  std::string error;
  auto p = backend::sdl::Platform::Open(o, &error);
  ASSERT_TRUE(p) << error;
  const auto frame = [&](const std::string& picture) {
    engine::DrawList list;
    if (!picture.empty())
      Quad(list, picture, engine::BlendMode::Alpha, 0, 0, 10, 10, Color::White());
    p->Render(list);
    p->FinishPictures();
  };
  frame("backend_test.halves");
  for (int i = 0; i < 40; ++i) frame("");  // a screen drawn without it
  frame("backend_test.edge");
  art::AssetCounts n = p->PictureCounts();
  EXPECT_EQ(n.released, 1);
  EXPECT_EQ(n.bytes, 8u);
  EXPECT_EQ(n.peakBytes, 64u) << "never both at once";
  // Drawn in the frames just before, a picture stays, even past the budget.
  frame("backend_test.halves");
  frame("backend_test.edge");
  n = p->PictureCounts();
  EXPECT_EQ(n.released, 1);
  EXPECT_EQ(n.bytes, 72u);
}

// What lies wholly outside the view (a shop page to the side, cards scrolled away) shows nothing:
// its picture is neither made nor held, and the frame is whole without it.
TEST(PlatformDrawing, PicturesDrawnWhollyOutsideTheViewAreNotMade) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  struct Case {
    const char* why;
    float x, y;
    bool made;
  };
  const Case cases[] = {{"a page to the right", 560, 100, false},
                        {"scrolled above", 100, -120, false},
                        {"below", 100, 970, false},
                        {"to the left, touching the edge", -100, 100, false},
                        {"a pixel inside the right edge", 539, 100, true}};
  for (const Case& c : cases) {
    const long before = p->PictureCounts().made;
    engine::DrawList list;
    list.clearColor = Color(0, 0, 1);
    Quad(list, "backend_test.halves", engine::BlendMode::Alpha, c.x, c.y, 100, 100, Color::White());
    p->Render(list);
    const Frame f = Capture(*p);  // a frame that is read waits for what it draws
    EXPECT_EQ(p->PictureCounts().made - before, c.made ? 1 : 0) << c.why;
    EXPECT_TRUE(Near(f.At(270, 480), {0, 0, 255})) << c.why;
    if (c.made) {
      EXPECT_TRUE(Near(f.At(539, 150), {0, 255, 0})) << c.why;
    }
    p.reset();  // one platform at a time; nothing held from the case before
    p = OpenHeadless();
    ASSERT_TRUE(p);
  }
}

// A screen's header and footer bars drawn last over a backdrop and what scrolls under them: what
// they cover wholly is not drawn (its picture not even made), and every pixel of the frame is
// what it is when all of it is drawn.
TEST(PlatformDrawing, WhatLaterOpaqueBarsCoverIsLeftUndrawnAndTheFrameIsTheSame) {
  RegisterFixtures();
  const auto alpha = engine::BlendMode::Alpha;
  const Color bar = Color::Rgba255(16, 20, 48);
  struct Drawn {
    Frame frame;
    long made;
  };
  const auto draw = [&](bool bars, bool covered) {
    auto p = OpenHeadless();
    EXPECT_TRUE(p);
    if (!p) return Drawn{};
    engine::DrawList list;
    list.clearColor = Color(1, 0, 0);
    Quad(list, "backend_test.halves", alpha, 0, 0, 540, 960, Color::White(), 0.3f, 0, 1.3f, 1);
    if (covered) Quad(list, "backend_test.edge", alpha, 100, 20, 50, 50, Color::White());
    Quad(list, "", alpha, 20, 800, 300, 100, Color(1, 1, 1, 0.5f));  // passes under the footer
    Quad(list, "", alpha, 20.5f, 60.25f, 200, 100, Color(1, 1, 0, 0.5f));  // and the header
    if (bars) {
      Quad(list, "", alpha, 0, 0, 540, 120, bar);
      Quad(list, "", alpha, 0, 860, 540, 100, bar);
      Quad(list, "", alpha, 200.5f, 400.5f, 100.7f, 50.3f, bar);  // not across: covers nothing
    }
    p->Render(list);
    Drawn d{Capture(*p), p->PictureCounts().made};
    return d;
  };
  const Drawn whole = draw(false, true), barred = draw(true, true), without = draw(true, false);
  ASSERT_EQ(barred.frame.w, 540);
  ASSERT_EQ(whole.frame.w, 540);
  EXPECT_EQ(whole.made, 2);
  EXPECT_EQ(barred.made, 1) << "the picture under the header is not made";
  EXPECT_EQ(barred.frame.rgb, without.frame.rgb);
  int differ = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      if (x >= 200 && x <= 301 && y >= 400 && y <= 451) continue;  // the small bar, to its edges
      const Pixel got = barred.frame.At(x, y);
      const Pixel want = y < 120 || y >= 860 ? Pixel{16, 20, 48} : whole.frame.At(x, y);
      differ += got.r != want.r || got.g != want.g || got.b != want.b;
    }
  EXPECT_EQ(differ, 0) << "pixels unlike the frame drawn whole";
}

TEST(PlatformDrawing, AFullScreenBackdropScrolledByHalfShowsItsTwoHalvesSwapped) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  struct Case {
    const char* why;
    float alpha;
    Pixel left, right;
  };
  // At half alpha the red clear colour keeps 127.5 of its 255, and the picture adds 127.5 of blue
  // on the left or green on the right.
  const Case cases[] = {{"opaque: copied", 1.f, {0, 0, 255}, {0, 255, 0}},
                        {"see-through: blended over red", 0.5f, {128, 0, 128}, {128, 128, 0}}};
  for (const Case& c : cases) {
    engine::DrawList list;
    // Red is in neither half of the picture, so any clear colour that shows through can be told
    // from it.
    list.clearColor = Color(1, 0, 0);
    // "halves" is green on the left, blue on the right; a repeat starting half-way swaps them.
    Quad(list, "backend_test.halves", engine::BlendMode::Alpha, 0, 0, 540, 960,
         Color(1, 1, 1, c.alpha), 0.5f, 0, 1.5f, 1);
    p->Render(list);
    const Frame f = Capture(*p);
    ASSERT_EQ(f.w, 540);
    // At x 100 the picture is sampled at 0.5 + 100 / 540 = 0.69, in the blue half. At x 440 it is
    // 0.5 + 440 / 540 = 1.31, which wraps to 0.31, in the green half.
    const Pixel left = f.At(100, 480), right = f.At(440, 480);
    EXPECT_TRUE(Near(left, c.left, 8)) << c.why << ": " << left.r << "," << left.g << "," << left.b;
    EXPECT_TRUE(Near(right, c.right, 8))
        << c.why << ": " << right.r << "," << right.g << "," << right.b;
  }
}

// A backdrop larger than the view by fractions of a pixel (the shop's drifts past the edges) is
// copied whole: no row or column at an edge is left unpainted.
TEST(PlatformDrawing, ABackdropPastTheEdgesByFractionsCoversTheView) {
  RegisterFixtures();
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  for (const float off : {0.f, 0.3f, 0.5f, 0.7f}) {
    engine::DrawList list;
    list.clearColor = Color(1, 0, 0);
    Quad(list, "backend_test.halves", engine::BlendMode::Alpha, -30 - off, -30 + off, 600.4f,
         1020.6f, Color::White(), 0, 0, 1, 1);
    p->Render(list);
    const Frame f = Capture(*p);
    ASSERT_EQ(f.w, 540);
    const Box red = Find(f, 0, 0, 540, 960, [](Pixel px) { return px.r > 64; });
    EXPECT_TRUE(red.Empty()) << "offset " << off << ": " << red.count << " pixels unpainted, x "
                             << red.minX << " to " << red.maxX << ", y " << red.minY << " to "
                             << red.maxY;
    // Green on the left of the picture, blue on the right (filtered between them mid-way).
    EXPECT_TRUE(Near(f.At(100, 480), {0, 255, 0}, 8)) << off;
    EXPECT_TRUE(Near(f.At(440, 480), {0, 0, 255}, 8)) << off;
  }
}

TEST(PlatformDrawing, PicturesAreMadeOffTheFrameAndAFrameThatIsReadIsWhole) {
  // The maker writes here through a reference, so this is declared before the platform and
  // outlives it.
  std::atomic<std::thread::id> madeOn{};
  art::RegisterPicture("backend_test.worker_made", [&madeOn] {
    madeOn = std::this_thread::get_id();
    art::Image img;
    img.width = img.height = 2;
    img.rgba.assign(16, 255);  // opaque white
    return img;
  });
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::DrawList list;
  list.clearColor = Color(0, 0, 1);
  Quad(list, "backend_test.worker_made", engine::BlendMode::Alpha, 0, 0, 100, 100, Color::White());
  // The held count is read between Render and Capture on purpose: Render returns without the
  // picture, and Capture then waits for it.
  p->Render(list);
  EXPECT_EQ(p->PictureCounts().held, 0) << "the frame waited for its picture";
  const Frame f = Capture(*p);
  // A default thread id differs from this thread's as well, so this check needs the made count
  // below to prove that the maker ran.
  EXPECT_NE(madeOn.load(), std::this_thread::get_id()) << "made on the frame's thread";
  EXPECT_EQ(p->PictureCounts().made, 1);
  EXPECT_TRUE(Near(f.At(50, 50), {255, 255, 255})) << "the capture is of the whole frame";
  EXPECT_TRUE(Near(f.At(300, 300), {0, 0, 255}));
}

// Four pixels of four bytes each make the 16 bytes, and 255 throughout gives white at full alpha.
art::Image OpaqueWhite2x2() {
  art::Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, 255);
  return img;
}

// A scene left before its pictures are ready: what no frame draws any more is not held, and one
// not begun is not made at all. The counts tell made pictures from held ones.
TEST(PlatformDrawing, PicturesNoFrameDrawsWhenTheyAreReadyAreDroppedNotHeld) {
  // "slow" stays on the worker until the test lets it finish; "queued" waits behind it.
  std::promise<void> release;
  // The maker takes its own copy of the shared future. Once released it stays ready, so making the
  // picture a second time does not block.
  const std::shared_future<void> go = release.get_future().share();
  // Shared ownership keeps the counter alive for as long as the registered maker exists, even
  // after this test has returned.
  const auto queuedMade = std::make_shared<std::atomic<int>>(0);
  art::RegisterPicture("backend_test.slow", [go] {
    go.wait();
    return OpaqueWhite2x2();
  });
  art::RegisterPicture("backend_test.queued", [queuedMade] {
    ++*queuedMade;
    return OpaqueWhite2x2();
  });
  auto p = OpenHeadless();
  // The gate is opened before the assertion can leave the test, so that nothing stays waiting on
  // it.
  if (!p) release.set_value();
  ASSERT_TRUE(p);
  engine::DrawList left, next;
  Quad(left, "backend_test.slow", engine::BlendMode::Alpha, 0, 0, 100, 100, Color::White());
  Quad(left, "backend_test.queued", engine::BlendMode::Alpha, 100, 0, 100, 100, Color::White());
  p->Render(left);
  // The empty list stands for the next scene. Meanwhile "slow" is held back in its maker and
  // "queued" has not been started.
  for (int i = 0; i < 200; ++i) p->Render(next);  // more than two seconds of frames without them
  // The release must come before FinishPictures, which would otherwise wait for a maker that is
  // itself waiting for this test.
  release.set_value();
  p->FinishPictures();
  art::AssetCounts n = p->PictureCounts();
  EXPECT_EQ(n.held, 0) << "no frame draws them";
  // Only "slow" was begun, so it alone counts as made, and then as dropped because nothing drew it
  // any more. "queued" is in neither count.
  EXPECT_EQ(n.made, 1);
  EXPECT_EQ(n.dropped, 1);
  EXPECT_EQ(n.waiting, 0);
  EXPECT_EQ(queuedMade->load(), 0) << "a picture nobody wants any more is not begun";
  // Drawn again, both are made and held.
  p->Render(left);
  p->FinishPictures();
  n = p->PictureCounts();
  // Both are made this time, so made goes from 1 to 3, while dropped keeps the 1 from before.
  EXPECT_EQ(n.held, 2);
  EXPECT_EQ(n.made, 3);
  EXPECT_EQ(n.dropped, 1);
}

// Pictures made together go up a few pieces at a time (a texture made, then bands of its rows):
// no frame spends long uploading, and a frame that is read still has them all.
TEST(PlatformDrawing, PicturesMadeTogetherAreUploadedOverSeveralFrames) {
  constexpr int kBig = 3;
  // The first waits on the worker until the test lets it go; the others queue behind it.
  std::promise<void> release;
  const std::shared_future<void> go = release.get_future().share();
  for (int i = 0; i < kBig; ++i)
    art::RegisterPicture("backend_test.big" + std::to_string(i), [go, i] {
      if (i == 0) go.wait();
      art::Image img;
      img.width = 1024;
      img.height = 768;  // 3 MiB each: a frame's 4 MiB makes one and fills a third of it
      img.rgba.assign(std::size_t(img.width) * img.height * 4, 255);
      return img;
    });
  auto p = OpenHeadless();
  if (!p) release.set_value();
  ASSERT_TRUE(p);
  engine::DrawList list;
  list.clearColor = Color(0, 0, 1);
  for (int i = 0; i < kBig; ++i)
    Quad(list, "backend_test.big" + std::to_string(i), engine::BlendMode::Alpha, 100.f * i, 0, 100,
         100, Color::White());
  p->Render(list);
  release.set_value();
  while (p->PictureCounts().made < kBig) std::this_thread::yield();  // all made, none taken
  // Two frames a picture: its texture and a band, then its last two bands.
  for (const int held : {0, 1, 1, 2, 2, 3}) {
    p->Render(list);
    EXPECT_EQ(p->PictureCounts().held, held);
  }

  // Made together again for a frame that is read: all three are drawn.
  auto q = OpenHeadless();
  ASSERT_TRUE(q);
  q->Render(list);
  const Frame f = Capture(*q);
  for (int i = 0; i < kBig; ++i)
    EXPECT_TRUE(Near(f.At(50 + 100 * i, 50), {255, 255, 255})) << "picture " << i;
  EXPECT_TRUE(Near(f.At(50, 300), {0, 0, 255}));
}

// A picture larger than a frame's uploads (the star field's size) is drawn by no frame before all
// of it is up, those frames draw the rest as they are, and the picture at the end is the one a
// frame that is read uploads whole, to the bit. An opaque backdrop's copy at its size on screen
// is made over two frames too.
TEST(PlatformDrawing, ALargePictureGoesUpInPiecesAndIsDrawnOnceWhole) {
  art::RegisterPicture("backend_test.sky", [] {
    art::Image img;
    img.width = 1024;
    img.height = 1536;  // 6 MiB
    img.rgba.resize(std::size_t(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        std::uint8_t* px = &img.rgba[(std::size_t(y) * img.width + x) * 4];
        px[0] = static_cast<std::uint8_t>(x);
        px[1] = static_cast<std::uint8_t>(y);
        px[2] = static_cast<std::uint8_t>(x ^ y);
        px[3] = 255;
      }
    return img;
  });
  engine::DrawList list;
  list.clearColor = Color(0, 0, 0);
  // A backdrop over the whole view, and a corner of the picture one for one beside a red square.
  Quad(list, "backend_test.sky", engine::BlendMode::Alpha, 0, 0, 540, 960, Color::White());
  Quad(list, "backend_test.sky", engine::BlendMode::Alpha, 20, 20, 64, 64, Color::White(), 0, 0,
       64.f / 1024, 64.f / 1536);
  Quad(list, "", engine::BlendMode::Alpha, 100, 20, 30, 30, Color(1, 0, 0));

  auto whole = OpenHeadless();
  ASSERT_TRUE(whole);
  whole->Render(list);
  const Frame want = Capture(*whole, "whole.png");  // waits, and uploads it whole
  ASSERT_GT(want.w, 0);
  EXPECT_FALSE(Near(want.At(300, 500), {0, 0, 0}, 10)) << "the backdrop is drawn";

  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  p->Render(list);
  while (p->PictureCounts().made < 1) std::this_thread::yield();
  int frames = 0;
  while (p->PictureCounts().held == 0 && frames < 100) {
    p->Render(list);
    ++frames;
    EXPECT_FALSE(p->FrameWhole()) << "frame " << frames;
  }
  EXPECT_GE(frames, 2) << "6 MiB goes up over more than one frame";
  EXPECT_LE(frames, 3);
  EXPECT_FALSE(p->FrameWhole()) << "the backdrop's copy at its size: its texture";
  p->Render(list);
  EXPECT_TRUE(p->FrameWhole()) << "and then the stretch into it";
  const Frame got = Capture(*p, "parts.png");
  ASSERT_EQ(got.w, want.w);
  EXPECT_TRUE(got.rgb == want.rgb) << "the same frame as with the picture made whole";

  // The backdrop at another size (a run's, after the menus'): its copy is made over two frames;
  // then the two sizes take turns with no copy made again.
  engine::DrawList zoomed;
  Quad(zoomed, "backend_test.sky", engine::BlendMode::Alpha, 0, 0, 540, 960, Color::White(), 0, 0,
       0.5f, 0.5f);
  p->Render(zoomed);
  EXPECT_FALSE(p->FrameWhole());
  p->Render(zoomed);
  EXPECT_TRUE(p->FrameWhole());
  for (const engine::DrawList* l : {&list, &zoomed, &list}) {
    p->Render(*l);
    EXPECT_TRUE(p->FrameWhole());
  }
  EXPECT_TRUE(Capture(*p, "again.png").rgb == want.rgb);
}

// ---- text ----

class PlatformText : public ::testing::Test {
 protected:
  // A failed assertion here is fatal, so GoogleTest skips the test body and Draw never meets a
  // null platform.
  void SetUp() override {
    p_ = OpenHeadless();
    ASSERT_TRUE(p_);
  }
  // Each call renders a new list holding one text over the clear colour and captures it, so the
  // result shows nothing of an earlier call. The platform itself is kept between calls within a
  // test.
  Frame Draw(const std::string& text, const engine::TextStyle& style, float x, float y, float w,
             float h, float rotation = 0, Color clear = Color::Black()) {
    engine::DrawList list;
    list.clearColor = clear;
    list.AddText(text, style, x, y, w, h, rotation);
    p_->Render(list);
    return Capture(*p_);
  }
  std::unique_ptr<backend::sdl::Platform> p_;
};

// Finds white text. The half grey used as a clear colour below comes out at 127 or 128 and so does
// not count as lit; neither do the fainter pixels at a glyph's edge on black.
bool Lit(Pixel p) { return p.r > 128 && p.g > 128 && p.b > 128; }

// A new screen's large texts are made over a few frames, each frame drawing those made so far;
// once all are made the frame is the one drawn with every text at once, to the bit.
TEST(PlatformTextFrames, ManyLargeTextsAreMadeOverFramesAndEndAsTheWholeFrame) {
  engine::DrawList list;
  list.clearColor = Color(0.1f, 0.1f, 0.2f);
  engine::TextStyle st;
  st.size = 110;
  st.outline = 4;
  st.outlineColor = Color(0.2f, 0.3f, 0.9f);
  for (int i = 0; i < 8; ++i)
    list.AddText("Label " + std::to_string(i), st, 10, 10 + 115.f * i, 520, 115, 0);
  auto whole = OpenHeadless();
  ASSERT_TRUE(whole);
  whole->Render(list);
  const Frame want = Capture(*whole, "whole.png");
  ASSERT_GT(want.w, 0);

  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  int frames = 0;
  do {
    p->Render(list);
    ++frames;
  } while (!p->FrameWhole() && frames < 50);
  EXPECT_GE(frames, 2) << "made over more than one frame";
  EXPECT_LT(frames, 50);
  const Frame got = Capture(*p, "parts.png");
  ASSERT_EQ(got.w, want.w);
  EXPECT_TRUE(got.rgb == want.rgb);
}

TEST_F(PlatformText, NineAnchorsPlaceTheBlockInTheBox) {
  const int bx = 100, by = 100, bw = 340, bh = 200;
  for (int a = 0; a < 9; ++a) {
    engine::TextStyle st;
    st.size = 48;
    // The cast relies on the alignment values running from 0 to 8 row by row, from top left to
    // bottom right.
    st.align = static_cast<engine::TextAlign>(a);
    const Frame f = Draw("Abc", st, bx, by, bw, bh);
    ASSERT_EQ(f.w, 540);
    const Box lit = Find(f, 0, 0, f.w, f.h, Lit);
    ASSERT_GT(lit.count, 100) << "anchor " << a;
    EXPECT_GE(lit.minX, bx) << "anchor " << a;
    EXPECT_LT(lit.maxX, bx + bw) << "anchor " << a;
    EXPECT_GE(lit.minY, by) << "anchor " << a;
    EXPECT_LT(lit.maxY, by + bh) << "anchor " << a;
    // Splits the number into column and row: 5 gives column 2 and row 1, which is right aligned at
    // middle height.
    const int h = a % 3, v = a / 3;
    if (h == 0) {
      EXPECT_LT(lit.minX, bx + 10) << "anchor " << a;
    }
    if (h == 1) {
      // The middle of the box is 100 + 340 / 2 = 270. The slack allows for the first and last
      // glyph having different space beside them.
      EXPECT_NEAR(lit.CentreX(), bx + bw / 2, 8) << "anchor " << a;
    }
    if (h == 2) {
      EXPECT_GT(lit.maxX, bx + bw - 10) << "anchor " << a;
    }
    // The line box has room above and below the glyphs (ascent, descent).
    if (v == 0) {
      EXPECT_LT(lit.minY, by + 20) << "anchor " << a;
    }
    if (v == 1) {
      EXPECT_NEAR(lit.CentreY(), by + bh / 2, 12) << "anchor " << a;
    }
    if (v == 2) {
      // "Abc" has nothing below the baseline, so the room for descenders stays unlit and the
      // lowest lit pixel ends some way above the box's edge.
      EXPECT_GT(lit.maxY, by + bh - 25) << "anchor " << a;
    }
  }
}

TEST_F(PlatformText, OutlineShadowAndAlpha) {
  // On the half grey background neither this test nor the dark one matches a pixel by itself: red
  // needs more than 150, dark needs less than 90. What they count comes from the outline or the
  // shadow.
  const auto red = [](Pixel p) { return p.r > 150 && p.g < 80 && p.b < 80; };
  const auto dark = [](Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; };
  struct Case {
    const char* what;
    float outline;
    bool shadow;
    bool wantRed, wantDark;
  };
  const Case cases[] = {
      {"plain", 0, false, false, false},
      {"outline", 3, false, true, false},
      {"shadow", 0, true, false, true},
      {"both", 3, true, true, true},
  };
  for (const auto& c : cases) {
    engine::TextStyle st;
    st.size = 60;
    st.bold = true;
    st.outline = c.outline;
    st.outlineColor = Color(1, 0, 0);
    st.shadow = c.shadow;
    const Frame f = Draw("OUT", st, 50, 300, 440, 200, 0, Color(0.5f, 0.5f, 0.5f));
    EXPECT_GT(Find(f, 0, 0, f.w, f.h, Lit).count, 100) << c.what;
    // Comparing the outcome with a flag checks both directions: the colour must show when asked
    // for and must stay away otherwise.
    EXPECT_EQ(Find(f, 0, 0, f.w, f.h, red).count > 50, c.wantRed) << c.what;
    EXPECT_EQ(Find(f, 0, 0, f.w, f.h, dark).count > 20, c.wantDark) << c.what;
  }

  engine::TextStyle half;
  half.size = 80;
  half.bold = true;
  half.color = Color(0, 1, 0, 0.5f);
  // Full green at alpha 0.5 over black is 127.5. Pixels between 110 and 140 are the solid inside
  // of the letter, and one above 140 would mean that glyph parts were blended twice.
  const Frame f = Draw("H", half, 50, 300, 440, 200);
  const Box green = Find(f, 0, 0, f.w, f.h, [](Pixel p) { return p.g > 20; });
  ASSERT_GT(green.count, 100);
  const Box full = Find(f, 0, 0, f.w, f.h, [](Pixel p) { return p.g > 140; });
  EXPECT_TRUE(full.Empty()) << "alpha 0.5 green reaches at most half brightness";
  EXPECT_GT(Find(f, 0, 0, f.w, f.h, [](Pixel p) { return p.g > 110 && p.g < 140; }).count, 50);
}

TEST_F(PlatformText, WrapAndRotation) {
  engine::TextStyle st;
  st.size = 32;
  st.align = engine::TextAlign::TopLeft;
  const std::string text = "a line that is far too long for the box";
  const Frame wrapped = Draw(text, st, 100, 100, 200, 400);
  const Box w = Find(wrapped, 0, 0, wrapped.w, wrapped.h, Lit);
  // The box starts at 100 and is 200 wide, so 300 is the first column outside it.
  EXPECT_LT(w.maxX, 300) << "wrapped lines keep to the box width";
  EXPECT_GT(w.Height(), 3 * 32) << "on several lines";

  st.wrap = false;
  const Frame single = Draw(text, st, 100, 100, 200, 400);
  const Box s = Find(single, 0, 0, single.w, single.h, Lit);
  EXPECT_GT(s.maxX, 300) << "unwrapped it runs out of the box";
  EXPECT_LT(s.Height(), 45);

  st.wrap = true;
  // Both words would fit on one line of this 400 pixel box. Only the newline can account for a
  // height above 60 at size 32.
  const Frame forced = Draw("top\nbottom", st, 100, 100, 400, 400);
  EXPECT_GT(Find(forced, 0, 0, forced.w, forced.h, Lit).Height(), 60)
      << "a newline breaks even when it fits";

  engine::TextStyle r;
  r.size = 40;
  const Frame flat = Draw("ROTATE", r, 70, 400, 400, 60);
  // The same box is used for both, with its centre at (270, 430). The text keeps its centre only
  // because it sits in the middle of the box and turns about that point. The checks do not tell a
  // turn one way from a turn the other.
  const Frame turned = Draw("ROTATE", r, 70, 400, 400, 60, 90);
  const Box a = Find(flat, 0, 0, flat.w, flat.h, Lit),
            b = Find(turned, 0, 0, turned.w, turned.h, Lit);
  ASSERT_GT(a.Width(), a.Height());
  EXPECT_GT(b.Height(), b.Width()) << "turned a quarter, the line stands upright";
  EXPECT_NEAR(b.CentreX(), a.CentreX(), 6) << "about the box centre";
  EXPECT_NEAR(b.CentreY(), a.CentreY(), 6);
}

// ---- input ----

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Positions are in window pixels with y down, as SDL reports them. A device number of 0 stands for
// a real mouse, since SDL marks mouse events made from touches with SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the scancode is filled in and the key symbol stays zero, so the platform has to recognise
// keys by scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

TEST(PlatformInput, MouseIsThePointerInViewPixelsWithYUp) {
  struct Case {
    int winW, winH, x, y;
    float wantX, wantY;
  };
  // Height is counted from the bottom: 960 - 900 = 60. In the wide window the band begins at 330,
  // so 430 in the window is 100 in the view.
  const Case cases[] = {{540, 960, 100, 900, 100, 60}, {1200, 960, 430, 900, 100, 60}};
  for (const auto& c : cases) {
    auto p = OpenHeadless(c.winW, c.winH);
    ASSERT_TRUE(p);
    engine::InputState in;
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    ASSERT_TRUE(p->PollEvents(in));
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_FLOAT_EQ(in.mousePosition().x, c.wantX);
    EXPECT_FLOAT_EQ(in.mousePosition().y, c.wantY);
    Push(MouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
    // A second poll is a second frame of input, in which the button is reported as let go and no
    // longer as held.
    ASSERT_TRUE(p->PollEvents(in));
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());
  }
}

TEST(PlatformInput, TouchesKeysAndQuit) {
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::InputState in;

  // The mouse events SDL makes from a touch, and other buttons, are not the pointer.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window with y down: 0.5 * 540 = 270 across, and
  // (1 - 0.25) * 960 = 720 from the bottom.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_FALSE(in.GetMouseButtonDown());
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].id, 7);
  EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Began);
  EXPECT_FLOAT_EQ(in.touches()[0].position.x, 270);
  EXPECT_FLOAT_EQ(in.touches()[0].position.y, 720);

  finger.type = SDL_FINGERMOTION;
  finger.tfinger.y = 0.5f;
  Push(finger);
  ASSERT_TRUE(p->PollEvents(in));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.touches()[0].position.y, 480);
  finger.type = SDL_FINGERUP;
  Push(finger);
  ASSERT_TRUE(p->PollEvents(in));
  // A lifted finger is still listed in the frame that ends it, so the game can see the phase.
  EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Ended);

  struct KeyCase {
    SDL_Scancode code;
    engine::Key key;
  };
  const KeyCase keys[] = {
      {SDL_SCANCODE_ESCAPE, engine::Key::Escape}, {SDL_SCANCODE_AC_BACK, engine::Key::Escape},
      {SDL_SCANCODE_LEFT, engine::Key::Left},     {SDL_SCANCODE_RIGHT, engine::Key::Right},
      {SDL_SCANCODE_A, engine::Key::A},           {SDL_SCANCODE_D, engine::Key::D},
      {SDL_SCANCODE_F11, engine::Key::F11},       {SDL_SCANCODE_F12, engine::Key::F12}};
  // Each key is let go before the next one is pressed. Two scancodes stand for Key::Escape, and
  // the second has to start from a key that is up.
  for (const auto& k : keys) {
    Push(KeyEvent(SDL_KEYDOWN, k.code));
    ASSERT_TRUE(p->PollEvents(in));
    EXPECT_TRUE(in.GetKeyDown(k.key)) << SDL_GetScancodeName(k.code);
    Push(KeyEvent(SDL_KEYDOWN, k.code, 1));  // auto-repeat is no new press
    ASSERT_TRUE(p->PollEvents(in));
    EXPECT_FALSE(in.GetKeyDown(k.key)) << SDL_GetScancodeName(k.code);
    EXPECT_TRUE(in.GetKey(k.key)) << SDL_GetScancodeName(k.code);
    Push(KeyEvent(SDL_KEYUP, k.code));
    ASSERT_TRUE(p->PollEvents(in));
    EXPECT_TRUE(in.GetKeyUp(k.key)) << SDL_GetScancodeName(k.code);
  }

  // Headless never suspends, whatever the window says.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_FALSE(p->Suspended());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(p->PollEvents(in));
  // No new quit event is waiting here, so the false has to come from what the platform remembers.
  EXPECT_FALSE(p->PollEvents(in)) << "stays closed";
}

TEST(PlatformInput, TheWheelTurnsInNotchesAndAnExposedWindowAsksOnceForItsFrame) {
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::InputState in;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1.5f;  // towards the player
  Push(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // a "natural" wheel reports the other sign
  wheel.wheel.preciseY = 0.5f;
  Push(wheel);
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_FLOAT_EQ(in.mouseWheel(), -2.f);
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_FLOAT_EQ(in.mouseWheel(), 0.f) << "a frame's own turns only";

  p->TakeExposed();  // the window's own first showing
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_FALSE(p->TakeExposed());
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  Push(exposed);
  ASSERT_TRUE(p->PollEvents(in));
  EXPECT_TRUE(p->TakeExposed());
  EXPECT_FALSE(p->TakeExposed()) << "once";
}

// ---- opening ----

class EnvGuard {
 public:
  // The value is copied because the pointer from getenv may stop being valid once the variable is
  // changed.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  // A variable that was not set is removed again rather than left as an empty text, which programs
  // may treat differently.
  ~EnvGuard() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the guard, as the string literals used here do.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(PlatformOpen, WithoutADisplayTheReasonNamesHeadless) {
  EnvGuard video("SDL_VIDEODRIVER");
  // A driver name that SDL does not know makes opening a window fail even on a machine that has a
  // display.
  setenv("SDL_VIDEODRIVER", "orbelia-no-such-driver", 1);
  backend::sdl::Options o;
  std::string error;
  EXPECT_FALSE(backend::sdl::Platform::Open(o, &error));
  EXPECT_EQ(error, "no display available (run with --headless)");
  // Headless ignores the variable.
  o.headless = true;
  EXPECT_TRUE(backend::sdl::Platform::Open(o, &error)) << error;
}

TEST(PlatformOpen, ShaderCacheFolderReachesTheEnvironment) {
  // Open changes the variable for the whole process. Declared before the platform, the guard
  // restores it only after the platform is gone.
  EnvGuard cache("MESA_SHADER_CACHE_DIR");
  backend::sdl::Options o;
  o.headless = true;
  o.shaderCacheDir = TempDir() + "/mesa";
  std::string error;
  auto p = backend::sdl::Platform::Open(o, &error);
  ASSERT_TRUE(p) << error;
  // Making a string from a null pointer is undefined, so a missing variable has to end the test
  // here.
  ASSERT_TRUE(std::getenv("MESA_SHADER_CACHE_DIR"));
  EXPECT_EQ(std::string(std::getenv("MESA_SHADER_CACHE_DIR")), o.shaderCacheDir);
}

}  // namespace
}  // namespace backend_test
