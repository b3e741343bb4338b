#pragma once
// The ranks' names, this game's own (the store keeps only the rank number), and the label that
// shows the name of the rank a badge has matched.
#include <array>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace run {
class RankingSystem;
}

namespace scenes {

inline constexpr std::array<const char*, 11> kRankNames = {
    "Recruit",   "Cadet",   "Ensign",    "Pilot",   "Lieutenant",  "Major",
    "Commander", "Captain", "Commodore", "Admiral", "Star Marshal"};

// The name of rank 0..10 (out-of-range ranks are clamped).
const char* RankName(int rank);

// Writes the badge's rank name into `caption` once the badge has matched the stored rank.
class RankCaption final : public engine::Behaviour<RankCaption> {
 public:
  engine::Ref<run::RankingSystem> badge;
  engine::Ref<engine::Text> caption;
  void Update() override;
};

// The one "Ranked is locked" dialog, on the menu and on the result screen alike: a dim over the
// screen that takes the pointer, and a card with a lock, the heading, the reason, a close button
// on its corner ("CloseButton") and "Got it" ("OkayButton"). Hidden; the caller binds the buttons.
struct RankWarning {
  engine::GameObject* panel = nullptr;
  engine::Button* okay = nullptr;
  engine::Button* close = nullptr;
};
RankWarning BuildRankWarning(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace scenes
