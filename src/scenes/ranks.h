#pragma once
// The ranks' names, this game's own (the store keeps only the rank number), and the label that
// shows the name of the rank a badge has matched.
#include <array>
#include <string>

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

// One rule, told alike by the ranks panel and the line under a rank change: a run that scores
// over the rank's mark (its stored rating, 20 a rank) is a win and fills the gauge.
inline constexpr int kPointsPerRank = 20;
inline constexpr const char* kRankRule =
    "A run that scores over your rank's mark wins. Wins fill your gauge, losses drain it: a full "
    "gauge ranks you up, an empty one down.";
// "mark 20": a badge's mark, on the ranks panel.
std::string RankMark(int rank);
// Why the rank changed (`change` 1 up, 2 down, as the run left it), with the rating now held;
// empty for no change.
std::string RankChangeLine(int change, int eloLevel);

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
