#pragma once
// The game-over screen's share and home buttons: the share button hands a picture of the screen
// and the best score to the system's share sheet.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace platform {
struct ShareResult;
}
namespace screen_base {
class SFXPlayer;
}

namespace services {

class ShareSocialMedia final : public engine::Behaviour<ShareSocialMedia> {
 public:
  static inline const std::string kImageName = "sharedImage.png";
  static inline const std::string kSubject = "This is my score";
  static inline const std::string kTextLead = "My highscore on Orbelia is ";
  static inline const std::string kNoSheet = "Sharing is not available here";

  engine::Ref<engine::GameObject> LevelLoader;          // scene: carries the transition loader
  engine::Ref<engine::GameObject> SFXPlayer;            // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;  // taken from SFXPlayer

  void Awake() override;
  void ShareScore();
  void ReturnHome();
  // The share text for a best score.
  static std::string ShareText(int highScore);
  // Where the picture goes: the cache folder's "sharedImage.png" as an absolute path, or empty
  // with no cache folder.
  static std::string ImagePath();
  // The one line the player gets: what was opened and copied, or what failed.
  static std::string ResultNotice(bool hadPicture, const platform::ShareResult& result);

 private:
  engine::Routine TakeScreenshotAndShare();
};

}  // namespace services
