#include "platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/log.h"

extern char** environ;

namespace platform {

namespace {

constexpr size_t kMaxUrl = 2048;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// For the log: a refused link may hold anything.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

}  // namespace

DesktopLinks::DesktopLinks(Opener opener) : opener_(std::move(opener)) {}

std::string DesktopLinks::CheckUrl(const std::string& url) {
  if (url.empty()) return "empty";
  if (url.size() > kMaxUrl) return "too long";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "holds a space or a control character";
  const size_t sep = url.find("://");
  if (sep == std::string::npos) return "no scheme";
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme != "http" && scheme != "https" && scheme != "market") return "scheme not allowed";
  if (url.size() == sep + 3 || url[sep + 3] == '/') return "nothing after the scheme";
  return "";
}

int DesktopLinks::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    engine::Log("cannot start " + Printable(argv.front()) + ": " + std::strerror(error));
    return -1;
  }
  return static_cast<int>(pid);
}

bool DesktopLinks::DefaultOpener(const std::vector<std::string>& argv) {
  const int pid = Spawn(argv);
  if (pid < 0) return false;
  // The opener hands the link on and exits; reaping it off the main thread leaves no zombie.
  std::thread([pid] { ::waitpid(static_cast<pid_t>(pid), nullptr, 0); }).detach();
  return true;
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
