#pragma once
// The social panel's link buttons: each opens its page and pays a one-time reward, after which a
// check mark stands in for the button.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace player_data {
class SyncedBool;
}

namespace services {

// How the social components reach the system: opening a link, and the installed apps by Android
// package name. Unset, a link is logged and not opened, and no app counts as installed.
struct SocialPlatform {
  static inline std::function<void(const std::string& url)> openLink;
  static inline std::function<std::vector<std::string>()> installedPackages;

  static void OpenLink(const std::string& url);
  static std::vector<std::string> InstalledPackages();
};

class FacebookScript final : public engine::Behaviour<FacebookScript> {
 public:
  static inline constexpr int kReward = 300;
  static inline const std::string kSocialApp = "com.facebook.katana";
  static inline const std::string kPhotoApp = "com.instagram.android";

  engine::GameObject* LikeButton = nullptr;  // scene
  engine::GameObject* CheckMark = nullptr;   // scene

  void Awake() override;
  void RateGooglePlay();
  void FaceBookLike();
  void InstagramFollow();
  void YoutubeSubscribe();
  void ReSave();
  static bool checkPackageAppIsPresent(const std::string& package);
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void Reward(player_data::SyncedBool& flag);
};

}  // namespace services
