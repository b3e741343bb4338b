#pragma once
// The ranks' names, this game's own (the store keeps only the rank number), and the label that
// shows the name of the rank a badge has matched.
#include <array>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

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

}  // namespace scenes
