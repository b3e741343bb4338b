// Keyboard focus over the UI, key bindings and the player's volumes.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/ui.h"
#include "fixture.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using engine::Vec3;

// Drives the keyboard focus with input events and stepped frames, then reads back the button
// order, the focused name and the clicks. The fixture puts its buttons under one canvas, and each
// of them appends its name to a shared list when clicked, so an empty list means that no press got
// through. Key events are queued first and tested after a frame has run. The later groups need no
// buttons: key bindings run on a bare input state, and the volume test reads what the audio side
// recorded.
class FocusTest : public WorldTest {
 protected:
  FocusTest() {
    world.Screen() = {1080, 1920};
    canvas = &Make("canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // A button of `size` UI units centred `at` from the canvas centre (y up).
  engine::Button& Button(const std::string& name, Vec2 at, GameObject* parent = nullptr,
                         Vec2 size = {200, 150}) {
    // Without a parent the button goes under the canvas, so it has a canvas above it either way.
    GameObject& o = Make(name, parent ? parent : canvas);
    o.AddComponent<engine::RectTransform>().sizeDelta = size;
    o.transform.localPosition = Vec3(at);
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<engine::Button>();
    // The name is captured by copy: the parameter is only a reference, and the click comes frames
    // later.
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Takes two frames, so that one sees the key go down and the next sees it come up. A Press of
  // Return is therefore a whole click, and the next Press starts with the key released.
  void Press(Key k) {
    world.Input().KeyPressed(k);
    StepFrames(1);
    world.Input().KeyReleased(k);
    StepFrames(1);
  }
  // Asks the UI anew on each call, so a change to the buttons shows without a frame in between.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (engine::Button* b : world.Ui().FocusOrder()) names.push_back(b->gameObject().name);
    return names;
  }
  // Turns the null of no focus into a name that can be compared, so callers need no null check.
  std::string FocusedName() {
    engine::Button* b = world.Ui().Focused();
    return b ? b->gameObject().name : "";
  }
  GameObject* canvas;
  std::vector<std::string> clicks;
};

TEST_F(FocusTest, ReadingOrderIsRowsFromTheTopThenLeftToRight) {
  // Built in a scrambled order; the middle row's right button sits a little higher than its
  // left one and still shares the row.
  Button("bottom", {0, -600});
  // Sorting by height alone would put this button before midLeft, as 20 is above 0. The two are
  // 150 high and overlap almost wholly, so they count as one row and x decides.
  Button("midRight", {300, 20});
  Button("top", {0, 600});
  Button("midLeft", {-300, 0});
  EXPECT_EQ(Order(), (std::vector<std::string>{"top", "midLeft", "midRight", "bottom"}));
}

TEST_F(FocusTest, OnlyWhatAPointerCouldPressIsInTheOrder) {
  Button("plain", {0, 600});
  // The four buttons from here on are each shut out for a different reason: their own flag, a
  // hidden object, a place off the screen, and a group above them.
  Button("disabled", {0, 300}).interactable = false;
  Button("hidden", {0, 0}).gameObject().SetActive(false);
  Button("offScreen", {1400, 0});
  GameObject& group = Make("group", canvas);
  // The flag is on the parent only. The button below keeps its own flag on, so it drops out only
  // if the groups above it are asked too.
  group.AddComponent<engine::CanvasGroup>().interactable = false;
  Button("inDeadGroup", {0, -300}, &group);
  EXPECT_EQ(Order(), (std::vector<std::string>{"plain"}));
}

TEST_F(FocusTest, AnOpenPanelTakesTheFocusFromTheScreenUnderIt) {
  Button("under", {0, 400});
  Button("alsoUnder", {0, -400});
  // A panel: a dim over the whole canvas that takes the pointer, with one button on it.
  GameObject& panel = Make("panel", canvas);
  panel.AddComponent<engine::RectTransform>().SetAnchor(engine::Anchor::Stretch);
  // With stretched anchors the size is what is added to the parent's size, so zero makes the panel
  // exactly as large as the canvas.
  panel.GetComponent<engine::RectTransform>()->sizeDelta = {0, 0};
  // This image is what shuts out the lower buttons. The panel's own button spans only -75 to 75 in
  // height and never reaches those at 400 and -400.
  panel.AddComponent<engine::Image>().raycastTarget = true;
  Button("onPanel", {0, 0}, &panel);
  EXPECT_EQ(Order(), (std::vector<std::string>{"onPanel"}));
  // Hiding the panel gives the buttons under it back at once, with no frame stepped.
  panel.SetActive(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"under", "alsoUnder"}));
}

TEST_F(FocusTest, ArrowsWalkTheOrderAndWrapAndLeftRightNeverStartAFocus) {
  Button("a", {-300, 500});
  Button("b", {300, 500});
  Button("c", {0, -500});
  Press(Key::Right);
  EXPECT_EQ(FocusedName(), "") << "the lanes' keys leave a screen without focus as it is";
  // The order is a, b, c. The first Down starts at a; once a focus exists, Right and Left move it
  // as Down and Up do. Down from c wraps to a, and Up from a wraps back to c.
  const struct {
    Key key;
    const char* want;
  } steps[] = {{Key::Down, "a"}, {Key::Down, "b"}, {Key::Right, "c"}, {Key::Down, "a"},
               {Key::Up, "c"},   {Key::Left, "b"}, {Key::Up, "a"}};
  for (const auto& s : steps) {
    Press(s.key);
    EXPECT_EQ(FocusedName(), s.want);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, EnterPressesAndReleasesLikeAPointer) {
  auto& b = Button("hold", {0, 0});
  int downs = 0, ups = 0;
  b.AddPointerDown([&downs] { ++downs; });
  b.AddPointerUp([&ups] { ++ups; });
  // Sent before any focus exists. The count of one down further on shows that this Return did not
  // reach the button either.
  Press(Key::Return);
  EXPECT_TRUE(clicks.empty()) << "Enter with nothing focused presses nothing";
  Press(Key::Down);
  // The press and release are sent apart instead of through Press, so that the held state between
  // them can be checked.
  world.Input().KeyPressed(Key::Return);
  StepFrames(1);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(clicks.empty()) << "the click comes with the release";
  world.Input().KeyReleased(Key::Return);
  StepFrames(1);
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"hold"}));
}

