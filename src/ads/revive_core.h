#pragma once
// The revive offer every run shares: a heart that empties in 5 s of game time, a video to come
// back. Each run's offer is its own class (its own shared `Revive`) and adds, in one place each,
// what its run needs (CRTP hooks on Self, empty by default):
//   void Opened(Spawner&)    after the scene is cleared and the spawner paused
//   void Revived(Spawner&)   before the spawner runs again
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/event.h"
#include "platform/rewarded_ads.h"
#include "run/run_services.h"

namespace ads {

template <class Self, class Spawner, class Ship, class Lanes>
class ReviveCore : public engine::Behaviour<Self>, public run::ReviveOffer {
 public:
  static inline bool Revive = false;
  engine::Ref<engine::Image> HeartFill;          // scene
  engine::Ref<engine::GameObject> eventSpawner;  // scene
  engine::Ref<engine::GameObject> spaceShip;     // scene
  engine::Ref<engine::GameObject> SwipeManager;  // scene
  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
  float DefaultSpaceshipY = 0;

  void SetRevive() override;
  bool Answerable() const override;
  void Decline() override { Skip(); }
  void WatchAD();
  void Skip();
  void GiveReward();

  void FixedUpdate() override;

  void Opened(Spawner& /*spawner*/) {}
  void Revived(Spawner& /*spawner*/) {}

 protected:
  Spawner* TheSpawner() const;
  Ship* TheShip() const;

 private:
  // The heart's parent's parent.
  engine::GameObject* OfferPanel() const;
  void HideOfferPanel();

  // One pair per watch press; they go with the component, so a video closing after the run has
  // ended calls nothing here.
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace ads
