/*
 * Tests how the social panel opens and closes and how long it keeps the back key to itself. SetUp
 * builds a scene with a sound player, a panel object with two clips, and a button whose
 * FacebookPanel ties them together. The tests call OpenPanel and ClosePanel or press the back key,
 * then read the playing clip, the sounds and BackKeyHeld. The hold ends a second after a close
 * through a delayed call, so the frame counts around 60 matter.
 */
#include <memory>

#include "engine/animation.h"
#include "screen_base/sfx_player.h"
#include "services/facebook_panel.h"
#include "support/game_fixture.h"

namespace services {
namespace {

class SocialPanelTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world_->RegisterScene("StartMenu", [](engine::Scene& s) {
      auto& sfx = s.Create("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
      sfx.buttonSFX = "button";
      sfx.panelSwipeSFX = "swipe";
      engine::GameObject& panelObject = s.Create("FacebookPanel");
      auto& animation = panelObject.AddComponent<engine::Animation>();
      for (const char* name : {"fbPanelAnimation", "fbPanelCloseAnimation"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        // Half a second long, so the 30 frames a test waits after opening see it through.
        clip->Add("", engine::AnimProperty::PositionX, {{0, 0}, {0.5f, 1}});
        animation.AddClip(clip);
      }
      auto& panel = s.Create("SocialButton").AddComponent<FacebookPanel>();
      panel.SFXPlayer = &sfx.gameObject();
      panel.facebookPanel = &panelObject;
    });
    world_->LoadScene("StartMenu");
    Frames(1);
    panel_ = world_->FindObjectOfType<FacebookPanel>();
    animation_ = world_->Find("FacebookPanel")->GetComponent<engine::Animation>();
  }
  // The press, and a frame more: a frame of 1/60 s may have no physics step, and the press then
  // reaches the next one.
  void PressBack() {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(engine::Key::Escape);
    world_->Step(kFrame);
    world_->Input().KeyReleased(engine::Key::Escape);
    Frames(1);
  }
  std::vector<std::string> Shots() const {
    std::vector<std::string> clips;
    for (const auto& s : audio_.shots) clips.push_back(s.clip);
    return clips;
  }

  FacebookPanel* panel_ = nullptr;
  engine::Animation* animation_ = nullptr;
};

TEST_F(SocialPanelTest, TakesItsPartsAndStartsClosed) {
  ASSERT_NE(panel_, nullptr);
  EXPECT_EQ(panel_->animation, animation_);
  EXPECT_NE(panel_->SFXPlayerScript, nullptr);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(SocialPanelTest, OpensAndClosesWithItsClipsAndSoundsAndHoldsTheBackKeyForASecondAfter) {
  panel_->OpenPanel();
  EXPECT_TRUE(animation_->IsPlaying("fbPanelAnimation"));
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  EXPECT_EQ(Shots(), (std::vector<std::string>{"button", "swipe"}));

  Frames(30);
  panel_->ClosePanel();
  EXPECT_TRUE(animation_->IsPlaying("fbPanelCloseAnimation"));
  EXPECT_EQ(Shots(), (std::vector<std::string>{"button", "swipe", "button", "swipe"}));
  // 59 frames are 0.98 s and 61 are 1.02 s, one on either side of the second.
  Frames(59);
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  Frames(2);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(SocialPanelTest, TheBackKeyClosesAnOpenPanelOnce) {
  PressBack();  // closed: nothing happens
  EXPECT_TRUE(audio_.shots.empty());

  panel_->OpenPanel();
  Frames(10);
  PressBack();
  EXPECT_TRUE(animation_->IsPlaying("fbPanelCloseAnimation"));
  // Two sounds for opening and two for closing; the press on the closed panel added none.
  EXPECT_EQ(audio_.shots.size(), 4u);
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  // A second press within the second does not slide it out again.
  Frames(10);
  PressBack();
  EXPECT_EQ(audio_.shots.size(), 4u);
  Frames(60);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

TEST_F(SocialPanelTest, OpenedAgainWithinTheSecondItKeepsTheBackKey) {
  panel_->OpenPanel();
  panel_->ClosePanel();
  Frames(30);
  panel_->OpenPanel();
  // The close's call falls due 60 frames after the close, and by now 90 have passed. It must leave
  // the key held, because the panel is open again.
  Frames(60);  // the close's delayed call has come and gone
  EXPECT_TRUE(world_->Input().BackKeyHeld());
  PressBack();
  EXPECT_TRUE(animation_->IsPlaying("fbPanelCloseAnimation"));
  // The second close starts a full second of its own.
  Frames(61);
  EXPECT_FALSE(world_->Input().BackKeyHeld());
}

}  // namespace
}  // namespace services
