// Hold mode as the player meets it: the ship stays in plain view in every lane, and a press
// anywhere on a side of the screen holds that side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render.h"
#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using player_data::SyncedVariables;

// Checks hold mode in the "Game" and "Tutorial" scenes from two sides: what is drawn and what a
// press does. The fixture switches the mode on before a test opens a scene. One test turns the
// ship and the button pictures into pixel rectangles with y down and expects no overlap; the other
// feeds raw pointer input and reads the ship's x. Lanes are world x of -5, 0 and 5.
struct Rect {
  float left, top, right, bottom;  // pixels, y down
  // Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x 100
  // and one starting there give 100 < 100, false.
  bool Overlaps(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

class HoldMode : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Without this the ranked run would open on its help pages, with time standing still.
    player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
    SyncedVariables::MovementPreference = 1;
  }
  void TearDown() override {
    // The preference is static and outlives the world, so it must not leak into later tests.
    SyncedVariables::MovementPreference = 0;
    GameTest::TearDown();
  }
  void Open(const std::string& scene, int w, int h) {
    world_->Screen() = {w, h};
    scenes::RegisterAll(*world_);
    world_->LoadScene(scene);
    Frames(90);  // past the opening fade and the slow start
  }
  // The ship's sprite on the screen with its centre at lane x.
  Rect ShipAt(float x) const {
    engine::GameObject* ship = world_->FindWithTag("SpaceShip");
    const auto* sprite = ship->GetComponent<engine::SpriteRenderer>();
    const engine::Camera* cam = world_->MainCamera();
    const auto& s = world_->Screen();
    // Only y comes from the live ship; x is the caller's lane, so a lane can be measured without
    // steering there.
    const float y = ship->transform.localPosition.y;
    const engine::Vec2 lo =
        cam->WorldToScreen({x - sprite->size.x / 2, y - sprite->size.y / 2}, s.width, s.height);
    const engine::Vec2 hi =
        cam->WorldToScreen({x + sprite->size.x / 2, y + sprite->size.y / 2}, s.width, s.height);
    // Camera pixels run upwards, so the flip swaps the edges: at height 960, hi.y 200 and lo.y 100
    // give top 760 and bottom 860.
    return {lo.x, float(s.height) - hi.y, hi.x, float(s.height) - lo.y};
  }
  Rect RectOf(const engine::GameObject& o) const {
    engine::Vec2 c[4];
    EXPECT_TRUE(world_->Ui().ScreenCorners(o, c)) << o.name;
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
  }
  // Every drawn picture of a hold button and its children.
  void ExpectClearOfShip(const engine::GameObject& o, const Rect& ship, const std::string& where) {
    // An inactive object ends the walk for its whole subtree, whereas a fully transparent picture
    // is skipped alone and its children are still checked.
    if (!o.activeInHierarchy()) return;
    if (const auto* img = o.GetComponent<engine::Image>(); img && img->color.a > 0) {
      EXPECT_FALSE(RectOf(o).Overlaps(ship))
          << where << ": " << o.name << " is drawn over the ship";
    }
    for (const engine::GameObject* child : o.children()) ExpectClearOfShip(*child, ship, where);
  }
  float ShipX() const { return world_->FindWithTag("SpaceShip")->transform.localPosition.x; }
};

TEST_F(HoldMode, TheShipStaysInPlainViewInEveryLane) {
  // The last two sizes have the same shape at different pixel counts; 540x960 is the squatter one.
  for (const char* scene : {"Game", "Tutorial"})
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{540, 1170}}) {
      Open(scene, w, h);
      for (const char* side : {"ButtonLeft", "ButtonRight"}) {
        engine::GameObject* button = world_->Find(side);
        ASSERT_NE(button, nullptr) << scene << " " << side;
        // The highlight shows while held: check it too.
        if (engine::GameObject* glow = button->Find("Plate/Highlight")) glow->SetActive(true);
        for (float lane : {-5.f, 0.f, 5.f})
          ExpectClearOfShip(*button, ShipAt(lane),
                            std::string(scene) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                " lane " + std::to_string(int(lane)));
        if (engine::GameObject* glow = button->Find("Plate/Highlight")) glow->SetActive(false);
      }
    }
}

TEST_F(HoldMode, APressAnywhereOnASideHoldsThatSide) {
  for (const char* scene : {"Game", "Tutorial"}) {
    SCOPED_TRACE(scene);
    Open(scene, 540, 960);
    const struct {
      float x, y;  // input pixels, y up
      float lane;
    } presses[] = {{60, 480, -5}, {250, 800, -5}, {480, 300, 5}, {300, 120, 5}};
    // The middle of the 540 wide screen is x 270, so 250 and 300 test presses just either side of
    // it.
    for (const auto& p : presses) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      world_->Input().BeginFrame();
      world_->Input().PointerPressed({p.x, p.y});
      world_->Step(kFrame);
      // No release is sent in between, so the pointer stays down while the ship travels.
      Frames(20);
      EXPECT_NEAR(ShipX(), p.lane, 0.01f);
      world_->Input().BeginFrame();
      world_->Input().PointerReleased({p.x, p.y});
      world_->Step(kFrame);
      Frames(2);
      EXPECT_NEAR(ShipX(), 0, 0.01f);
    }
  }
}

}  // namespace
