/*
 * Writes a crash report when the process dies of one of a few fatal signals, and tests beforehand
 * whether the report folder can be used. Checks are queued and answered by one worker thread,
 * started on the first request; starting the reporting itself needs no earlier check. Once
 * started, the signal handler depends on no reporter object: it reads a folder path and its index
 * from process-wide storage, so it keeps working after the reporter is destroyed. The handler
 * builds its text in fixed stack buffers and then lets the signal kill the process.
 */
#include "platform/crash_reporter.h"

#ifndef __EMSCRIPTEN__  // a browser page has no signals to catch, nor a way to walk its stack
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGBUS:
      return "SIGBUS";
    default:
      return "signal";
  }
}

// The handler may not allocate or lock, so it reads the folder from one of two fixed buffers: a
// new folder is written into the one not in use, then published by index.
char g_folders[2][PATH_MAX];
// Index into g_folders, or -1 while no folder has been recorded, in which case the handler writes
// no report.
std::atomic<int> g_folder{-1};
std::mutex g_installMutex;
// Guarded by g_installMutex. Handlers go in once per process; later installs only switch the
// folder.
bool g_installed = false;
#ifndef __EMSCRIPTEN__
// Own stack for the handler, so a stack overflow can still be reported (installing thread only).
alignas(16) char g_altStack[64 * 1024];
#endif

// Text built on the stack with no library call that could allocate.
struct Line {
  // Room for the longest folder path plus the file name added to it. Text that does not fit is
  // cut, and the buffer stays terminated.
  char buf[PATH_MAX + 128];
  size_t len = 0;
  void Add(const char* s) {
    while (*s && len + 1 < sizeof buf) buf[len++] = *s++;
    buf[len] = '\0';
  }
  // Digits come out lowest first, are padded with zeros up to width, then copied in reverse: 7
  // with width 2 is stored as '7', '0' and added as "07". The do-while makes 0 print one digit.
  void AddNumber(unsigned long v, int width = 0) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    while (n < width && n < 24) digits[n++] = '0';
    while (n && len + 1 < sizeof buf) buf[len++] = digits[--n];
    buf[len] = '\0';
  }
};

struct CivilTime {
  unsigned long year, month, day, hour, minute, second;
};

// Days-to-date arithmetic (proleptic Gregorian, UTC): gmtime is not async-signal-safe.
CivilTime CivilFromSeconds(long long secs) {
  const long long days = secs / 86400, rem = secs % 86400;
  // Counts days from 1 March of year 0 instead of 1 January 1970, so a leap day falls at the end
  // of its year. For 951782400 seconds, days is 11016 and z is 730484, giving era 4 and doe
  // 146096, the last day of a 400-year cycle.
  const long long z = days + 719468;
  const long long era = z / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so January and February are 10 and 11 and belong to the next
  // calendar year, hence the m <= 2 below. Continuing the example: yoe 399 and doy 365 give mp 11,
  // d 29, m 2 and y 2000, which is 29 February 2000.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2);
  return {static_cast<unsigned long>(y),
          static_cast<unsigned long>(m),
          static_cast<unsigned long>(d),
          static_cast<unsigned long>(rem / 3600),
          static_cast<unsigned long>(rem / 60 % 60),
          static_cast<unsigned long>(rem % 60)};
}

// A write may take only part of the data or be interrupted by a signal, so it loops from where the
// last one stopped. Any other failure ends it quietly, since a handler has nobody to tell.
void WriteAll(int fd, const char* data, size_t len) {
  while (len) {
    const ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

void OnCrash(int sig) {
  const int savedErrno = errno;
  const int folder = g_folder.load();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const CivilTime t = CivilFromSeconds(now.tv_sec);
  // Without a folder the report is skipped, but the signal is still raised again below.
  if (folder >= 0) {
    Line stamp;
    stamp.AddNumber(t.year, 4);
    stamp.AddNumber(t.month, 2);
    stamp.AddNumber(t.day, 2);
    stamp.Add("-");
    stamp.AddNumber(t.hour, 2);
    stamp.AddNumber(t.minute, 2);
    stamp.AddNumber(t.second, 2);
    int fd = -1;
    // Two crashes within one second share a stamp, so the second file gets "-2" before ".txt", and
    // so on up to "-99". O_EXCL makes an existing file fail with EEXIST instead of being
    // overwritten; any other error would repeat for every name, so the loop stops.
    for (unsigned long n = 1; n < 100 && fd < 0; ++n) {
      Line path;
      path.Add(g_folders[folder]);
      path.Add("/crash-");
      path.Add(stamp.buf);
      if (n > 1) {
        path.Add("-");
        path.AddNumber(n);
      }
      path.Add(".txt");
      fd = ::open(path.buf, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) {
      Line head;
      head.Add("Orbelia crash report\nsignal: ");
      head.Add(SignalName(sig));
      head.Add(" (");
      head.AddNumber(static_cast<unsigned long>(sig));
      head.Add(")\ntime: ");
      head.AddNumber(t.year, 4);
      head.Add("-");
      head.AddNumber(t.month, 2);
      head.Add("-");
      head.AddNumber(t.day, 2);
      head.Add("T");
      head.AddNumber(t.hour, 2);
      head.Add(":");
      head.AddNumber(t.minute, 2);
      head.Add(":");
      head.AddNumber(t.second, 2);
      head.Add("Z\npid: ");
      head.AddNumber(static_cast<unsigned long>(::getpid()));
      head.Add("\nbacktrace:\n");
      WriteAll(fd, head.buf, head.len);
#ifndef __EMSCRIPTEN__
      void* frames[64];
      const int count = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, count, fd);
#endif
      ::fsync(fd);
      ::close(fd);
    }
  }
  // Die of the same signal, so the shell and any supervisor see the real cause.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  errno = savedErrno;
  ::raise(sig);  // pending until the handler returns, then delivered with the default action
}

// Returns false only when the path with its terminator does not fit the buffer; nothing has
// changed by then.
bool InstallHandlers(const std::string& folder) {
  if (folder.size() + 1 > sizeof g_folders[0]) return false;
  std::lock_guard lock(g_installMutex);
  // The first install sees -1 and takes buffer 0; later ones alternate between 1 and 0. The index
  // is stored only after the copy, so the handler does not pick up a half-written path.
  const int next = g_folder.load() == 0 ? 1 : 0;
  std::memcpy(g_folders[next], folder.c_str(), folder.size() + 1);
  g_folder.store(next);
  if (g_installed) return true;

#ifndef __EMSCRIPTEN__
  // backtrace() loads its unwinder on first use, which allocates: do that now, not in the handler.
  void* warm[4];
  ::backtrace(warm, 4);
#endif

#ifndef __EMSCRIPTEN__
  stack_t current{};
  // An alternate stack that this thread already has is kept.
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t ours{};
    ours.ss_sp = g_altStack;
    ours.ss_size = sizeof g_altStack;
    ::sigaltstack(&ours, nullptr);
  }
#endif
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
  g_installed = true;
  return true;
}

DependencyStatus StatusFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return DependencyStatus::UnavailablePermission;
    case ENOTDIR:
    case EEXIST:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DependencyStatus::UnavailableInvalid;
    case ENOENT:
      return DependencyStatus::UnavailableMissing;
    default:
      return DependencyStatus::UnavailableOther;
  }
}

}  // namespace

