#pragma once
// The rank badge: the picture and size of the player's rank, and the rank's achievement.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace run {

class RankingSystem final : public engine::Behaviour<RankingSystem> {
 public:
  engine::Ref<engine::Image> RankImage;  // scene
  std::vector<std::string> ranks;        // scene; one picture per rank, 0 to 10
  float EloLevel = 0;
  // The first rank's look until a rank is matched.
  float width = 165.341f;
  float height = 425.4f;
  int rankindex = 0;

  // The badge's width and height for a rank 0..10, in UI units (the ranks panel shows them all).
  static engine::Vec2 BadgeSize(int rank);

  void Start() override;
};

}  // namespace run
