#include "platform/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  }
  // One temporary name per process, so two processes never write into the same temporary file.
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Errno("cannot write " + tmp));
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : Errno("cannot write " + tmp);
  ::close(fd);
  if (!written) {
    ::unlink(tmp.c_str());
    return fail(writeError);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = Errno("cannot replace " + path);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  SyncFolder(target.parent_path());
  return true;
}

ReadStatus ReadWholeFile(const std::string& path, std::string* contents, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT || !fs::exists(path)) return ReadStatus::Missing;
    if (error) *error = Errno("cannot read " + path);
    return ReadStatus::Failed;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return ReadStatus::Failed;
  }
  *contents = ss.str();
  return ReadStatus::Ok;
}

std::string SetAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string name = path + ".bad-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) && n < 1000; ++n) name = path + ".bad-" + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), name.c_str()) != 0) return "";
  return name;
}

SafeFile::Loaded SafeFile::Load(const std::function<bool(const std::string&)>& parse) {
  const std::pair<std::string, Loaded> copies[] = {{path_, Loaded::Main}, {backupPath(), Loaded::Backup}};
  for (const auto& [file, which] : copies) {
    std::string text, error;
    const ReadStatus status = ReadWholeFile(file, &text, &error);
    if (status == ReadStatus::Missing) continue;
    if (status == ReadStatus::Failed) {
      engine::Log(error + "; trying the other copy");
      continue;
    }
    if (parse(text)) return which;
    const std::string aside = SetAside(file);
    engine::Log(file + " is damaged; kept as " + (aside.empty() ? std::string("is (could not be moved)") : aside));
  }
  return Loaded::Fresh;
}

bool SafeFile::Save(std::string_view contents) {
  std::string error;
  if (!WriteFileAtomically(path_, contents, &error)) {
    engine::Log("could not save: " + error);
    return false;
  }
  if (!WriteFileAtomically(backupPath(), contents, &error)) engine::Log("could not write the second copy: " + error);
  return true;
}

}  // namespace platform
