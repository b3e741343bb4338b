/*
 * Follows a career level from its opening hint to its result and pays out the level's coins. While
 * the ship flies, physics steps compare the level bar's fill with two thresholds to award stars.
 * The ship then reports a win or a death, which fills in the result panel and, on a win, may raise
 * the saved career level. The free claim and the rewarded video share one flag, so whichever pays
 * first shuts out the other.
 */
#include "career/level_manager.h"

#include <string>

#include "ads/ad_mob.h"
#include "career/career_space_ship.h"
#include "career/level_setter.h"
#include "engine/input.h"
#include "engine/world.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace career {
namespace {

using player_data::SyncedVariables;

// Scene references may be unset, so null is accepted here and callers need no check of their own.
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

engine::GameObject* ButtonOf(const engine::Text* label) {
  return label ? label->gameObject().parent() : nullptr;
}

// Marks a claim button used: its overlay shown and the button no longer pressable.
void MarkUsed(engine::GameObject* button, int overlayChild) {
  if (!button) return;
  Show(button->GetChild(overlayChild), true);
  if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

void Disable(engine::GameObject* button) {
  if (button)
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

}  // namespace

// SelectedLevel is static, so the choice made before the scene loaded is still there to read.
void LevelManager::Awake() {
  if (LevelSetter::SelectedLevel == 1) Show(TutorialImage, true);
  if (LevelText) LevelText->text = "Level " + std::to_string(LevelSetter::SelectedLevel);
  SyncedVariables::Save();
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
}

void LevelManager::Update() {
  const engine::InputState& in = world().Input();
  // A first new touch; on the desktop the first click or lane key stands for it.
  const bool touched = in.touchCount() == 1 && in.touches()[0].phase == engine::TouchPhase::Began;
  const bool desktop = in.GetMouseButtonDown(0) || in.GetKeyDown(engine::Key::Left) ||
                       in.GetKeyDown(engine::Key::Right) || in.GetKeyDown(engine::Key::A) ||
                       in.GetKeyDown(engine::Key::D);
  if (touched || desktop) Show(TutorialImage, false);
}

void LevelManager::FixedUpdate() {
  if (!LevelFillBar) return;
  const float fill = LevelFillBar->fillAmount;
  // The particle object's active flag doubles as the record that this star was awarded, so burst
  // and sound come once although the fill stays above the threshold on later steps.
  if (fill >= kFirstStarAt && StarsParticleSystem && !StarsParticleSystem->activeSelf()) {
    StarsParticleSystem->SetActive(true);
    if (SFXPlayerScript) SFXPlayerScript->PlayStarSFX();
    LightStar(1);
  }
  // Only the burst and sound happen here: the last star turns gold in SetWin, so a ship lost at a
  // fill of 0.98 does not get it.
  if (fill >= kSecondStarAt && StarsParticleSystem2 && !StarsParticleSystem2->activeSelf()) {
    StarsParticleSystem2->SetActive(true);
    if (SFXPlayerScript) SFXPlayerScript->PlayStarSFX();
  }
}

void LevelManager::LightStar(int index) {
  // Only the upper bound is tested; callers pass 0, 1 or 2.
  if (index < int(stars.size()) && stars[size_t(index)]) stars[size_t(index)]->picture = goldStar;
}

engine::GameObject* LevelManager::NextButton() const {
  return lockPlay ? lockPlay->parent() : nullptr;
}

// Ten credited events at 3 coins each give 30, so the labels offer 30 free and 60 for the video.
// With no coins both buttons are spent at once.
void LevelManager::SetClaimText() {
  const int coins = CareerSpaceShip::CareerCoins;
  if (FreeClaimText) FreeClaimText->text = "Claim\n" + std::to_string(coins);
  if (AdClaimText) AdClaimText->text = "Claim\n" + std::to_string(2 * coins);
  if (coins == 0) MarkClaimsUsed();
}

void LevelManager::MarkClaimsUsed() {
  MarkUsed(ButtonOf(FreeClaimText), kFreeUsedChild);
  MarkUsed(ButtonOf(AdClaimText), kAdUsedChild);
}

void LevelManager::SetDeath() {
  SetClaimText();
  Show(pauseButton, false);
  Show(eventSpawner, false);
  if (LevelCompleteText) LevelCompleteText->text = "Level Failed";
  if (LevelFillBar) Show(LevelFillBar->gameObject().parent(), false);
  // The first star is lit on a loss too; the tint below then fades all of them, lit or not.
  LightStar(0);
  for (engine::Image* star : stars)
    if (star) star->color = kFailedStarTint;
  Disable(NextButton());
  Show(QuestPanel, true);
}

void LevelManager::SetWin() {
  SetClaimText();
  Show(pauseButton, false);
  if (LevelFillBar) Show(LevelFillBar->gameObject().parent(), false);
  if (LevelCompleteText) LevelCompleteText->text = "Level Complete";
  if (SFXPlayerScript) SFXPlayerScript->PlayFireworkSFX();
  LightStar(0);
  LightStar(2);
  // The last level has no successor, so its next button is disabled and the lock stays on.
  if (LevelSetter::SelectedLevel == LevelSetter::kLevels)
    Disable(NextButton());
  else
    Show(lockPlay, false);
  // Only the next level in order raises the career; a replay changes nothing.
  if (LevelSetter::SelectedLevel == SyncedVariables::CareerLevel + 1) {
    // With CareerLevel at 6, winning level 7 stores 7, while winning level 5 again leaves 6.
    // CareerSpaceShip::WinGame reads the old value before calling SetWin, to recognise a first
    // completion.
    SyncedVariables::CareerLevel = SyncedVariables::CareerLevel + 1;
    SyncedVariables::Save();
  }
  Show(Fireworks, true);
  Show(QuestPanel, true);
}

void LevelManager::FreeCollect() {
  if (claimed_) return;
  claimed_ = true;
  const int coins = CareerSpaceShip::CareerCoins;
  run::PlayChecks::LevelCoinsClaimed(coins, coins, gameObject());
  SyncedVariables::CoinWallet += coins;
  SyncedVariables::Save();
  Show(FreeCoinSpawner, true);
  if (SFXPlayerScript) SFXPlayerScript->PlayAwardBoxSFX();
  MarkClaimsUsed();
}

void LevelManager::AdCollect() {
  // Fetched anew on each press, because the shared video may have been replaced since the last
  // one.
  rewardBasedVideo = ads::AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  if (SFXPlayerScript) SFXPlayerScript->PlayAwardBoxSFX();
  // The handlers belong to the video shown: one closed early is followed by a new one, whose
  // reward pays as well (GiveReward still pays once).
  if (subscribedTo_ == rewardBasedVideo) return;
  // Holding a share keeps the old video alive, so a new one cannot reuse its address and be
  // mistaken for it in the test above.
  subscribedTo_ = rewardBasedVideo;
  // Held by this component: a video closing after the scene has gone calls nothing here.
  subscriptions_.push_back(rewardBasedVideo->OnAdClosed.Add([this] { HandleRewardedAdClosed(); }));
  subscriptions_.push_back(
      rewardBasedVideo->OnUserEarnedReward.Add([this] { HandleUserEarnedReward(); }));
}

// Closing only requests another video; payment hangs on the earned-reward event.
void LevelManager::HandleRewardedAdClosed() { ads::AdMob::requestAd(); }

void LevelManager::HandleUserEarnedReward() { GiveReward(); }

void LevelManager::GiveReward() {
  // One reward credits the claim once, and not after the free claim.
  if (claimed_) return;
  claimed_ = true;
  const int coins = 2 * CareerSpaceShip::CareerCoins;
  // The check receives both the doubled payout and the coins actually earned, such as 60 and 30.
  run::PlayChecks::LevelCoinsClaimed(coins, CareerSpaceShip::CareerCoins, gameObject());
  SyncedVariables::CoinWallet += coins;
  SyncedVariables::Save();
  MarkClaimsUsed();
  Show(AdCoinSpawner, true);
}

void LevelManager::Load(const std::string& scene) {
  if (LevelLoader)
    if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
      loader->LoadNextLevel(scene, 0);
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

void LevelManager::BackToMenu() { Load("StartMenu"); }

void LevelManager::RetryLevel() { Load("CareerMode"); }

void LevelManager::NextLevel() {
  // Raised before loading, since the same scene is loaded again and reads its level from here.
  LevelSetter::SelectedLevel += 1;
  Load("CareerMode");
}

void LevelManager::ReSave() { SyncedVariables::Save(); }

}  // namespace career
