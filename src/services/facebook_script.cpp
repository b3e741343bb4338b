#include "services/facebook_script.h"

#include <algorithm>

#include "engine/log.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "services/build_settings.h"

namespace services {

using player_data::SyncedVariables;

void SocialPlatform::OpenLink(const std::string& url) {
  if (openLink) {
    openLink(url);
    return;
  }
  engine::Log("cannot open " + url + ": no link opener on this device");
}

std::vector<std::string> SocialPlatform::InstalledPackages() {
  return installedPackages ? installedPackages() : std::vector<std::string>{};
}

void FacebookScript::Awake() {
  const engine::GameObject* parent = gameObject().parent();
  if (!parent) return;
  struct Row {
    const char* name;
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
  SocialPlatform::OpenLink(settings::kStoreLink);
  Reward(SyncedVariables::GoogleRateUs);
}

void FacebookScript::FaceBookLike() {
  SocialPlatform::OpenLink(checkPackageAppIsPresent(kSocialApp) ? settings::kSocialPageAppLink
                                                                 : settings::kSocialPageWebLink);
  Reward(SyncedVariables::facebookLikePage);
}

void FacebookScript::InstagramFollow() {
  SocialPlatform::OpenLink(checkPackageAppIsPresent(kPhotoApp) ? settings::kPhotoAccountAppLink
                                                                : settings::kPhotoAccountWebLink);
  Reward(SyncedVariables::InstagramFollowVar);
}

void FacebookScript::YoutubeSubscribe() {
  SocialPlatform::OpenLink(settings::kVideoChannelWebLink);
  Reward(SyncedVariables::YoutubeSubscribeVar);
}

void FacebookScript::Reward(player_data::SyncedBool& flag) {
  // The link opens whatever the player then does outside; the reward is paid on the first press.
  if (flag) return;
  SyncedVariables::CoinWallet += kReward;
  flag = true;
  player_data::SaveAndReSave(*this);
}

void FacebookScript::ReSave() {
  if (LikeButton) LikeButton->SetActive(false);
  if (CheckMark) CheckMark->SetActive(true);
  SyncedVariables::Save();
}

bool FacebookScript::checkPackageAppIsPresent(const std::string& package) {
  const std::vector<std::string> installed = SocialPlatform::InstalledPackages();
  return std::find(installed.begin(), installed.end(), package) != installed.end();
}

void FacebookScript::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(LikeButton);
  map.Remap(CheckMark);
}

}  // namespace services