std::string_view StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

DesktopCrashReporter::DesktopCrashReporter(std::string dataDir) : dataDir_(std::move(dataDir)) {}

DesktopCrashReporter::~DesktopCrashReporter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

DependencyStatus DesktopCrashReporter::CheckNow() const {
  // Records the reason and passes the status through. Success goes through it too, with an empty
  // text, which clears the problem left by an earlier check.
  auto unavailable = [this](DependencyStatus status, std::string why) {
    std::lock_guard lock(problemMutex_);
    problem_ = std::move(why);
    return status;
  };
  // An empty data folder would turn the report folder into "/crashes" at the file system root.
  if (dataDir_.empty()) return unavailable(DependencyStatus::UnavailableInvalid, "no data folder");
  const std::string folder = CrashFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A separate error code, so this query does not wipe the one from create_directories that is
  // examined next.
  std::error_code statEc;
  const auto type = fs::symlink_status(folder, statEc).type();
  if (ec && type == fs::file_type::regular)
    return unavailable(DependencyStatus::UnavailableInvalid, folder + " is not a folder");
  if (ec)
    return unavailable(StatusFromErrno(ec.value()), "cannot make " + folder + ": " + ec.message());
  if (!fs::is_directory(folder, ec))
    return unavailable(DependencyStatus::UnavailableInvalid, folder + " is not a folder");
  // Only a real write proves the folder is usable (permissions, read-only mounts, a full disk).
  const std::string probe = folder + "/.write-check-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    return unavailable(StatusFromErrno(error),
                       "cannot write in " + folder + ": " + std::strerror(error));
  }
  const bool wrote = ::write(fd, "ok", 2) == 2;
  // Saved at once, because close and unlink may change errno.
  const int writeErrno = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote)
    return unavailable(StatusFromErrno(writeErrno),
                       "cannot write in " + folder + ": " + std::strerror(writeErrno));
  return unavailable(DependencyStatus::Available, "");
}

std::string DesktopCrashReporter::Problem() const {
  std::lock_guard lock(problemMutex_);
  return problem_;
}

void DesktopCrashReporter::CheckAndFixDependencies(CheckDone done) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(done));
  // The worker starts with the first request and then stays for later ones. The mutex held here
  // keeps two callers from both starting it.
  if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  wake_.notify_one();
}

void DesktopCrashReporter::RunWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to answer
    CheckDone done = std::move(queue_.front());
    queue_.pop_front();
    // The check and the callback run unlocked, so callers can queue more checks meanwhile, and a
    // callback may do so itself without deadlock.
    lock.unlock();
    const DependencyStatus status = CheckNow();
    if (done) done(status);
    lock.lock();
  }
}

bool DesktopCrashReporter::DefaultInstance() {
  std::lock_guard lock(mutex_);
  // Set only on success, so a call after a failure tries again.
  if (started_) return true;
  std::error_code ec;
  // Absolute, so a later change of working folder does not move where reports land.
  const std::string folder = fs::absolute(CrashFolder(), ec).lexically_normal().string();
  if (!ec) fs::create_directories(folder, ec);
  if (ec || !InstallHandlers(folder)) {
    engine::Log("crash reporting not started: cannot use " + folder +
                (ec ? ": " + ec.message() : ""));
    return false;
  }
  started_ = true;
  return true;
}

}  // namespace platform
