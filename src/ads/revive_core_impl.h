/*
 * Carries a revive offer from opening to answer. SetRevive clears the field, pauses the spawner
 * and refills the heart, which FixedUpdate then drains. An empty heart or Skip hides the panel and
 * calls the ship's Death, while a reward earned through WatchAD reaches GiveReward, which restarts
 * the spawner and puts the ship back. The static Revive flag links these paths: once the reward
 * sets it, neither ending calls Death.
 */
#pragma once
// The definitions of ReviveCore, included by the one file of each offer that instantiates it.
#include <algorithm>
#include <string>

#include "ads/ad_mob.h"
#include "ads/revive_core.h"
#include "engine/animation.h"
#include "engine/world.h"

namespace ads {

template <class Self, class Spawner, class Ship, class Lanes>
Spawner* ReviveCore<Self, Spawner, Ship, Lanes>::TheSpawner() const {
  return eventSpawner ? eventSpawner->template GetComponent<Spawner>() : nullptr;
}

template <class Self, class Spawner, class Ship, class Lanes>
Ship* ReviveCore<Self, Spawner, Ship, Lanes>::TheShip() const {
  return spaceShip ? spaceShip->template GetComponent<Ship>() : nullptr;
}

template <class Self, class Spawner, class Ship, class Lanes>
engine::GameObject* ReviveCore<Self, Spawner, Ship, Lanes>::OfferPanel() const {
  if (!HeartFill) return nullptr;
  engine::GameObject* panel = &HeartFill->gameObject();
  // Climbs two levels at most and stops early at a root, so a heart with one parent yields that
  // parent and a heart with none yields itself.
  for (int up = 0; up < 2 && panel->parent(); ++up) panel = panel->parent();
  return panel;
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::HideOfferPanel() {
  if (engine::GameObject* panel = OfferPanel()) panel->SetActive(false);
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::SetRevive() {
  Spawner* spawner = TheSpawner();
  if (spawner) {
    std::vector<std::string> tags;
    // Several events may share a tag; keeping each tag once means one world search per tag. The
    // search destroys whatever carries the tag, wherever it came from.
    for (const engine::GameObject* event : spawner->Events)
      if (event && std::find(tags.begin(), tags.end(), event->tag()) == tags.end())
        tags.push_back(event->tag());
    for (const std::string& tag : tags)
      for (engine::GameObject* o : this->world().FindGameObjectsWithTag(tag))
        this->world().Destroy(*o);
  }
  // The flag is static and outlives the offer, so a reward from an earlier one would otherwise
  // suppress Death in this one.
  Revive = false;
  if (spawner) spawner->ActiveSpawner = false;
  if (HeartFill) HeartFill->fillAmount = 1.f;
  if (spawner) static_cast<Self&>(*this).Opened(*spawner);
  // Saved before DeathFX can move the ship, because GiveReward puts it back at this height.
  if (spaceShip) DefaultSpaceshipY = spaceShip->Position().y;
  if (Ship* ship = TheShip()) ship->DeathFX();
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::FixedUpdate() {
  if (!HeartFill) return;
  // With a fixed step of 0.02 s the drop is 0.004, so a full heart takes about 250 steps.
  const float drop = static_cast<float>(this->Time().fixedDeltaTime * 0.2);
  // The clamp lands on exactly 0, which the equality test below relies on.
  HeartFill->fillAmount = std::max(0.f, HeartFill->fillAmount - drop);
  // Shown in the hierarchy, so a panel already hidden (by Skip, or by this very branch) ends the
  // run only once.
  if (HeartFill->fillAmount == 0.f && HeartFill->gameObject().activeInHierarchy()) {
    HideOfferPanel();
    if (!Revive)
      if (Ship* ship = TheShip()) ship->Death();
  }
}

template <class Self, class Spawner, class Ship, class Lanes>
bool ReviveCore<Self, Spawner, Ship, Lanes>::Answerable() const {
  return this->enabled && HeartFill && HeartFill->gameObject().activeInHierarchy();
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::Skip() {
  HideOfferPanel();
  if (!Revive)
    if (Ship* ship = TheShip()) ship->Death();
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::WatchAD() {
  // Holding a share keeps this video alive when its closing makes requestAd replace the shared
  // pointer.
  rewardBasedVideo = AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  subscriptions_.push_back(rewardBasedVideo->OnAdClosed.Add([] { AdMob::requestAd(); }));
  subscriptions_.push_back(rewardBasedVideo->OnUserEarnedReward.Add([this] { GiveReward(); }));
}

template <class Self, class Spawner, class Ship, class Lanes>
void ReviveCore<Self, Spawner, Ship, Lanes>::GiveReward() {
  Revive = true;
  Spawner* spawner = TheSpawner();
  if (spawner) static_cast<Self&>(*this).Revived(*spawner);
  if (spawner) spawner->ActiveSpawner = true;
  this->gameObject().SetActive(false);
  if (Ship* ship = TheShip()) ship->ReactivateSoundtrack();
  if (SwipeManager) {
    auto* lanes = SwipeManager->template GetComponent<Lanes>();
    if (!lanes)
      lanes = SwipeManager->template GetComponentInChildren<Lanes>(/*includeHidden=*/true);
    if (lanes) lanes->desiredLane = 1;
  }
  if (spaceShip) {
    // The fall may still be playing: the card stops the game mid-fall, and the clip would go on
    // moving the revived ship off the screen.
    if (auto* fall = spaceShip->template GetComponent<engine::Animation>()) fall->Stop();
    spaceShip->SetPosition({0, DefaultSpaceshipY, 0});
    spaceShip->transform.localEulerAngles = {};
  }
}

}  // namespace ads
