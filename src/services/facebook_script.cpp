/*
 * Runs the social link buttons: a press opens a page, then pays coins if that link's flag in
 * SyncedVariables is still unset. The same flags are read in Awake, so a button already rewarded
 * comes up as a check mark in later visits. Opening and paying are separate steps, and the result
 * of the first does not reach the second.
 */
#include "services/facebook_script.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/installed_apps.h"
#include "platform/links.h"
#include "platform/services.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"

namespace services {

using player_data::SyncedVariables;

void FacebookScript::OpenLink(const std::string& url) {
  platform::Links* links = platform::Current().links;
  engine::World* world = platform::Current().world;
  // Without an opener the call ends here, and the notice needs a world to show it. Below, OpenURL
  // stands first in the condition, so the link is tried even when there is no world.
  if (!links) {
    engine::Log("cannot open " + url + ": no link opener on this device");
    if (world) world->ShowNotice("This link could not be opened here: no web browser was found");
    return;
  }
  // A refused link has been logged by the opener; the player hears of it too, and the caller
  // goes on either way.
  if (!links->OpenURL(url) && world)
    world->ShowNotice("This link could not be opened here: no web browser was found");
}

// The parent object's name tells which link this button belongs to. Those names must match the
// table exactly: under the parent "LikeFacebook", a set facebookLikePage shows the check mark and
// hides the button, while an unlisted name changes nothing.
void FacebookScript::Awake() {
  const engine::GameObject* parent = gameObject().parent();
  if (!parent) return;
  struct Row {
    const char* name;
    // A reference, so the loop reads the live flag and not a copy.
    player_data::SyncedBool& flag;
  };
  const Row rows[] = {
      {"RateUsGoogle", SyncedVariables::GoogleRateUs},
      {"LikeFacebook", SyncedVariables::facebookLikePage},
      {"FollowInstagram", SyncedVariables::InstagramFollowVar},
      {"SubscribeYoutube", SyncedVariables::YoutubeSubscribeVar},
  };
  for (const Row& row : rows) {
    if (row.flag && parent->name == row.name) {
      if (CheckMark) CheckMark->SetActive(true);
      if (LikeButton) LikeButton->SetActive(false);
    }
  }
}

void FacebookScript::RateGooglePlay() {
  OpenLink(settings::kStoreLink);
  Reward(SyncedVariables::GoogleRateUs);
}

void FacebookScript::FaceBookLike() {
  OpenLink(checkPackageAppIsPresent(kSocialApp) ? settings::kSocialPageAppLink
                                                : settings::kSocialPageWebLink);
  Reward(SyncedVariables::facebookLikePage);
}

void FacebookScript::InstagramFollow() {
  OpenLink(checkPackageAppIsPresent(kPhotoApp) ? settings::kPhotoAccountAppLink
                                               : settings::kPhotoAccountWebLink);
  Reward(SyncedVariables::InstagramFollowVar);
}

void FacebookScript::YoutubeSubscribe() {
  OpenLink(settings::kVideoChannelWebLink);
  Reward(SyncedVariables::YoutubeSubscribeVar);
}

void FacebookScript::Reward(player_data::SyncedBool& flag) {
  // The link opens whatever the player then does outside; the reward is paid on the first press.
  if (flag) return;
  // Coins and flag both change before the save is asked for, so neither is stored without the
  // other. A wallet of 500 becomes 800 on the first press, and the second press returns above.
  SyncedVariables::CoinWallet += kReward;
  flag = true;
  player_data::SaveAndReSave(*this);
}

// Makes the same swap as Awake without looking at the parent's name, since it concerns the button
// just rewarded, then saves.
void FacebookScript::ReSave() {
  if (LikeButton) LikeButton->SetActive(false);
  if (CheckMark) CheckMark->SetActive(true);
  SyncedVariables::Save();
}

bool FacebookScript::checkPackageAppIsPresent(const std::string& package) {
  const platform::InstalledApps* apps = platform::Current().installedApps;
  // A missing app list counts as not installed, which sends the callers to the web link.
  return apps && apps->IsInstalled(package);
}

}  // namespace services
