#pragma once
// The social panel's link buttons: each opens its page and pays a one-time reward, after which a
// check mark stands in for the button.
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace player_data {
class SyncedBool;
}

namespace services {

class FacebookScript final : public engine::Behaviour<FacebookScript> {
 public:
  static inline constexpr int kReward = 300;
  static inline const std::string kSocialApp = "com.facebook.katana";
  static inline const std::string kPhotoApp = "com.instagram.android";

  engine::Ref<engine::GameObject> LikeButton;  // scene
  engine::Ref<engine::GameObject> CheckMark;   // scene

  void Awake() override;
  void RateGooglePlay();
  void FaceBookLike();
  void InstagramFollow();
  void YoutubeSubscribe();
  void ReSave();
  // Through the platform's opener; with none on the device, the link is logged.
  static void OpenLink(const std::string& url);
  // An app with exactly this Android package name is installed (none is, on a device that cannot
  // say).
  static bool checkPackageAppIsPresent(const std::string& package);

 private:
  void Reward(player_data::SyncedBool& flag);
};

}  // namespace services
