// The UI canvas: fitting and anchors, fill amounts, clicks on the topmost button, what lies off
// the canvas; the back key.
#include <cmath>
#include <limits>
#include <memory>

#include "engine/ui.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::Anchor;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class UiTest : public WorldTest {
 protected:
  GameObject& MakeCanvas(int sortingOrder = 0, std::string name = "canvas") {
    GameObject& c = Make(std::move(name));
    c.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return c;
  }
  // A centred element of `size` UI units, offset by `at`.
  GameObject& Element(GameObject& parent, std::string name, Vec2 at, Vec2 size = {200, 200}) {
    GameObject& o = Make(std::move(name), &parent);
    o.AddComponent<engine::RectTransform>().sizeDelta = size;
    o.transform.localPosition = Vec3(at);
    return o;
  }
  // The listener keeps a reference to clicks, so the caller's counter must live for as long as the
  // button can be clicked.
  engine::Button& ButtonOn(GameObject& o, int& clicks) {
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<engine::Button>();
    b.AddListener([&clicks] { ++clicks; });
    return b;
  }
  // Pointer down in one frame and up in the next, in pixels with y up.
  void Click(Vec2 down, Vec2 up) {
    // A frame runs after each half, so the canvas sees the press and the release in separate
    // frames and has a held button in between.
    world.Input().PointerPressed(down);
    StepFrames(1);
    world.Input().PointerReleased(up);
    StepFrames(1);
  }
  void Click(Vec2 px) { Click(px, px); }
  // Centre of a 1080 x 1920 screen, where one UI unit is one pixel; offsets given to Element can
  // then be added to it directly.
  static constexpr Vec2 kCentre{540, 960};
};

// ---- fill amount ----

struct FillCase {
  float written;
  float stored;
};

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FillAmountIsKeptWithinZeroAndOne) {
  engine::Image image;
  // No frame runs in this test: the limit is applied by the assignment itself, so reading back at
  // once must give the stored value.
  image.fillAmount = GetParam().written;
  EXPECT_FLOAT_EQ(image.fillAmount, GetParam().stored);
}

// NaN needs its own case, since comparisons with it are false and a plain min and max can let it
// through; it must read back as 0.
INSTANTIATE_TEST_SUITE_P(Engine, FillTest,
                         ::testing::Values(FillCase{1.3f, 1}, FillCase{-0.2f, 0},
                                           FillCase{0.4f, 0.4f}, FillCase{0, 0}, FillCase{1, 1},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           FillCase{std::numeric_limits<float>::infinity(), 1}));

TEST_F(UiTest, HorizontalFillDrawsThatShareOfTheImage) {
  GameObject& bar = Element(MakeCanvas(), "bar", {0, 0}, {400, 50});
  auto& image = bar.AddComponent<engine::Image>();
  image.fillMethod = engine::FillMethod::Horizontal;
  // Runs a frame so that render.last reflects the new fill amount, then takes the horizontal
  // extent of its vertices. With no vertices lo and hi would keep their start values and give a
  // large negative width, hence the 0.
  auto drawnWidth = [&] {
    StepFrames(1);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : render.last.vertices) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    return render.last.vertices.empty() ? 0.f : hi - lo;
  };
  image.fillAmount = 0.25f;
  EXPECT_NEAR(drawnWidth(), 100, 1e-3);
  image.fillAmount = 1.7f;
  EXPECT_NEAR(drawnWidth(), 400, 1e-3);
  image.fillAmount = -1.f;
  EXPECT_EQ(drawnWidth(), 0);
}

// ---- clicks ----

enum class Top { Button, DisabledButton, HiddenButton, PlainImage, Text };

struct ClickCase {
  const char* name;
  Top top;
  int topClicks;
  int bottomClicks;
};

class ClickTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClickGoesToTheTopmostShownTargetAndNeverThroughIt) {
  const ClickCase& c = GetParam();
  GameObject& canvas = MakeCanvas();
  int bottomClicks = 0, topClicks = 0;
  ButtonOn(Element(canvas, "bottom", {0, 0}, {300, 300}), bottomClicks);
  // It covers x from 490 to 690 and the bottom one from 390 to 690, so the centre at 540 lies in
  // both.
  GameObject& top = Element(canvas, "top", {50, 0});  // drawn later: on top, over the centre
  switch (c.top) {
    case Top::Button:
      ButtonOn(top, topClicks);
      break;
    case Top::DisabledButton:
      ButtonOn(top, topClicks).interactable = false;
      break;
    case Top::HiddenButton:
      ButtonOn(top, topClicks);
      top.SetActive(false);
      break;
    case Top::PlainImage:
      top.AddComponent<engine::Image>();
      break;
    case Top::Text:
      top.AddComponent<engine::Text>().text = "label";
      break;
  }
  StepFrames(1);
  Click(kCentre);
  EXPECT_EQ(topClicks, c.topClicks);
  EXPECT_EQ(bottomClicks, c.bottomClicks);
  // x is 420 here, left of the top element's edge at 490 but inside the bottom one. The extra
  // click proves the bottom button works in every case, so a 0 above means the click was stopped.
  Click(kCentre + Vec2{-120, 0});  // only the bottom one is there
  EXPECT_EQ(bottomClicks, c.bottomClicks + 1);
}

// A disabled button and a plain image stop the click without passing it on, while a hidden button
// and text let it through to the bottom button.
INSTANTIATE_TEST_SUITE_P(Engine, ClickTest,
                         ::testing::Values(ClickCase{"Button", Top::Button, 1, 0},
                                           ClickCase{"DisabledButton", Top::DisabledButton, 0, 0},
                                           ClickCase{"HiddenButton", Top::HiddenButton, 0, 1},
                                           ClickCase{"PlainImage", Top::PlainImage, 0, 0},
                                           ClickCase{"Text", Top::Text, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
  int front = 0, back = 0;
  // The front canvas is made first, so if creation order decided, the back one would be drawn over
  // it and take the click.
  GameObject& frontCanvas = MakeCanvas(5, "front");
  GameObject& backCanvas = MakeCanvas(1, "back");
  ButtonOn(Element(frontCanvas, "f", {0, 0}), front);
  ButtonOn(Element(backCanvas, "b", {0, 0}), back);
  Click(kCentre);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  frontCanvas.SetActive(false);
  Click(kCentre);
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameButton) {
  GameObject& canvas = MakeCanvas();
  int left = 0, right = 0;
  ButtonOn(Element(canvas, "left", {-300, 0}), left);
  ButtonOn(Element(canvas, "right", {300, 0}), right);
  // The buttons are 200 wide and centred at x 240 and 840. The first gesture goes down on the left
  // and up on the right; the second leaves the right one for an empty spot.
  Click({240, 960}, {840, 960});
  Click({840, 960}, {20, 20});
  EXPECT_EQ(left + right, 0);
  Click({840, 960});
  EXPECT_EQ(right, 1);
}

TEST_F(UiTest, ButtonDisabledWhileHeldDoesNotClick) {
  int clicks = 0;
  engine::Button& b = ButtonOn(Element(MakeCanvas(), "b", {0, 0}), clicks);
  world.Input().PointerPressed(kCentre);
  StepFrames(1);
  EXPECT_TRUE(b.isPressed());
  // The press has already been accepted, so interactable has to be looked at again before a click
  // is raised, and the pressed state has to be dropped too.
  b.interactable = false;
  world.Input().PointerReleased(kCentre);
  StepFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b.isPressed());
}

TEST_F(UiTest, BoundButtonOfACopyCallsTheCopysComponent) {
  GameObject& tpl = world.ActiveScene()->CreateTemplate("panel");
  tpl.AddComponent<engine::Canvas>();
  tpl.AddComponent<Recorder>(log);
  GameObject& button = world.ActiveScene()->Create("button", &tpl);
  button.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
  button.AddComponent<engine::Image>();
  // The binding names the template's own object. Instantiate has to point it at the matching
  // object of the copy, otherwise the click on the copy would call the template's recorder.
  button.AddComponent<engine::Button>().Bind(tpl, &Recorder::Ping);
  GameObject& copy = world.Instantiate(tpl, {});
  copy.name = "copy";
  Click(kCentre);
  EXPECT_EQ(Only(log, {"Invoke"}), Log({"copy.Invoke"}));
}

// ---- fitting and anchors ----

struct FitCase {
  const char* name;
  int width, height;
  Anchor anchor;
  Vec2 topLeft;  // pixels, top-left origin, of a 100 x 100 element at its anchor
  float side;    // its side in pixels
};

class FitTest : public UiTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, AnchoredElementSitsAtItsEdgeAtEveryAspectRatio) {
  const FitCase& c = GetParam();
  world.Screen() = {c.width, c.height};
  GameObject& canvas = MakeCanvas();
  GameObject& e = Element(canvas, "e", {0, 0}, {100, 100});
  // The offset is zero, so the anchor alone places the element: at an edge it lies wholly inside
  // the screen, for example from 980 to 1080 across for RefBottomRight.
  e.GetComponent<engine::RectTransform>()->SetAnchor(c.anchor);
  Vec2 corners[4];
  ASSERT_TRUE(world.Ui().ScreenCorners(e, corners));
  EXPECT_NEAR(corners[0].x, c.topLeft.x, 0.01);
  EXPECT_NEAR(corners[0].y, c.topLeft.y, 0.01);
  EXPECT_NEAR(corners[2].x - corners[0].x, c.side, 0.01);
  EXPECT_NEAR(corners[2].y - corners[0].y, c.side, 0.01);

