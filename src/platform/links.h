#pragma once
// Opening a link in whatever the system uses for it (a browser, the store app).
#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace platform {

class Links {
 public:
  virtual ~Links() = default;
  // False when the link was refused or nothing could be started to open it.
  virtual bool OpenURL(const std::string& url) = 0;
};

// The desktop hands web and store links to the system's URL opener as one argument of an
// argument vector: no shell ever reads the link, and a link of any other scheme (file:, app
// schemes, javascript:, anything malformed) is refused before anything starts.
class DesktopLinks final : public Links {
 public:
  // Starts a program found on PATH with this argument vector (argv[0] is the program).
  using Opener = std::function<bool(const std::vector<std::string>& argv)>;

  static inline const std::string kUrlOpener = "xdg-open";

  explicit DesktopLinks(Opener opener = SpawnDetached);
  bool OpenURL(const std::string& url) override;

  // Why this link must not be opened, or empty when it may: scheme http, https or market
  // (any case), something after "scheme://", no spaces or control characters, at most 2048 bytes.
  static std::string CheckUrl(const std::string& url);

 private:
  Opener opener_;
};

}  // namespace platform
