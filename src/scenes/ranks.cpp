#include "scenes/ranks.h"

#include "run/ranking_system.h"

namespace scenes {

const char* RankName(int rank) {
  const int last = int(kRankNames.size()) - 1;
  return kRankNames[size_t(rank < 0 ? 0 : rank > last ? last : rank)];
}

void RankCaption::Update() {
  if (badge && caption) caption->text = RankName(badge->rankindex);
}

}  // namespace scenes