  // And the pointer finds it there (input is y up).
  int clicks = 0;
  ButtonOn(e, clicks);
  // The mean of two opposite corners is the centre. Its y is then taken from the screen height
  // because input counts upwards: for TallBottomRight 1600 - 1566.67 gives 33.33.
  const Vec2 centreTopDown = (corners[0] + corners[2]) * 0.5f;
  Click({centreTopDown.x, c.height - centreTopDown.y});
  EXPECT_EQ(clicks, 1);
}

// The scale is the smaller of width / 1080 and height / 1920. For 720 x 1600 those are 0.667 and
// 0.833, so a 100 unit side is 66.67 pixels; for 1440 x 1920 the height limits it and the scale
// stays 1.
constexpr float kTall = 720.f / 1080.f;  // 720 x 1600: the width limits the scale
INSTANTIATE_TEST_SUITE_P(
    Engine, FitTest,
    ::testing::Values(FitCase{"RefTopLeft", 1080, 1920, Anchor::TopLeft, {0, 0}, 100},
                      FitCase{"RefBottomRight", 1080, 1920, Anchor::BottomRight, {980, 1820}, 100},
                      FitCase{"RefCenter", 1080, 1920, Anchor::Center, {490, 910}, 100},
                      FitCase{"TallTopLeft", 720, 1600, Anchor::TopLeft, {0, 0}, 100 * kTall},
                      FitCase{
                          "TallTop", 720, 1600, Anchor::Top, {360 - 50 * kTall, 0}, 100 * kTall},
                      FitCase{"TallBottomRight",
                              720,
                              1600,
                              Anchor::BottomRight,
                              {720 - 100 * kTall, 1600 - 100 * kTall},
                              100 * kTall},
                      FitCase{"TallCenter",
                              720,
                              1600,
                              Anchor::Center,
                              {360 - 50 * kTall, 800 - 50 * kTall},
                              100 * kTall},
                      FitCase{"WideTopRight", 1440, 1920, Anchor::TopRight, {1340, 0}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, CanvasFitsTheReferenceInsideAndGivesTheLongerSideTheRoom) {
  engine::Canvas canvas;
  EXPECT_FLOAT_EQ(canvas.ScaleFor(1080, 1920), 1);
  EXPECT_EQ(canvas.SizeFor(1080, 1920), Vec2(1080, 1920));
  EXPECT_FLOAT_EQ(canvas.ScaleFor(540, 1200), 0.5f);
  EXPECT_NEAR(canvas.SizeFor(540, 1200).x, 1080, 1e-3);
  EXPECT_NEAR(canvas.SizeFor(540, 1200).y, 2400, 1e-3);
  EXPECT_FLOAT_EQ(canvas.ScaleFor(1440, 1920), 1);
  EXPECT_NEAR(canvas.SizeFor(1440, 1920).x, 1440, 1e-3);
}

TEST_F(UiTest, StretchedElementCoversItsParentWhateverTheScreen) {
  world.Screen() = {720, 1600};
  // With the Stretch anchor sizeDelta is no longer the size itself: zero here means exactly as
  // large as the canvas, not an empty element.
  GameObject& e = Element(MakeCanvas(), "e", {0, 0}, {0, 0});
  e.GetComponent<engine::RectTransform>()->SetAnchor(Anchor::Stretch);
  Vec2 corners[4];
  ASSERT_TRUE(world.Ui().ScreenCorners(e, corners));
  EXPECT_NEAR(corners[0].x, 0, 0.01);
  EXPECT_NEAR(corners[0].y, 0, 0.01);
  EXPECT_NEAR(corners[2].x, 720, 0.01);
  EXPECT_NEAR(corners[2].y, 1600, 0.01);
}

// ---- what lies off the canvas ----

// A strip of cards, each drawing within its rectangle (a plate, a picture, a label and a button
// covering it), as a shop's pages beside each other. The canvas is the screen: 1080 x 1920 units.
class OffCanvasTest : public UiTest {
 protected:
  OffCanvasTest() {
    world.Screen() = {1080, 1920};
    strip = &Element(MakeCanvas(), "strip", {0, 0}, {1080, 1920});
  }
  GameObject& Card(std::string name, Vec2 at) {
    GameObject& card = Element(*strip, name, at, {300, 400});
    card.GetComponent<engine::RectTransform>()->drawsWithin = true;
    card.AddComponent<engine::Image>().picture = name + "-plate";
    Element(card, "picture", {0, 50}, {200, 200}).AddComponent<engine::Image>().picture =
        name + "-picture";
    Element(card, "label", {0, -150}, {280, 60}).AddComponent<engine::Text>().text = name;
    int unused = 0;
    ButtonOn(Element(card, "buy", {0, 0}, {300, 400}), unused);
    return card;
  }
  // The pictures and labels of the last frame drawn.
  std::vector<std::string> Drawn() {
    StepFrames(1);
    std::vector<std::string> out;
    for (const auto& c : render.last.commands)
      if (!c.picture.empty() || !c.text.empty()) out.push_back(c.picture + c.text);
    return out;
  }
  std::vector<std::string> FocusNames() {
    std::vector<std::string> names;
    for (engine::Button* b : world.Ui().FocusOrder())
      names.push_back(b->gameObject().parent()->name);
    return names;
  }
  GameObject* strip;
};

TEST_F(OffCanvasTest, ACardWhollyOffTheCanvasDrawsNothingAndOneOverTheEdgeDrawsWhole) {
  const std::vector<std::string> whole = {"c-plate", "c-picture", "c"};
  struct Case {
    const char* where;
    Vec2 at;
    bool drawn;
  };
  const Case cases[] = {{"centre", {0, 0}, true},
                        {"beside, the next page", {1080, 0}, false},
                        {"a unit over the right edge", {540 + 150 - 1, 0}, true},
                        {"just past the right edge", {540 + 150, 0}, false},
                        {"a unit over the left edge", {-540 - 150 + 1, 0}, true},
                        {"just past the left edge", {-540 - 150, 0}, false},
                        {"a unit over the bottom", {0, -960 - 200 + 1}, true},
                        {"scrolled below the screen", {0, -960 - 200 - 40}, false},
                        {"scrolled above it", {0, 960 + 200 + 40}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameObject& card = Card("c", c.at);
    EXPECT_EQ(Drawn(), c.drawn ? whole : std::vector<std::string>{});
    // Without the promise the same card is drawn wherever it is, and the backend drops it.
    card.GetComponent<engine::RectTransform>()->drawsWithin = false;
    EXPECT_EQ(Drawn(), whole);
    world.Destroy(card);
    StepFrames(1);
  }
}

TEST_F(OffCanvasTest, ACardTurnedOffTheCanvasIsNotDrawnWhateverItsTurn) {
  // The rectangle's turned corners decide: turned a quarter about its centre, a card 300 wide
  // and 400 tall just past the edge when upright reaches 50 units back onto the canvas.
  GameObject& card = Card("c", {540 + 160, 0});
  EXPECT_TRUE(Drawn().empty());
  card.transform.localEulerAngles.z = 90;
  EXPECT_EQ(Drawn().size(), 3u);
}

TEST_F(OffCanvasTest, ACardScrolledBackIntoViewIsDrawnAgainAndItsComponentsNeverStop) {
  GameObject& card = Card("c", {1080, 0});
  Record(*card.Find("picture"));
  StepFrames(1);
  log.clear();
  EXPECT_TRUE(Drawn().empty());
  for (float x : {600.f, 300.f, 0.f}) {  // a page sliding in: the card's centre from the screen's
    strip->transform.localPosition.x = -1080 + x;
    EXPECT_EQ(Drawn().size(), 3u) << x;
  }
  strip->transform.localPosition.x = -2160;  // and out on the other side
  EXPECT_TRUE(Drawn().empty());
  // Off the canvas or not, its components had every frame's calls.
  EXPECT_EQ(Count(log, "picture.Update"), 5);
  EXPECT_EQ(Count(log, "picture.LateUpdate"), 5);
}

TEST_F(OffCanvasTest, PointerAndFocusFindTheSameButtonsAsWithoutThePromise) {
  // On the canvas, over its edge, and beside it: the buttons found, pressed and focused are
  // those of the same layout drawn whole.
  std::vector<GameObject*> cards = {&Card("a", {-200, 500}), &Card("b", {200, 500}),
                                    &Card("edge", {500, -300}), &Card("beside", {1080, 0}),
                                    &Card("below", {0, -1300})};
  const auto found = [&] {
    std::vector<std::string> hits;
    for (Vec2 px : {Vec2{340, 1460}, Vec2{740, 1460}, Vec2{1070, 660}, Vec2{540, 960}})
      if (GameObject* hit = world.Ui().RaycastTop(px)) hits.push_back(hit->parent()->name);
    return std::pair{hits, FocusNames()};
  };
  StepFrames(1);
  const auto promised = found();
  for (GameObject* c : cards) c->GetComponent<engine::RectTransform>()->drawsWithin = false;
  StepFrames(1);
  EXPECT_EQ(promised, found());
  EXPECT_EQ(promised.first, (std::vector<std::string>{"a", "b", "edge"}));
  EXPECT_EQ(promised.second, (std::vector<std::string>{"a", "b", "edge"}));
}

// ---- the back key ----

class BackKeyTest : public WorldTest {
 protected:
  // Made in the constructor, so the reader comes before objects a test adds. It only looks at the
  // key and never consumes it, and it counts physics steps and frames apart.
  BackKeyTest() {
    world.Time().fixedDeltaTime = 0.02;
    Record(Make("reader"), [this](Recorder& r, std::string_view call, GameObject*) {
      if (call == "FixedUpdate" && r.world().Input().BackKeyDown()) ++seenInSteps;
      if (call == "Update" && r.world().Input().BackKeyDown()) ++seenInFrames;
    });
  }
  int seenInSteps = 0;
  int seenInFrames = 0;
};

TEST_F(BackKeyTest, PressInAFrameWithoutAPhysicsStepIsSeenByTheNextStepOnce) {
  world.Input().KeyPressed(engine::Key::Escape);
  // 0.005 s is a quarter of a physics step, so Update sees the press in this frame while
  // FixedUpdate does not run. The press has to be kept until a step has had its chance.
  StepFrames(1, 0.005);
  EXPECT_EQ(world.physicsStepCount(), 0);
  EXPECT_EQ(seenInFrames, 1);
  EXPECT_EQ(seenInSteps, 0);
  StepFrames(3, 0.005);  // the third of these takes the first step
  EXPECT_EQ(world.physicsStepCount(), 1);
  EXPECT_EQ(seenInSteps, 1);
  StepFrames(20, 0.005);
  EXPECT_EQ(seenInSteps, 1);
  EXPECT_EQ(seenInFrames, 1);
}

TEST_F(BackKeyTest, DeferredPressIsSeenByOneStepEvenWhenTheNextFrameHasSeveral) {
  world.Input().KeyPressed(engine::Key::Escape);
  StepFrames(1, 0.005);
  // 0.005 + 0.06 = 0.065 s allows three steps of 0.02 s. The carried press is shown to one of
  // them, so code acting on it does not act three times.
  StepFrames(1, 0.06);
  EXPECT_EQ(world.physicsStepCount(), 3);
  EXPECT_EQ(seenInSteps, 1);
}

// A panel that takes the press in its step; the reader after it in the same frame sees nothing.
TEST_F(BackKeyTest, ATakenPressIsGoneForTheRestOfTheFrameAndTheNextPressCountsAgain) {
  GameObject& panel = Make("panel");
  int taken = 0;
  // Made after the reader, so the reader's step runs first and sees the press; its Update after
  // the panel's step does not.
  Record(panel, [&](Recorder& r, std::string_view call, GameObject*) {
    if (call == "FixedUpdate" && r.world().Input().BackKeyDown()) {
      ++taken;
      r.world().Input().ConsumeBackKey();
    }
  });
  world.Input().KeyPressed(engine::Key::Escape);
  StepFrames(1, 0.06);  // three steps
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(seenInSteps, 1) << "the reader's first step ran before the panel took it";
  EXPECT_EQ(seenInFrames, 0);
  world.Input().KeyReleased(engine::Key::Escape);
  // A press carried over from a frame without a step is taken the same way.
  world.Input().KeyPressed(engine::Key::Escape);
  StepFrames(1, 0.005);
  EXPECT_EQ(seenInFrames, 1);
  // Four frames of 0.005 s add 0.02 s, one step. Update already saw the press in the frame without
  // a step, but that does not use it up for the step.
  StepFrames(4, 0.005);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(seenInSteps, 2);
  StepFrames(10, 0.02);
  EXPECT_EQ(taken, 2) << "only a press acts";
}

TEST_F(BackKeyTest, AHolderKeepsTheKeyUntilItLetsGoOrGoesAway) {
  auto& input = world.Input();
  EXPECT_FALSE(input.BackKeyHeld());
  auto first = std::make_shared<bool>(true);
  auto second = std::make_shared<bool>(true);
  int a = 0, b = 0;
  // A holder is known by its address, and the shared_ptr tells whether its owner is still alive.
  // The values of a, b and the two bools play no part.
  input.HoldBackKey(&a, first);
  input.HoldBackKey(&b, second);
  input.HoldBackKey(&a, first);  // taking it again changes nothing
  // One release is enough although a took the key twice, so holds are not counted per holder.
  input.ReleaseBackKey(&a);
  EXPECT_TRUE(input.BackKeyHeld()) << "the second holder still has it";
  // This frees the bool only because the input keeps no owning reference to it; with one, the key
  // would stay held for good.
  second.reset();  // its owner went away without letting go
  EXPECT_FALSE(input.BackKeyHeld());
  StepFrames(1);
  input.HoldBackKey(&a, first);
  EXPECT_TRUE(input.BackKeyHeld());
  input.ReleaseBackKey(&a);
  EXPECT_FALSE(input.BackKeyHeld());
}

// Two panels over the screen: the press goes to the top one, then the one under it, then the
// screen, one reader per press.
TEST_F(BackKeyTest, ThePressIsTheTopHoldersThenTheOneUnderItThenTheScreens) {
  auto& input = world.Input();
  const auto alive = std::make_shared<bool>(true);
  int lower = 0, upper = 0;
  input.HoldBackKey(&lower, alive);
  input.HoldBackKey(&upper, alive);
  input.HoldBackKey(&lower, alive);  // taken again: stays under the later one
  for (const void* owner : {static_cast<const void*>(&upper), static_cast<const void*>(&lower),
                            static_cast<const void*>(nullptr)}) {
    input.BeginFrame();
    input.KeyPressed(engine::Key::Escape);
    int readers = 0;
    for (const void* reader : {static_cast<const void*>(nullptr), static_cast<const void*>(&lower),
                               static_cast<const void*>(&upper)})
      if (input.TakeBackKey(reader)) {
        ++readers;
        EXPECT_EQ(reader, owner);
        input.ReleaseBackKey(reader);  // the press closed that panel
      }
    EXPECT_EQ(readers, 1);
    EXPECT_FALSE(input.BackKeyDown()) << "taken";
    input.KeyReleased(engine::Key::Escape);
  }
  input.BeginFrame();
  EXPECT_FALSE(input.TakeBackKey()) << "no press, nothing to take";
}

TEST_F(BackKeyTest, PressInAFrameWithAStepIsSeenThereAndNotLater) {
  world.Input().KeyPressed(engine::Key::Escape);
  StepFrames(1, 0.02);
  EXPECT_EQ(seenInSteps, 1);
  EXPECT_EQ(seenInFrames, 1);
  world.Input().KeyReleased(engine::Key::Escape);
  StepFrames(5, 0.02);
  EXPECT_EQ(seenInSteps, 1);
  EXPECT_EQ(seenInFrames, 1);
}

}  // namespace
}  // namespace enginetest
