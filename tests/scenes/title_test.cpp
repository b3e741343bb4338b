/*
 * Runs the registered start menu in a world whose render and audio ports record what reaches them,
 * and checks what it draws, what it sounds and where its controls lead. The fixture loads the
 * scene and steps it two frames before each test body. A test then queues its presses between
 * BeginFrame and Step, and reads the outcome from the last frame's draw commands, the recorded
 * shots, the active scene or the quit request.
 */
#include <gtest/gtest.h>

#include "backend/null/null_backend.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"

namespace {

// Waits below are counted in these steps: 15 frames are 0.25 s, 30 are 0.5 s and 60 are one
// second.
constexpr double kFrame = 1.0 / 60.0;

class TitleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.SetRenderPort(&render_);
    world_.Audio().SetPort(&audio_);
    world_.Screen() = {540, 960};
    scenes::RegisterAll(world_);
    ASSERT_TRUE(world_.HasScene("StartMenu"));
    world_.LoadScene("StartMenu");
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_.Input().BeginFrame();
      world_.Step(kFrame);
    }
  }
  // Centre of a UI element in input pixels (y up).
  engine::Vec2 CentreOf(const std::string& name) {
    engine::GameObject* o = world_.Find(name);
    EXPECT_NE(o, nullptr) << name;
    engine::Vec2 c[4];
    // EXPECT lets the function go on, and ASSERT cannot be used where a value is returned, so a
    // missing element yields a point off the screen.
    if (!o || !world_.Ui().ScreenCorners(*o, c)) return {-1, -1};
    // Corners 0 and 2 are opposite, so their mean is the centre; it counts y downwards and is
    // flipped for the input: 900 on the 960 high screen becomes 60.
    const float x = (c[0].x + c[2].x) / 2, yDown = (c[0].y + c[2].y) / 2;
    return {x, world_.Screen().height - yDown};
  }
  int ShotsOf(const std::string& clip) const {
    int n = 0;
    for (const auto& s : audio_.shots) n += s.clip == clip;
    return n;
  }

  // The ports outlive the world, which stops its sources as it goes.
  backend::null::NullRender render_;
  backend::null::NullAudio audio_;
  engine::World world_{3};
};

TEST_F(TitleScene, DrawsBackdropTitleAndButtonAndPlaysTheTheme) {
  ASSERT_GT(render_.frames, 0);
  bool title = false, quit = false, stars = false;
  for (const auto& cmd : render_.last.commands) {
    title |= cmd.kind == engine::DrawCommand::Kind::Text && cmd.text == "Orbelia";
    quit |= cmd.kind == engine::DrawCommand::Kind::Text && cmd.text == "Quit";
    stars |= cmd.picture == "starfield";
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(stars);
  bool theme = false;
  for (const auto& [id, clip] : audio_.playing) theme |= clip == "title_theme";
  EXPECT_TRUE(theme);
}

TEST_F(TitleScene, ShowsTheCoinBalance) {
  player_data::SyncedVariables::CoinWallet = 12345;
  Frames(3);
  auto* label = world_.Find("CoinText");
  ASSERT_NE(label, nullptr);
  // 12345 is 12.345 thousand, and the third decimal is dropped without rounding up.
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "12.34K");
  // The wallet is static and outlives this world, so the balance would carry over into later
  // tests.
  player_data::SyncedVariables::CoinWallet = 0;
}

TEST_F(TitleScene, TheBackdropScrolls) {
  auto* bg = world_.Find("Background");
  ASSERT_NE(bg, nullptr);
  auto* sprite = bg->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  const float before = sprite->textureOffset.y;
  Frames(30);
  EXPECT_NE(sprite->textureOffset.y, before);
}

TEST_F(TitleScene, QuitButtonClicksThenQuitsOnceTheSoundHasPlayed) {
  const engine::Vec2 at = CentreOf("QuitButton");
  world_.Input().BeginFrame();
  world_.Input().PointerPressed(at);
  world_.Step(kFrame);
  world_.Input().BeginFrame();
  world_.Input().PointerReleased(at);
  world_.Step(kFrame);
  EXPECT_EQ(ShotsOf("button"), 1);
  EXPECT_FALSE(world_.QuitRequested()) << "the click sound is cut off";
  Frames(15);
  EXPECT_TRUE(world_.QuitRequested());
}

TEST_F(TitleScene, PlayAndHowToPlayLeadThroughTheTransition) {
  const std::pair<const char*, const char*> cases[] = {{"PlayButton", "Game"}, {"TutorialButton", "Tutorial"}};
  for (const auto& [button, scene] : cases) {
    // Needed for the second case, which would otherwise start in the scene the first one led to.
    world_.LoadScene("StartMenu");
    Frames(2);
    const engine::Vec2 at = CentreOf(button);
    world_.Input().BeginFrame();
    world_.Input().PointerPressed(at);
    world_.Step(kFrame);
    world_.Input().BeginFrame();
    world_.Input().PointerReleased(at);
    world_.Step(kFrame);
    Frames(30);
    // Half a second after the release the menu is still up; the 60 further frames make 1.5 s, by
    // which the new scene has to be active.
    EXPECT_EQ(world_.ActiveScene()->name(), "StartMenu") << button << ": the fade plays first";
    Frames(60);
    EXPECT_EQ(world_.ActiveScene()->name(), scene) << button;
  }
}

TEST_F(TitleScene, ClickBesideTheButtonDoesNothing) {
  const engine::Vec2 at = CentreOf("QuitButton");
  // Input counts y upwards, so this lies 200 pixels above the button's centre.
  const engine::Vec2 beside{at.x, at.y + 200};
  world_.Input().BeginFrame();
  world_.Input().PointerPressed(beside);
  world_.Step(kFrame);
  world_.Input().BeginFrame();
  world_.Input().PointerReleased(beside);
  Frames(30);
  EXPECT_FALSE(world_.QuitRequested());
  EXPECT_EQ(ShotsOf("button"), 0);
}

TEST_F(TitleScene, BackKeyQuitsToo) {
  world_.Input().BeginFrame();
  world_.Input().KeyPressed(engine::Key::Escape);
  world_.Step(kFrame);
  world_.Input().BeginFrame();
  world_.Input().KeyReleased(engine::Key::Escape);
  Frames(15);
  EXPECT_TRUE(world_.QuitRequested());
  EXPECT_EQ(ShotsOf("button"), 1);
}

}  // namespace
