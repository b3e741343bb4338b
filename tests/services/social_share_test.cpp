/*
 * Tests sharing the best score as a picture with a text, and the way home from the game over
 * screen. ShareScore only starts the work: capture and share sheet follow once the frame is drawn,
 * so the tests run a frame before they look at the result. PictureRender writes a picture where
 * the null backend fails to, and RecordingShareSheet keeps each request and answers as the test
 * sets it. Cache folder and share sheet are reached through platform::Current(), where a test can
 * change them.
 */
#include <fstream>
#include <sstream>

#include "engine/animation.h"
#include "platform/share_sheet.h"
#include "player_data/synced_variables.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "services/share_social_media.h"
#include "support/game_fixture.h"

namespace services {
namespace {

// Writes a picture where it is asked to, as the real backend does once the frame is drawn.
class PictureRender final : public engine::RenderPort {
 public:
  void Render(const engine::DrawList&) override { ++frames; }
  bool CapturePng(const std::string& path) override {
    // Equal to the frame count afterwards only if no frame was drawn after the capture. The
    // initial -1 matches no count, so a capture that never ran shows up.
    framesAtCapture = frames;
    std::ofstream(path, std::ios::binary) << "new picture";
    return true;
  }
  int frames = 0;
  int framesAtCapture = -1;
};

class RecordingShareSheet final : public platform::ShareSheet {
 public:
  platform::ShareResult Share(const platform::ShareRequest& r) override {
    shares.push_back(r);
    // The picture opens only if there is a file, while copying the text does not depend on it: an
    // empty file gives false for the first even when opens is true.
    return {!r.file.empty() && opens, copies};
  }
  std::vector<platform::ShareRequest> shares;
  bool opens = true, copies = true;  // what the device manages to do
};

// A file that cannot be opened reads as an empty string.
std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SocialShareTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    cache_ = dir_ / "cache";
    std::filesystem::create_directories(cache_);
    platform::Current().cacheDir = cache_.string();
    platform::Current().shareSheet = &sheet_;
    world_->RegisterScene("StartMenu", [](engine::Scene& s) { s.Create("Menu"); });
    world_->RegisterScene("GameOver", [](engine::Scene& s) {
      auto& sfx = s.Create("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
      sfx.buttonSFX = "button";
      engine::GameObject& loader = s.Create("LevelLoader");
      loader.AddComponent<screen_base::LevelLoaderScript>();
      auto& share = s.Create("Share").AddComponent<ShareSocialMedia>();
      share.SFXPlayer = &sfx.gameObject();
      share.LevelLoader = &loader;
    });
    world_->LoadScene("GameOver");
    Frames(1);
    share_ = world_->FindObjectOfType<ShareSocialMedia>();
    // A fatal failure in SetUp skips the test body, so the tests can use share_ without a check.
    ASSERT_NE(share_, nullptr);
  }
  std::filesystem::path Picture() const { return cache_ / "sharedImage.png"; }

