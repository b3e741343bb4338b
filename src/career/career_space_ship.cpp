#include "career/career_space_ship.h"

#include "career/career_move.h"
#include "career/level_manager.h"
#include "career/level_setter.h"
#include "engine/particles.h"
#include "run/ship_core_impl.h"

template class run::ShipCore<career::CareerSpaceShip>;

namespace career {

using player_data::SyncedVariables;

float& CareerSpaceShip::GlideSpeed() { return CareerMove::speed; }
float CareerSpaceShip::StandardGlideSpeed() { return CareerMove::StandardSpeed; }

void CareerSpaceShip::StartUp() {
  CareerCoins = 0;
  run::PlayChecks::RunStarted(player_data::CoinScript::coin_amount);
  LevelManagerScript = LevelManagerObj ? LevelManagerObj->GetComponent<LevelManager>() : nullptr;
}

void CareerSpaceShip::FatalHit() { OpenReviveOffer(); }

bool CareerSpaceShip::OtherTrigger(engine::GameObject& other) {
  if (!other.CompareTag("FinishLine")) return false;
  // The finish line completes the level whatever else is up, the shield included; never while
  // the ship is down (its fall, the revive offer, the video): the level waits for the answer.
  if (!dead && !deadoncollider && gameObject().activeSelf()) WinGame();
  return true;
}

void CareerSpaceShip::Passed(engine::GameObject& scoreCollider) {
  if (dead) return;
  const engine::GameObject* event = scoreCollider.parent();
  if (!event || run::ship_rules::EventPoints(event->tag()) == 0) return;
  CareerCoins += kCoinsPerEvent;
  run::PlayChecks::Scored(*event);
}

void CareerSpaceShip::Death() {
  if (dead) return;
  player_data::CoinScript::coin_amount = 0;
  // The run coins go with the level: what the checks counted as paid goes too.
  run::PlayChecks::RunStarted();
  EndRun();
  // The engine trail stops with the ship.
  if (auto* trail = gameObject().GetComponentInChildren<engine::ParticleSystem>())
    trail->gameObject().SetActive(false);
}

void CareerSpaceShip::DeactivateSpaceshipLoadScene() {
  Time().timeScale = 1;
  Time().fixedDeltaTime = 0.02;
  gameObject().SetActive(false);
  if (LevelManagerScript) LevelManagerScript->SetDeath();
  ShowResult();
}

void CareerSpaceShip::ShowResult() {
  for (engine::GameObject* o : {LevelFinishPanel.get(), questPanel.get(), questButton.get()})
    if (o) o->SetActive(true);
}

void CareerSpaceShip::WinGame() {
  const int before = SyncedVariables::CareerLevel;
  if (ButtonLeft) ButtonLeft->SetActive(false);
  if (ButtonRight) ButtonRight->SetActive(false);
  if (soundTrackAudioSource) soundTrackAudioSource->Stop();
  gameObject().SetActive(false);
  if (LevelManagerScript) LevelManagerScript->SetWin();
  const int level = LevelSetter::SelectedLevel;
  if (level == 4 && !SyncedVariables::GoogleRateUs && rateUs) rateUs->SetActive(true);
  // The random-skin offer shows the result panel when it closes; a holder with no offer in it
  // would leave the player with nothing to press, so the result shows at once then.
  if (level == before + 1 && level % 10 == 0 && RandomSkinButton &&
      RandomSkinButton->childCount() > 0) {
    RandomSkinButton->SetActive(true);
    return;
  }
  // The rating panel, when shown, shows the result panel when it closes.
  if (!rateUs || !rateUs->activeSelf()) ShowResult();
}

}  // namespace career
