/*
 * Checks a link's text, then hands it to the opener as a plain argument. OpenURL runs CheckUrl
 * first, and only an empty reason lets the link through; a refusal or a failed start is logged and
 * returns false.
 */
#include "platform/links.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/log.h"

namespace platform {

namespace {

constexpr size_t kMaxUrl = 2048;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

DesktopLinks::DesktopLinks(Opener opener) : opener_(std::move(opener)) {}

std::string DesktopLinks::CheckUrl(const std::string& url) {
  if (url.empty()) return "empty";
  if (url.size() > kMaxUrl) return "too long";
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not negative and pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "holds a space or a control character";
  const size_t sep = url.find("://");
  if (sep == std::string::npos) return "no scheme";
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme != "http" && scheme != "https" && scheme != "market") return "scheme not allowed";
  // For https, sep is 5, so the text must go on at index 8, and not with another slash.
  if (url.size() == sep + 3 || url[sep + 3] == '/') return "nothing after the scheme";
  return "";
}

bool DesktopLinks::OpenURL(const std::string& url) {
  const std::string why = CheckUrl(url);
  if (!why.empty()) {
    engine::Log("link not opened (" + why + "): " + Printable(url));
    return false;
  }
  if (!opener_ || !opener_({kUrlOpener, url})) {
    engine::Log("link could not be opened: " + Printable(url));
    return false;
  }
  return true;
}

}  // namespace platform
