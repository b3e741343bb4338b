#include "progression/random_skin.h"

#include <algorithm>
#include <list>

#include "ads/ad_mob.h"
#include "engine/world.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "progression/level_system.h"
#include "progression/skin_won_card.h"
#include "services/game_services.h"
#include "shop/random_roll.h"

namespace progression {
namespace {

using player_data::SyncedVariables;

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The handlers of the videos the offers have shown. They outlive the offer, since a reward may
// come after the screen has moved on; each pair goes when its video closes, so a later showing of
// the same video by another screen grants nothing here.
struct WatchedVideo {
  platform::Subscription reward, closed;
  bool granted = false;
};
std::list<WatchedVideo>& Watched() {
  static std::list<WatchedVideo> watched;
  return watched;
}

}  // namespace

void GrantRandomSkin(const std::string& skin) {
  services::GameServices::SetSpaceShip(skin);
  SyncedVariables::DefaultSkinCounter += 1;
  SyncedVariables::Save();
}

std::string RandomSkinOffer::Drawn() const {
  return RandomSkinImage ? RandomSkinImage->picture : "";
}

bool RandomSkinOffer::Roll(engine::Random& rng) {
  const int i = shop::RollRandomSkin(
      DefaultSkins,
      [](const std::string& name) { return services::GameServices::GetSpaceShip(name) != 0; }, rng);
  if (i < 0) return false;
  if (RandomSkinImage) RandomSkinImage->picture = DefaultSkins[size_t(i)];
  return true;
}

bool RandomSkinOffer::Countdown(double step) {
  if (!CircleProgress) return false;
  CircleProgress->fillAmount = CircleProgress->fillAmount - kEmptyPerSecond * float(step);
  return CircleProgress->fillAmount == 0.f && CircleProgress->gameObject().activeInHierarchy();
}

void RandomSkinOffer::HideRingAndSkip() {
  if (CircleProgress) CircleProgress->gameObject().SetActive(false);
  Show(SkipAdButton, false);
}

void RandomSkinOffer::ShowVideo(engine::Component& self, void (*reSave)(engine::Component&)) {
  rewardBasedVideo = ads::AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  const bool shown = rewardBasedVideo->IsLoaded();
  if (shown) rewardBasedVideo->Show();
  std::list<WatchedVideo>& watched = Watched();
  auto it = watched.emplace(watched.end());
  it->closed = rewardBasedVideo->OnAdClosed.Add([it] {
    ads::AdMob::requestAd();
    Watched().erase(it);
  });
  // A video that was not loaded did not play: whatever a later showing earns is not this offer's.
  if (!shown) return;
  const std::string skin = Drawn();
  engine::Component* offer = &self;
  RandomSkinOffer* me = this;
  const engine::AliveWatch alive = self.Watch();
  it->reward = rewardBasedVideo->OnUserEarnedReward.Add([it, skin, offer, me, alive, reSave] {
    if (it->granted) return;
    it->granted = true;
    GrantRandomSkin(skin);
    if (alive.expired()) return;
    reSave(*offer);
    if (auto* card = me->WonCard ? me->WonCard->GetComponent<SkinWonCard>() : nullptr)
      card->Show(skin);
  });
}

// ---- the result screen ----

void RandomSkinControllerScript::Awake() {
  if (player_data::Settings().GetInt(player_data::keys::RoundsPlayed) != 10 ||
      SyncedVariables::DefaultSkinCounter > 11)
    return;
  // The rest of the screen steps back first: an offer with nothing to offer hands back at once,
  // when it is shown.
  Show(claimButton, false);
  Show(AwardBox.get(), false);
  Show(ClaimController.get(), false);
  Show(WatchAd.get(), true);
  Show(SkipAd.get(), true);
}

void RandomSkinButton::Awake() {
  if (CircleProgress) CircleProgress->fillAmount = 1;
  // Every random skin owned: the screen goes on as after a skip.
  if (!Roll(Rng())) SkipAd();
}

void RandomSkinButton::ShowCratesIfLevelledUp() {
  Show(CrateBackground, true);
  Show(claimButton, false);
  Show(AwardBox.get(), false);
  Show(highscore, false);
  Show(score, false);
}

void RandomSkinButton::FixedUpdate() {
  if (!Countdown(Time().fixedDeltaTime)) return;
  HideRingAndSkip();
  if (LevelSystem::LevelUp) {
    ShowCratesIfLevelledUp();
  } else {
    // Whatever the coin count: a claim of nothing still ends on the play button.
    Show(claimButton, true);
    Show(AwardBox.get(), true);
    Show(ClaimController.get(), true);
  }
  gameObject().SetActive(false);
}

void RandomSkinButton::WatchAd() {
  ShowVideo(*this, [](engine::Component& c) { c.Invoke(&RandomSkinButton::ReSave, 1.0); });
  HideRingAndSkip();
  HandOver();
}

void RandomSkinButton::SkipAd() {
  HideRingAndSkip();
  HandOver();
}

void RandomSkinButton::HandOver() {
  if (LevelSystem::LevelUp) {
    ShowCratesIfLevelledUp();
  } else {
    Show(coincontroller.get(), true);
    Show(ClaimController.get(), true);
    const bool coins = player_data::CoinScript::coin_amount != 0;
    Show(claimButton, coins);
    Show(AwardBox.get(), coins);
    Show(playButton, !coins);
    Show(SkipButton, false);
  }
  // The offer is over: its card goes with its ring.
  gameObject().SetActive(false);
}

void RandomSkinButton::ReSave() { SyncedVariables::Save(); }

// ---- the career ----

void CareerRandomSkinButton::Awake() {
  Show(SkipAdButton, true);
  if (CircleProgress) CircleProgress->fillAmount = 1;
  if (!Roll(Rng())) SkipAd();
}

void CareerRandomSkinButton::FixedUpdate() {
  if (Countdown(Time().fixedDeltaTime)) End();
}

void CareerRandomSkinButton::WatchAd() {
  ShowVideo(*this, [](engine::Component& c) { c.Invoke(&CareerRandomSkinButton::ReSave, 1.0); });
  End();
}

void CareerRandomSkinButton::SkipAd() { End(); }

void CareerRandomSkinButton::End() {
  HideRingAndSkip();
  Show(levelPanel.get(), true);
  gameObject().SetActive(false);
}

void CareerRandomSkinButton::ReSave() { SyncedVariables::Save(); }

void CareerRandomSkinController::Awake() {
  if (SyncedVariables::CareerLevel == 9 && SelectedLevel && *SelectedLevel == 10)
    Show(RandomSkinButton.get(), true);
}

}  // namespace progression
