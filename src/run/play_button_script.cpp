/*
 * Gates, counts and starts a ranked play, and shows the stored rank change on the game-over
 * screen. A press either opens the rank warning or saves the player data, advances the round
 * counter and hands over to the level loader, in that order.
 */
#include "run/play_button_script.h"

#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace run {

using player_data::SyncedVariables;

void PlayButtonScript::Start() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  const engine::Scene* scene = gameObject().scene();
  if (!scene || scene->name() != "GameOver" || !RankUpText) return;
  RankUpText->gameObject().SetActive(false);
  // Values other than 1 and 2 leave the text hidden, as set just above.
  const int change = player_data::Settings().GetInt(player_data::keys::RankUp);
  if (change == 1) {
    RankUpText->gameObject().SetActive(true);
    RankUpText->text = "Rank Up";
    RankUpText->color = engine::Color::Rgba255(45, 166, 61, 255);
    if (SFXPlayerScript) SFXPlayerScript->PlayRankUpSFX();
  } else if (change == 2) {
    RankUpText->gameObject().SetActive(true);
    RankUpText->text = "Deranked";
    RankUpText->color = engine::Color::Rgba255(166, 61, 89, 255);
    if (SFXPlayerScript) SFXPlayerScript->PlayRankDownSFX();
  }
}

void PlayButtonScript::LoadGameScene() {
  if (SyncedVariables::CareerLevel < kRankedCareerLevel) {
    if (RankWarningPanel) RankWarningPanel->SetActive(true);
    return;
  }
  // The transition takes a second; a second press in it would count the play twice.
  if (loading_) return;
  // Nothing in this class clears the flag, so one button object counts at most one play.
  loading_ = true;
  player_data::SaveAndReSave(*this);
  auto& settings = player_data::Settings();
  int rounds = settings.GetInt(player_data::keys::RoundsPlayed);
  // The counter climbs to 13 and then wraps past 1: a stored 12 becomes 13, while a stored 13 is
  // first set to 1 and saved as 2.
  if (rounds >= kRoundsCycle) rounds = 1;
  settings.SetInt(player_data::keys::RoundsPlayed, rounds + 1);
  if (auto* loader =
          LevelLoader ? LevelLoader->GetComponent<screen_base::LevelLoaderScript>() : nullptr)
    loader->LoadNextLevel("Game", 0);
}

void PlayButtonScript::CloseRankWarning() {
  if (RankWarningPanel) RankWarningPanel->SetActive(false);
}

void PlayButtonScript::ReSave() { SyncedVariables::Save(); }

}  // namespace run
