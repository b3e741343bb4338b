#include "platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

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

std::mutex g_failuresMutex;
SaveFailures g_failures;

void RecordSaveFailure(const std::string& path, const std::string& error) {
  std::lock_guard lock(g_failuresMutex);
  ++g_failures.count;
  g_failures.path = path;
  g_failures.error = error;
}

// The pid of "<anything>.tmp-<pid>", or 0.
pid_t TemporaryOwner(const std::string& name) {
  const auto at = name.rfind(".tmp-");
  if (at == std::string::npos || at + 5 >= name.size() || name.size() - at - 5 > 9) return 0;
  pid_t pid = 0;
  for (size_t i = at + 5; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

}  // namespace

std::string TemporaryName(const std::string& path) {
  return path + ".tmp-" + std::to_string(::getpid());
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = TemporaryOwner(it->path().filename().string());
    if (owner <= 0 || !it->is_regular_file(ec)) continue;
    // kill(pid, 0) fails with ESRCH only when no such process exists.
    const bool gone = owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH);
    if (gone && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

SaveFailures SaveFailuresSoFar() {
  std::lock_guard lock(g_failuresMutex);
  return g_failures;
}

namespace {

// The first half of an atomic write: `contents` whole in this process's temporary file beside
// `path`, flushed to disk. False with a reason when it could not be (and then no file is left).
bool WriteTemporary(const std::string& path, std::string_view contents, std::string* error) {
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
  const std::string tmp = TemporaryName(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Errno("cannot write " + tmp));
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : Errno("cannot write " + tmp);
  ::close(fd);
  if (!written) {
    ::unlink(tmp.c_str());
    return fail(writeError);
  }
  return true;
}

// The second half: the flushed temporary file renamed over `path`. The folder is not flushed here.
bool ReplaceWithTemporary(const std::string& path, std::string* error) {
  const std::string tmp = TemporaryName(path);
  if (!ReplaceableTarget(path, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) == 0) return true;
  if (error) *error = Errno("cannot replace " + path);
  ::unlink(tmp.c_str());
  return false;
}

}  // namespace

bool ReplaceableTarget(const std::string& path, std::string* error) {
  struct stat st {};
  // Nothing there (or no way to it): the write itself then says what is wrong.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  if (error) *error = path + " is not a regular file; it is left as it is";
  return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  if (!ReplaceableTarget(path, error)) return false;
  if (!WriteTemporary(path, contents, error) || !ReplaceWithTemporary(path, error)) return false;
  SyncFolder(fs::path(path).parent_path());
  return true;
}

ReadStatus ReadWholeFile(const std::string& path, std::string* contents, std::string* error,
                         std::size_t maxBytes) {
  auto fail = [&](ReadStatus status, std::string why) {
    if (error) *error = std::move(why);
    return status;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    return fail(ReadStatus::Failed, Errno("cannot read " + path));
  }
  // A folder is nothing a save can be read from, but it is no damaged file either: it stays.
  if (S_ISDIR(st.st_mode))
    return fail(ReadStatus::Failed, "cannot read " + path + ": it is a folder");
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Damaged, path + " is not a regular file");
  // Non-blocking, so that whatever was swapped in between the check and the open (a pipe, a
  // device) cannot hang the start; the check is then repeated on what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    return fail(ReadStatus::Failed, Errno("cannot read " + path));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return fail(ReadStatus::Failed, Errno("cannot read " + path));
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Damaged, path + " is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    return fail(ReadStatus::Damaged,
                path + " is too large (" + std::to_string(st.st_size) + " bytes)");
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadStatus::Failed, Errno("cannot read " + path));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > maxBytes)
      return fail(ReadStatus::Damaged, path + " is too large");  // grew while read
  }
  *contents = std::move(text);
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
  for (int n = 2; fs::exists(name, ec) && n < 1000; ++n)
    name = path + ".bad-" + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), name.c_str()) != 0) return "";
  return name;
}

SafeFile::Loaded SafeFile::Load(const std::function<bool(const std::string&)>& parse) {
  const std::pair<std::string, Loaded> copies[] = {{path_, Loaded::Main},
                                                   {backupPath(), Loaded::Backup}};
  for (const auto& [file, which] : copies) {
    std::string text, error;
    const ReadStatus status = ReadWholeFile(file, &text, &error, maxBytes_);
    if (status == ReadStatus::Missing) continue;
    if (status == ReadStatus::Failed) {
      engine::Log(error + "; trying the other copy");
      continue;
    }
    if (status == ReadStatus::Ok && parse(text)) return which;
    const std::string aside = SetAside(file);
    const std::string why = status == ReadStatus::Damaged ? " (" + error + ")" : "";
    engine::Log(file + " is damaged" + why + "; kept as " +
                (aside.empty() ? std::string("is (could not be moved)") : aside));
  }
  return Loaded::Fresh;
}

bool SafeFile::BothCopiesHold(std::string_view contents) const {
  if (written_.empty() || contents != written_) return false;
  // Read back, since anything may have changed them since (a damaged disk, another program): a
  // read is far cheaper than the flushes it saves.
  for (const std::string& copy : {path_, backupPath()}) {
    std::string text;
    if (ReadWholeFile(copy, &text, nullptr, maxBytes_) != ReadStatus::Ok || text != contents)
      return false;
  }
  return true;
}

bool SafeFile::Save(std::string_view contents) {
  if (BothCopiesHold(contents)) return true;
  written_.clear();
  std::string error;
  if (!WriteTemporary(path_, contents, &error)) {
    RecordSaveFailure(path_, error);
    // Saves come every second or so; the log says it once, and the program tells the player.
    if (!failing_) engine::Log("could not save: " + error);
    failing_ = true;
    return false;
  }
  // Both copies are whole on disk before either is renamed into place, and each rename is atomic,
  // so a crash anywhere leaves each copy old or new and never part of one: the folder is then
  // flushed once for the two renames, where writing the copies one after the other flushed it
  // twice. Saves come once a coin while coins are claimed.
  std::string backupError;
  const bool backupReady = WriteTemporary(backupPath(), contents, &backupError);
  if (!ReplaceWithTemporary(path_, &error)) {
    if (backupReady) ::unlink(TemporaryName(backupPath()).c_str());
    RecordSaveFailure(path_, error);
    if (!failing_) engine::Log("could not save: " + error);
    failing_ = true;
    return false;
  }
  if (failing_) engine::Log("saving to " + path_ + " works again");
  failing_ = false;
  if (backupReady && ReplaceWithTemporary(backupPath(), &backupError))
    written_ = contents;
  else
    engine::Log("could not write the second copy: " + backupError);
  SyncFolder(fs::path(path_).parent_path());
  return true;
}

}  // namespace platform
