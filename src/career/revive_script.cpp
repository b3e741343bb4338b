#include "career/revive_script.h"

#include "ads/revive_core_impl.h"
#include "career/career_event_spawner.h"
#include "career/career_move.h"
#include "career/career_space_ship.h"

template class ads::ReviveCore<career::ReviveScript, career::CareerEventSpawner,
                               career::CareerSpaceShip, career::CareerPlayerController>;

namespace career {

void ReviveScript::RunLevelBar(bool running) {
  // A disabled animator keeps its state and time, so the bar resumes where it stopped.
  if (LevelBar)
    if (auto* animator = LevelBar->GetComponent<engine::Animator>()) animator->enabled = running;
}

void ReviveScript::Opened(CareerEventSpawner& /*spawner*/) {
  // A finish line on its way goes with the events: it must not pass under the offer. After a
  // revive the lowered count sends it again.
  for (engine::GameObject* line : world().FindGameObjectsWithTag("FinishLine"))
    if (!line->IsTemplate()) world().Destroy(*line);
  RunLevelBar(false);
}

void ReviveScript::Revived(CareerEventSpawner& spawner) {
  if (spawner.NoEvents > 0) spawner.NoEvents -= 1;
  RunLevelBar(true);
}

}  // namespace career