TEST_F(FocusTest, ATapOfEnterWithinOneFrameClicksOnce) {
  Button("only", {0, 0});
  Press(Key::Down);
  world.Input().KeyPressed(Key::Return);
  world.Input().KeyReleased(Key::Return);
  // The second frame leaves room for a release that is handled late, and would also show a second
  // click.
  StepFrames(2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"only"}));
  EXPECT_FALSE(world.Ui().Focused()->isPressed());
}

TEST_F(FocusTest, APointerPressHidesTheFocusAndAButtonThatWentAwayIsNotPressed) {
  auto& b = Button("only", {0, 0});
  Press(Key::Down);
  ASSERT_EQ(FocusedName(), "only");
  // A corner of the screen, far from the button in the centre, so the press hides the focus
  // without clicking anything.
  world.Input().PointerPressed({10, 10});
  StepFrames(1);
  world.Input().PointerReleased({10, 10});
  StepFrames(1);
  EXPECT_EQ(FocusedName(), "");
  Press(Key::Down);
  world.Input().KeyPressed(Key::Return);
  StepFrames(1);
  // The button is hidden between the key going down and coming up, so the release has nothing left
  // to click.
  b.gameObject().SetActive(false);
  world.Input().KeyReleased(Key::Return);
  StepFrames(1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, TheFocusRingIsDrawnOnlyWhileTheFocusShows) {
  Button("only", {0, 0});
  StepFrames(1);
  // The baseline is a frame with the button but no focus, so the difference below is the ring
  // alone.
  const size_t plain = render.last.vertices.size();
  Press(Key::Down);
  // Each side is a quad of two triangles, six vertices, which makes 24 more than the plain frame.
  EXPECT_EQ(render.last.vertices.size(), plain + size_t{4 * 6}) << "four sides of a ring";
  world.Input().PointerPressed({10, 10});
  StepFrames(1);
  EXPECT_EQ(render.last.vertices.size(), plain);
}

// ---- key bindings ----

TEST(KeyBindings, APhysicalKeyDrivesTheActionItIsBoundTo) {
  engine::InputState in;
  engine::KeyBindings keys;
  // Only this binding is changed; the other keys in the table check that the defaults stay in
  // force.
  keys.left = "Q";
  in.SetBindings(keys);
  const struct {
    const char* physical;
    bool handled;
    Key action;
  } cases[] = {{"Q", true, Key::Left},
               {"Right", true, Key::Right},
               {"Escape", true, Key::Escape},
               {"P", true, Key::Pause},
               {"Left", false, Key::Left}};  // moved away: no longer the left key
  for (const auto& c : cases) {
    // A new frame clears the key-down of the case before. The last case needs it: it expects Left
    // not to be down, though the first case pressed it.
    in.BeginFrame();
    EXPECT_EQ(in.PhysicalKey(c.physical, true), c.handled) << c.physical;
    EXPECT_EQ(in.GetKeyDown(c.action), c.handled) << c.physical;
    // Holds for the unbound key too: the name is remembered whether or not an action took it.
    EXPECT_EQ(in.PhysicalKeyDown(), c.physical) << "remembered for an options page";
    in.PhysicalKey(c.physical, false);
  }
  in.BeginFrame();
  EXPECT_EQ(in.PhysicalKeyDown(), "") << "one frame only";
}

// ---- volumes ----

TEST_F(WorldTest, TheEffectsVolumeScalesOneShotsAndTheMusicVolumeReachesPlayingMusicAtOnce) {
  GameObject& music = Make("music");
  auto& source = music.AddComponent<engine::AudioSource>();
  source.clip = "tune";
  source.volume = 0.8f;
  StepFrames(1);
  source.Play();
  ASSERT_EQ(audio.sourceVolumes.size(), 1u);
  // The id is given out by the audio side, so the test reads it from the only entry.
  const int id = audio.sourceVolumes.begin()->first;
  EXPECT_FLOAT_EQ(audio.sourceVolumes[id], 0.8f);

  world.Audio().SetMusicVolume(0.5f);
  // The source's own 0.8 times the music volume 0.5.
  EXPECT_FLOAT_EQ(audio.sourceVolumes[id], 0.4f) << "while it plays, without a restart";
  world.Audio().SetEffectsVolume(0.3f);
  world.Audio().PlayOneShot("blip", 0.5f);
  ASSERT_EQ(audio.shots.size(), 1u);
  // The shot's 0.5 times the effects volume 0.3.
  EXPECT_FLOAT_EQ(audio.shots[0].volume, 0.15f);
  EXPECT_FLOAT_EQ(audio.sourceVolumes[id], 0.4f) << "effects leave the music alone";

  source.Stop();
  world.Audio().SetMusicVolume(1.f);
  EXPECT_FLOAT_EQ(audio.sourceVolumes[id], 0.4f) << "a stopped source is not touched";
  source.Play();
  // Playing again takes the music volume of that moment: 0.8 times 1.
  EXPECT_FLOAT_EQ(audio.sourceVolumes[id], 0.8f);
  // A volume below zero is held at zero.
  world.Audio().SetMusicVolume(-3.f);
  EXPECT_FLOAT_EQ(world.Audio().musicVolume(), 0.f);
}

}  // namespace
}  // namespace enginetest
