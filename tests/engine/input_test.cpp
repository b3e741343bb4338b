// The input snapshot that a recorded frame keeps and a replay feeds back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace {

using engine::InputState;
using engine::Key;
using engine::TouchPhase;

// Everything a component can read of the input, as one comparable line.
std::string Readings(InputState& in) {
  std::string s;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    s += std::to_string(in.GetKeyDown(key)) + std::to_string(in.GetKey(key)) +
         std::to_string(in.GetKeyUp(key));
  }
  s += " " + std::to_string(in.GetMouseButtonDown()) + std::to_string(in.GetMouseButton()) +
       std::to_string(in.GetMouseButtonUp()) + " " + std::to_string(in.mousePosition().x) + "," +
       std::to_string(in.mousePosition().y);
  for (const auto& t : in.touches())
    s += " t" + std::to_string(t.id) + ":" + std::to_string(t.position.x) + "," +
         std::to_string(t.position.y) + ":" + std::to_string(static_cast<int>(t.phase));
  s += " back " + std::to_string(in.BackKeyDown());
  in.SetInPhysicsStep(true);
  s += std::to_string(in.BackKeyDown());
  in.SetInPhysicsStep(false);
  return s;
}

TEST(InputSnapshot, RestoredInputReadsAsTheOriginalFrameAfterFrame) {
  InputState live, fed;
  // Frames of a player's input, each on top of what the one before left held.
  const std::vector<std::function<void(InputState&)>> frames = {
      [](InputState& in) {
        in.KeyPressed(Key::Left);
        in.PointerPressed({10.5f, 20.25f});
      },
      [](InputState& in) {
        in.TouchEvent(3, {100, 200}, TouchPhase::Began);
        in.KeyPressed(Key::Escape);
      },
      [](InputState& in) {
        in.TouchEvent(3, {110, 190}, TouchPhase::Moved);
        in.KeyReleased(Key::Left);
      },
      [](InputState& in) {
        in.PointerReleased({11, 21});
        in.TouchEvent(3, {110, 190}, TouchPhase::Ended);
      },
      [](InputState& in) { in.ReleaseAll(); },
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    live.BeginFrame();
    frames[i](live);
    fed.BeginFrame();  // what the window fed the replay is overwritten whole
    fed.KeyPressed(Key::Right);
    fed.Restore(live.Save());
    EXPECT_EQ(Readings(fed), Readings(live)) << "frame " << i;
    // The back press of frame 1 had no physics step: frame 2 still holds it for its first step,
    // which only the snapshot's own flag carries.
    if (i >= 2) live.PhysicsStepsRan();
  }
}

}  // namespace
