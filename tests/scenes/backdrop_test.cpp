// Every screen's sky covers all the camera shows, on every window shape the program accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/library.h"
#include "engine/render.h"
#include "player_data/local_settings.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

class Backdrop : public testsupport::GameTest {};

TEST_F(Backdrop, TheSkyFillsEveryWindowShape) {
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  const struct {
    int w, h;
  } shapes[] = {{540, 960}, {1080, 2340}, {540, 1170}, {400, 1300}, {100, 16384}, {540, 540}};
  for (const char* scene : {"Loading", "StartMenu", "GameOver", "Game", "Tutorial"})
    for (const auto& s : shapes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      world_->Screen() = {s.w, s.h};
      scenes::RegisterAll(*world_);
      world_->LoadScene(scene);
      Frames(3);
      const engine::Camera* cam = world_->MainCamera();
      ASSERT_NE(cam, nullptr);
      // A window wider than 9:16 is drawn in a 9:16 band; the view is then the band's.
      const float aspect = std::min(float(s.w) / float(s.h), 9.f / 16.f);
      const float halfH = cam->orthographicSize, halfW = halfH * aspect;
      engine::GameObject* sky = world_->Find("Background");
      ASSERT_NE(sky, nullptr);
      const auto* sprite = sky->GetComponent<engine::SpriteRenderer>();
      // Both are roots of their scene: their local transforms are their world ones.
      ASSERT_EQ(sky->parent(), nullptr);
      const engine::Vec3 at = sky->transform.localPosition;
      const engine::Vec3 scale = sky->transform.localScale;
      const engine::Vec3 camAt = cam->gameObject().transform.localPosition;
      EXPECT_LE(at.y - sprite->size.y * scale.y / 2, camAt.y - halfH + 0.01f) << "a band below";
      EXPECT_GE(at.y + sprite->size.y * scale.y / 2, camAt.y + halfH - 0.01f) << "a band above";
      EXPECT_LE(at.x - sprite->size.x * scale.x / 2, camAt.x - halfW + 0.01f)
          << "a band at the left";
      EXPECT_GE(at.x + sprite->size.x * scale.x / 2, camAt.x + halfW - 0.01f)
          << "a band at the right";
    }
}

// On a tall phone's screen the star field is drawn at about its own resolution, not
// stretched into a blur.
TEST_F(Backdrop, TheSkyIsDrawnSharpOnATallPhone) {
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  const art::Image* picture = art::FindPicture("starfield");
  ASSERT_NE(picture, nullptr);
  for (const char* scene : {"StartMenu", "GameOver", "Game", "Tutorial"}) {
    SCOPED_TRACE(scene);
    world_->Screen() = {1080, 2340};
    scenes::RegisterAll(*world_);
    world_->LoadScene(scene);
    Frames(3);
    const engine::Camera* cam = world_->MainCamera();
    ASSERT_NE(cam, nullptr);
    const float pixelsPerUnit = 2340.f / (2 * cam->orthographicSize);
    engine::GameObject* sky = world_->Find("Background");
    ASSERT_NE(sky, nullptr);
    const auto* sprite = sky->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // World units one copy of the picture covers, and the screen pixels over them.
    const float unitsAcross = sprite->size.x * sky->transform.localScale.x / sprite->textureScale.x;
    const float unitsDown = sprite->size.y * sky->transform.localScale.y / sprite->textureScale.y;
    EXPECT_LE(unitsAcross * pixelsPerUnit / float(picture->width), 1.15f);
    EXPECT_LE(unitsDown * pixelsPerUnit / float(picture->height), 1.15f);
  }
}

}  // namespace