  std::filesystem::path cache_;
  RecordingShareSheet sheet_;
  ShareSocialMedia* share_ = nullptr;
};

TEST_F(SocialShareTest, SharesAPictureOfTheDrawnFrameWithTheBestScore) {
  PictureRender render;
  world_->SetRenderPort(&render);
  player_data::SyncedVariables::highScore = 250;
  // Left over from an earlier share, so that the content check below proves the file was written
  // anew.
  std::ofstream(Picture()) << "old picture";

  share_->ShareScore();
  EXPECT_TRUE(sheet_.shares.empty());  // not before the frame is drawn
  Frames(1);
  ASSERT_EQ(sheet_.shares.size(), 1u);
  EXPECT_EQ(sheet_.shares[0].file, Picture().string());
  EXPECT_EQ(sheet_.shares[0].subject, "This is my score");
  EXPECT_EQ(sheet_.shares[0].text, "My highscore on Orbelia is 250");
  EXPECT_EQ(Contents(Picture()), "new picture");
  EXPECT_EQ(render.framesAtCapture, render.frames);
  // Further frames must not send the same request again.
  Frames(5);
  EXPECT_EQ(sheet_.shares.size(), 1u);
}

TEST_F(SocialShareTest, AFailedCaptureNeverSendsAnEarlierPicture) {
  player_data::SyncedVariables::highScore = 1234567;
  std::ofstream(Picture()) << "old picture";
  share_->ShareScore();
  Frames(1);
  // The null backend records the request and fails it.
  EXPECT_EQ(render_.captures, std::vector<std::string>{Picture().string()});
  // The old file is removed, not just left out of the request, and the text still goes out alone.
  EXPECT_FALSE(std::filesystem::exists(Picture()));
  ASSERT_EQ(sheet_.shares.size(), 1u);
  EXPECT_EQ(sheet_.shares[0].file, "");
  EXPECT_EQ(sheet_.shares[0].text, "My highscore on Orbelia is 1234567");
}

TEST_F(SocialShareTest, WithoutACacheFolderOnlyTheTextIsShared) {
  platform::Current().cacheDir = "";
  share_->ShareScore();
  Frames(1);
  // With no folder to write to, a capture is not even asked for.
  EXPECT_TRUE(render_.captures.empty());
  ASSERT_EQ(sheet_.shares.size(), 1u);
  EXPECT_EQ(sheet_.shares[0].file, "");
  EXPECT_EQ(sheet_.shares[0].text, "My highscore on Orbelia is 0");
}

TEST_F(SocialShareTest, ThePicturesPathIsAbsolute) {
  // Relative and with a detour through "..": the result is expected to start at the current
  // directory, with "cache/../cache" reduced to "cache".
  platform::Current().cacheDir = "relative/cache/../cache";
  const std::filesystem::path expected =
      std::filesystem::current_path() / "relative" / "cache" / "sharedImage.png";
  EXPECT_EQ(ShareSocialMedia::ImagePath(), expected.string());
}

TEST_F(SocialShareTest, AScreenLeftBeforeTheFrameEndsSharesNothing) {
  PictureRender render;
  world_->SetRenderPort(&render);
  share_->ShareScore();
  // The share is still pending here, as no frame has run since ShareScore; switching the object
  // off drops it.
  share_->gameObject().SetActive(false);
  Frames(2);
  EXPECT_TRUE(sheet_.shares.empty());
  platform::Current().shareSheet = nullptr;
  share_->gameObject().SetActive(true);
  share_->ShareScore();
  Frames(1);  // no share sheet on the device: nothing to hand it to
  EXPECT_TRUE(sheet_.shares.empty());
}

TEST_F(SocialShareTest, OneNoticeSaysWhatSharingDidOrWhatFailed) {
  PictureRender render;
  struct Case {
    bool capture, opens, copies;
    const char* notice;
  };
  const Case cases[] = {
      {true, true, true, "Score picture opened\nText copied to the clipboard"},
      {true, true, false, "Score picture opened\nThe text could not be copied"},
      {true, false, true, "The picture could not be opened\nText copied to the clipboard"},
      {false, true, true, "No picture of the screen\nText copied to the clipboard"},
      {false, true, false, "Sharing failed: no picture\nand no clipboard here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // The two backends are of different types, and the conditional needs one common type, hence
    // the cast to the base.
    world_->SetRenderPort(c.capture ? static_cast<engine::RenderPort*>(&render) : &render_);
    sheet_.opens = c.opens;
    sheet_.copies = c.copies;
    // Clears the notice of the case before, so that it cannot pass for this one's.
    world_->ShowNotice("", 0);
    share_->ShareScore();
    Frames(1);
    EXPECT_EQ(world_->Notice(), c.notice);
    // The notice is set after the first frame was drawn, so it takes a second one to appear on
    // screen. Drawn looks at what render_ received, which is why only the cases that use it as the
    // port are checked.
    Frames(1);
    if (!c.capture) {
      EXPECT_TRUE(Drawn(c.notice)) << "on screen";
    }
  }
  platform::Current().shareSheet = nullptr;
  share_->ShareScore();
  Frames(1);
  EXPECT_EQ(world_->Notice(), "Sharing is not available here");
}

TEST_F(SocialShareTest, HomePlaysTheButtonSoundAndGoesToTheStartMenuThroughTheTransition) {
  share_->ReturnHome();
  ASSERT_EQ(audio_.shots.size(), 1u);
  EXPECT_EQ(audio_.shots[0].clip, "button");
  // The transition takes about a second: after 55 frames the old scene is still active, after 65
  // the menu is.
  Frames(55);
  EXPECT_EQ(world_->ActiveScene()->name(), "GameOver");
  Frames(10);
  EXPECT_EQ(world_->ActiveScene()->name(), "StartMenu");
}

}  // namespace
}  // namespace services
