#pragma once
// The system share sheet: a picture, a subject and a text handed to whatever the player picks.
// It says what it managed to hand on; what the player does next it never learns.
#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace platform {

struct ShareRequest {
  std::string file;  // absolute path of the picture; empty shares the text alone
  std::string subject;
  std::string text;
};

// What the device did with a request, for the one line the player is shown.
struct ShareResult {
  bool pictureOpened = false;  // the picture is open where the player can pass it on
  bool textCopied = false;     // the text is on the clipboard
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual ShareResult Share(const ShareRequest& request) = 0;
};

// The desktop has no share sheet: the text goes to the clipboard and the picture opens in the
// system's file opener, from where the player passes both on.
class DesktopShareSheet final : public ShareSheet {
 public:
  // Puts the text on the clipboard; false when it could not.
  using Clipboard = std::function<bool(const std::string& text)>;
  // Starts a program found on PATH with this argument vector (argv[0] is the program), false when
  // it could not; `done` gets its exit status once it has ended, on any thread.
  using Opener = std::function<bool(const std::vector<std::string>& argv, Finished done)>;

  static inline const std::string kFileOpener = "xdg-open";

  explicit DesktopShareSheet(Clipboard clipboard, Opener opener = SpawnWatched);
  ShareResult Share(const ShareRequest& request) override;

  // Why the opener must not be given this path, or empty when it may: an absolute path without
  // control characters or ".." parts, naming an existing regular file.
  static std::string CheckPicturePath(const std::string& path);

 private:
  Clipboard clipboard_;
  Opener opener_;
};

}  // namespace platform
