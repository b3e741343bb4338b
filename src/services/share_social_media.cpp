#include "services/share_social_media.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/services.h"
#include "platform/share_sheet.h"
#include "player_data/synced_variables.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"

namespace services {

void ShareSocialMedia::Awake() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
}

void ShareSocialMedia::ShareScore() { StartRoutine(TakeScreenshotAndShare()); }

std::string ShareSocialMedia::ShareText(int highScore) {
  return kTextLead + std::to_string(highScore);
}

std::string ShareSocialMedia::ImagePath() {
  const std::string& cache = platform::Current().cacheDir;
  if (cache.empty()) return "";
  // The share sheet takes absolute paths only.
  std::error_code ec;
  const std::filesystem::path full =
      std::filesystem::absolute(std::filesystem::path(cache) / kImageName, ec);
  return ec ? "" : full.lexically_normal().string();
}

engine::Routine ShareSocialMedia::TakeScreenshotAndShare() {
  const std::string path = ImagePath();
  // Set by the capture once the frame is drawn; shared, so a capture finishing after this
  // component is gone writes nowhere it should not.
  auto captured = std::make_shared<std::optional<bool>>();
  if (!path.empty()) {
    // An earlier picture must never go out with a later score, should this capture fail.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    world().CaptureScreenshot(path, [captured](bool ok) { *captured = ok; });
  }
  // The capture reads the frame after it is drawn, which is before its end.
  co_await engine::EndOfFrame();

  const bool havePicture =
      !path.empty() && captured->value_or(false) && std::filesystem::is_regular_file(path);
  if (!havePicture) engine::Log("share: no picture of the screen, sharing the text alone");
  platform::ShareSheet* sheet = platform::Current().shareSheet;
  if (!sheet) {
    engine::Log("share: no share sheet on this device");
    world().ShowNotice(kNoSheet);
    co_return;
  }
  const platform::ShareResult result =
      sheet->Share({havePicture ? path : std::string(), kSubject,
                    ShareText(player_data::SyncedVariables::highScore)});
  world().ShowNotice(ResultNotice(havePicture, result), 4.0);
}

std::string ShareSocialMedia::ResultNotice(bool hadPicture, const platform::ShareResult& result) {
  if (!result.pictureOpened && !result.textCopied)
    return "Sharing failed: no picture\nand no clipboard here";
  const std::string picture = result.pictureOpened ? "Score picture opened"
                              : hadPicture         ? "The picture could not be opened"
                                                   : "No picture of the screen";
  const std::string text =
      result.textCopied ? "Text copied to the clipboard" : "The text could not be copied";
  return picture + "\n" + text;
}

void ShareSocialMedia::ReturnHome() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  if (!LevelLoader) return;
  if (auto* loader = LevelLoader->GetComponent<screen_base::LevelLoaderScript>())
    loader->LoadNextLevel("StartMenu", 0);
}

}  // namespace services
