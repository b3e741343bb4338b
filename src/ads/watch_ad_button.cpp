/*
 * Runs a shop card's video offer: a press claims the shared shop list for this card and shows the
 * ad if loaded, and the reward sets the skin, then restyles the card after a short delay.
 */
#include "ads/watch_ad_button.h"

#include "ads/ad_mob.h"
#include "shop/ownership.h"
#include "shop/skin_cards.h"

namespace ads {

void WatchAdButton::Awake() {
  shopImageScript = shopContainer ? shopContainer->GetComponent<shop::ShopImageList>() : nullptr;
}

void WatchAdButton::OnDestroy() {
  // Another card may have claimed the list since, and its claim must survive this one's end.
  if (shopImageScript && shopImageScript->videoAskedBy == this)
    shopImageScript->videoAskedBy = nullptr;
}

void WatchAdButton::WatchAd() {
  rewardBasedVideo = AdMob::rewardedVideo;
  if (!rewardBasedVideo) return;
  if (shopImageScript) shopImageScript->videoAskedBy = this;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  subscriptions_.push_back(rewardBasedVideo->OnAdClosed.Add([] { AdMob::requestAd(); }));
  subscriptions_.push_back(rewardBasedVideo->OnUserEarnedReward.Add([this] {
    // A handler left from an earlier press of this or another card wins nothing.
    if (shopImageScript && shopImageScript->videoAskedBy != this) return;
    // Cleared before the reward is given: after two presses both handlers hear one reward, the
    // first clears the claim and the second returns at the check above.
    if (shopImageScript) shopImageScript->videoAskedBy = nullptr;
    GiveReward();
  }));
}

void WatchAdButton::GiveReward() {
  if (shopItem) shop::SetSpaceShip(shopItem->name);
  Invoke(&WatchAdButton::RecallReward, kRecallDelay);
}

void WatchAdButton::RecallReward() {
  // This button sits inside the card, so the parent is what gets restyled.
  engine::GameObject* card = gameObject().parent();
  shop::TintCard(card, shop::kOwnedTint);
  shop::SetEquipState(card, "Equip");
  if (shopImageScript) shopImageScript->findSelectedAndChange();
  shop::ShowChild(card, shop::kCardBuyButton, true);
  gameObject().SetActive(false);
}

}  // namespace ads
