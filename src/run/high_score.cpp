/*
 * On start, submits the stored best score when run services exist, then fills whichever score
 * texts are set, converting the last run's float score to int within range.
 */
#include "run/high_score.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/run_result.h"
#include "run/run_services.h"

namespace run {

int HighScore::ObtainedScoreShown(float obtained) {
  // A damaged store may hold anything; converting an out-of-range float to int is undefined.
  if (std::isnan(obtained)) return 0;
  // As a float the largest int rounds up to 2147483648, one too many for an int, so >= must catch
  // that value before the cast.
  if (obtained >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (obtained <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(obtained);
}

void HighScore::Start() {
  const int best = player_data::SyncedVariables::highScore;
  if (auto* services = RunServices::current) services->SubmitScoreToLeaderboard(best);
  if (highScoreText) highScoreText->text = "High Score\n" + std::to_string(best);
  const engine::Scene* active = world().ActiveScene();
  // In the start menu the last score's text stays untouched.
  if (active && active->name() == "StartMenu") return;
  if (obtainedScoreText) {
    const RunResult* result = FindRunResult(world());
    const float obtained = result ? result->obtained : 0;
    obtainedScoreText->text = "Score\n" + std::to_string(ObtainedScoreShown(obtained));
  }
}

}  // namespace run
