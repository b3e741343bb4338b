#include "ads/revive_ranked.h"

#include <algorithm>
#include <string>

#include "ads/ad_mob.h"
#include "engine/animation.h"
#include "engine/world.h"
#include "run/event_spawner.h"
#include "run/player_controller.h"
#include "run/spaceship.h"

namespace ads {

run::EventSpawner* ReviveRanked::Spawner() const {
  return eventSpawner ? eventSpawner->GetComponent<run::EventSpawner>() : nullptr;
}

run::Spaceship* ReviveRanked::Ship() const {
  return spaceShip ? spaceShip->GetComponent<run::Spaceship>() : nullptr;
}

engine::GameObject* ReviveRanked::OfferPanel() const {
  if (!HeartFill) return nullptr;
  engine::GameObject* panel = &HeartFill->gameObject();
  for (int up = 0; up < 2 && panel->parent(); ++up) panel = panel->parent();
  return panel;
}

void ReviveRanked::HideOfferPanel() {
  if (engine::GameObject* panel = OfferPanel()) panel->SetActive(false);
}

void ReviveRanked::SetRevive() {
  run::EventSpawner* spawner = Spawner();
  if (spawner) {
    std::vector<std::string> tags;
    for (const engine::GameObject* event : spawner->Events)
      if (event && std::find(tags.begin(), tags.end(), event->tag) == tags.end())
        tags.push_back(event->tag);
    for (const std::string& tag : tags)
      for (engine::GameObject* o : world().FindGameObjectsWithTag(tag)) world().Destroy(*o);
  }
  Revive = false;
  if (spawner) spawner->ActiveSpawner = false;
  if (HeartFill) HeartFill->fillAmount = 1.f;
  if (spaceShip) DefaultSpaceshipY = spaceShip->Position().y;
  if (run::Spaceship* ship = Ship()) ship->DeathFX();
}

void ReviveRanked::FixedUpdate() {
  if (!HeartFill) return;
  const float drop = static_cast<float>(Time().fixedDeltaTime * 0.2);
  HeartFill->fillAmount = std::max(0.f, HeartFill->fillAmount - drop);
  // Shown in the hierarchy, so a panel already hidden (by Skip, or by this very branch) ends the
  // run only once.
  if (HeartFill->fillAmount == 0.f && HeartFill->gameObject().activeInHierarchy()) {
    HideOfferPanel();
    if (!Revive)
      if (run::Spaceship* ship = Ship()) ship->Death();
  }
}

void ReviveRanked::Skip() {
  HideOfferPanel();
  if (!Revive)
    if (run::Spaceship* ship = Ship()) ship->Death();
}

void ReviveRanked::WatchAD() {
  rewardBasedVideo = AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  subscriptions_.push_back(rewardBasedVideo->OnAdClosed.Add([] { AdMob::requestAd(); }));
  subscriptions_.push_back(rewardBasedVideo->OnUserEarnedReward.Add([this] { GiveReward(); }));
}

void ReviveRanked::GiveReward() {
  Revive = true;
  if (run::EventSpawner* spawner = Spawner()) spawner->ActiveSpawner = true;
  gameObject().SetActive(false);
  if (run::Spaceship* ship = Ship()) ship->ReactivateSoundtrack();
  if (SwipeManager) {
    auto* lanes = SwipeManager->GetComponent<run::PlayerController>();
    if (!lanes)
      lanes = SwipeManager->GetComponentInChildren<run::PlayerController>(/*includeHidden=*/true);
    if (lanes) lanes->desiredLane = 1;
  }
  if (spaceShip) {
    // The fall may still be playing: the card stops the game mid-fall, and the clip would go on
    // moving the revived ship off the screen.
    if (auto* fall = spaceShip->GetComponent<engine::Animation>()) fall->Stop();
    spaceShip->SetPosition({0, DefaultSpaceshipY, 0});
    spaceShip->transform.localEulerAngles = {};
  }
}

}  // namespace ads
