/*
 * Hands a share request to the desktop in two separate steps: the text goes to the clipboard
 * callback, then the picture's path is checked and passed to the opener. A failure in either step
 * is logged and leaves its flag false, and a failed copy does not stop the picture. The opener's
 * exit status arrives later, through a callback that only logs.
 */
#include "platform/share_sheet.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace platform {
namespace {

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// Compares whole parts between slashes, so "/a/../b" is caught and "/a..b" is not.
bool HasDotDotPart(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(Clipboard clipboard, Opener opener)
    : clipboard_(std::move(clipboard)), opener_(std::move(opener)) {}

std::string DesktopShareSheet::CheckPicturePath(const std::string& path) {
  if (path.empty()) return "no path";
  // Absolute, so it can never be read as an option of the opener.
  if (path.front() != '/') return "not an absolute path";
  for (char c : path)
    if (IsControl(c)) return "control characters in the path";
  if (HasDotDotPart(path)) return "\"..\" in the path";
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes the next check.
  if (::stat(path.c_str(), &st) != 0) return std::string("cannot read it: ") + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return "";
}

ShareResult DesktopShareSheet::Share(const ShareRequest& request) {
  ShareResult result;
  // The callback is tested before the call, because calling an empty std::function throws.
  result.textCopied = !request.text.empty() && clipboard_ && clipboard_(request.text);
  if (!request.text.empty() && !result.textCopied)
    engine::Log("share: the text could not be put on the clipboard");

  if (request.file.empty()) {
    if (result.textCopied)
      engine::Log("share \"" + Printable(request.subject) + "\": the text is on the clipboard");
    return result;
  }
  const std::string why = CheckPicturePath(request.file);
  if (!why.empty()) {
    engine::Log("share: not opening " + Printable(request.file) + ": " + why);
    return result;
  }
  // The picture is said to be open only once the opener says so; what it printed is in the log.
  const std::string subject = Printable(request.subject), file = request.file;
  // Holds copies of its strings, since it may run on another thread after Share has returned and
  // the request is gone.
  const auto done = [subject, file, copied = result.textCopied](int status) {
    if (status == 0)
      engine::Log("share \"" + subject + "\": " + file + " is open in the file opener" +
                  (copied ? ", the text is on the clipboard" : ""));
    else
      engine::Log("share: the file opener could not show " + file + " (exit status " +
                  std::to_string(status) + "; its output is in the log)" +
                  (copied ? "; the text is on the clipboard" : ""));
  };
  if (!opener_ || !opener_({kFileOpener, request.file}, done)) {
    engine::Log("share: could not open " + request.file + " with " + kFileOpener);
    return result;
  }
  // Handed to the opener: whether it could show the picture is told when it has ended.
  result.pictureOpened = true;
  return result;
}

}  // namespace platform
