#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/ui.h"
#include "shell/camera_controller.h"
#include "shell/game_scaler.h"
#include "shell/panel_reposition.h"
#include "support/game_fixture.h"

namespace shell {
namespace {

class ScreenFitting : public testsupport::GameTest {
 protected:
  // Builds one scene as the game does: every object made before any is created.
  void Build(std::function<void(engine::Scene&)> builder) {
    world_->RegisterScene("Fit", std::move(builder));
    world_->LoadScene("Fit");
    Frames(1);
  }
};

struct Shape {
  int width, height;
  float sceneWidth;
  float orthographicSize;
  float scaleX, scaleY;
};

TEST_F(ScreenFitting, CameraAndBackgroundsFitTheScreen) {
  const Shape shapes[] = {
      {1080, 1920, 18, 16, 1, 32.f / 36},
      {1080, 2340, 18, 19.5f, 1, 39.f / 36},
      {1080, 1920, 20, 160.f / 9, 20.f / 18, 320.f / 9 / 36},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " width " << s.sceneWidth);
    TearDown();
    SetUp();
    world_->Screen() = {s.width, s.height};
    engine::Camera* camera = nullptr;
    engine::GameObject *early = nullptr, *late = nullptr;
    Build([&](engine::Scene& scene) {
      // Made before the camera: only the starting scaler can be sure to see it sized.
      early = &scene.Create("BackgroundStatic");
      early->AddComponent<GameScalerStatic>();
      auto& cam = scene.Create("Main Camera");
      cam.SetTag("MainCamera");
      camera = &cam.AddComponent<engine::Camera>();
      cam.AddComponent<CameraController>().sceneWidth = s.sceneWidth;
      late = &scene.Create("Background");
      late->AddComponent<GameScaler>();
    });
    EXPECT_FLOAT_EQ(camera->orthographicSize, s.orthographicSize);
    for (engine::GameObject* bg : {early, late}) {
      SCOPED_TRACE(bg->name);
      EXPECT_FLOAT_EQ(bg->transform.localScale.x, s.scaleX);
      EXPECT_FLOAT_EQ(bg->transform.localScale.y, s.scaleY);
      EXPECT_FLOAT_EQ(bg->transform.localScale.z, 2);
    }
  }
}

TEST_F(ScreenFitting, TheCreatedScalerReadsTheCameraAsItIsThen) {
  engine::GameObject* bg = nullptr;
  Build([&](engine::Scene& scene) {
    bg = &scene.Create("Background");
    bg->AddComponent<GameScaler>();
    auto& cam = scene.Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>().orthographicSize = 5;
    cam.AddComponent<CameraController>();
  });
  // Created before the camera was sized: 10 units high, 5.625 wide.
  EXPECT_FLOAT_EQ(bg->transform.localScale.x, 5.625f / 18);
  EXPECT_FLOAT_EQ(bg->transform.localScale.y, 10.f / 36);
}

// Each page one screen width (in canvas units) right of the one before, level with the first, on
// any screen: a tall phone, the reference, a small one and a 3:4 tablet, whose canvas is wider.
TEST_F(ScreenFitting, PagesStandOneScreenWidthApartAtAnySize) {
  struct Case {
    int width, height;
    float canvasWidth;
  };
  for (const Case c : {Case{1080, 1920, 1080}, Case{540, 960, 1080}, Case{1080, 2340, 1080},
                       Case{1200, 1600, 1440}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world_->Screen() = {c.width, c.height};
    engine::GameObject* pages[4] = {};
    Build([&](engine::Scene& scene) {
      auto& canvas = scene.Create("Canvas");
      canvas.AddComponent<engine::Canvas>();
      auto& panel = scene.Create("Panel", &canvas);
      for (int i = 0; i < 4; ++i) {
        pages[i] = &scene.Create("Page" + std::to_string(i + 1), &panel);
        pages[i]->AddComponent<engine::Image>();
        pages[i]->transform.localPosition = {-7, -9, 3};
      }
      pages[0]->transform.localPosition = {300, 50, 0};
      auto& r = pages[0]->AddComponent<PanelReposition>();
      r.panel2 = pages[1]->GetComponent<engine::Image>();
      r.panel3 = pages[2]->GetComponent<engine::Image>();
      r.panel4 = pages[3]->GetComponent<engine::Image>();
    });
    for (int i = 1; i < 4; ++i)
      EXPECT_EQ(pages[i]->transform.localPosition,
                (engine::Vec3{300 + float(i) * c.canvasWidth, 50, 0}))
          << "page " << i + 1;
    EXPECT_EQ(pages[0]->transform.localPosition, (engine::Vec3{300, 50, 0}));
  }
}

}  // namespace
}  // namespace shell
