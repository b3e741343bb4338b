#pragma once
// A shop card's rewarded-video offer: the skin for watching a video to its end.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "platform/event.h"
#include "platform/rewarded_ads.h"

namespace shop {
class ShopImageList;
class ShopItem;
}  // namespace shop

namespace ads {

class WatchAdButton final : public engine::Behaviour<WatchAdButton> {
 public:
  static constexpr double kRecallDelay = 0.3;

  engine::Ref<shop::ShopItem> shopItem;              // scene: the card's binding
  engine::Ref<engine::GameObject> shopContainer;     // scene: carries the ShopImageList
  engine::Ref<shop::ShopImageList> shopImageScript;  // also keeps which card asked last
  std::shared_ptr<platform::RewardedAd> rewardBasedVideo;

  void Awake() override;
  void OnDestroy() override;
  void WatchAd();
  void GiveReward();
  void RecallReward();

 private:
  // With the component: a reward that arrives after the shop has closed changes nothing here.
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace ads
