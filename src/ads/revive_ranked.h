#pragma once
// The revive offer of the ranked run: a heart that empties in 5 s, a video to come back.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/event.h"
#include "platform/rewarded_ads.h"
#include "run/run_services.h"

namespace run {
class EventSpawner;
class Spaceship;
}  // namespace run

namespace ads {

class ReviveRanked final : public engine::Behaviour<ReviveRanked>, public run::ReviveOffer {
 public:
  static inline bool Revive = false;
  engine::Ref<engine::Image> HeartFill;          // scene
  engine::Ref<engine::GameObject> eventSpawner;  // scene
  engine::Ref<engine::GameObject> spaceShip;     // scene
  engine::Ref<engine::GameObject> SwipeManager;  // scene
  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
  float DefaultSpaceshipY = 0;

  void SetRevive() override;
  void WatchAD();
  void Skip();
  void GiveReward();

  void FixedUpdate() override;

 private:
  run::EventSpawner* Spawner() const;
  run::Spaceship* Ship() const;
  // The heart's parent's parent.
  engine::GameObject* OfferPanel() const;
  void HideOfferPanel();

  // One pair per watch press; they go with the component, so a video closing after the run has
  // ended calls nothing here.
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace ads
