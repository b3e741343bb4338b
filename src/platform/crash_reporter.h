#pragma once
// Crash reporting: a check that what reporting needs is in place, then the default instance, whose
// creation starts reporting.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,        // turned off on this device
  UnavailableInvalid,         // what is there cannot be used (e.g. not a folder)
  UnavailableMissing,         // absent and could not be provided
  UnavailablePermission,      // present but not writable by us
  UnavailableUpdating,        // being updated; try again later
  UnavailableUpdateRequired,  // too old to be used
  UnavailableOther,
};

// "Available", "UnavailablePermission", ...
std::string_view StatusName(DependencyStatus status);

class CrashReporter {
 public:
  using CheckDone = std::function<void(DependencyStatus)>;
  virtual ~CrashReporter() = default;
  // Returns at once; `done` runs later on a worker thread owned by the reporter, never on the
  // caller's thread, so it must not touch game state.
  virtual void CheckAndFixDependencies(CheckDone done) = 0;
  // Gets the default instance, creating it (and so starting crash reporting) on the first call.
  // True when crash reporting is on.
  virtual bool DefaultInstance() = 0;
  // What the last check found wrong, in words ("<folder> is not a folder"); empty when nothing
  // is known beyond the status.
  virtual std::string Problem() const { return ""; }
};

// Reports go to <dataDir>/crashes/crash-<UTC time>.txt: the signal, the time and a backtrace,
// written from the signal handler, after which the process still dies of the signal.
class DesktopCrashReporter final : public CrashReporter {
 public:
  explicit DesktopCrashReporter(std::string dataDir);
  // Joins the worker after its queued checks have run. Handlers stay installed: they write to a
  // folder recorded for the whole process, not to this object.
  ~DesktopCrashReporter() override;
  DesktopCrashReporter(const DesktopCrashReporter&) = delete;
  DesktopCrashReporter& operator=(const DesktopCrashReporter&) = delete;

  void CheckAndFixDependencies(CheckDone done) override;
  bool DefaultInstance() override;
  std::string Problem() const override;

  std::string CrashFolder() const { return dataDir_ + "/crashes"; }
  // The check itself, on the calling thread.
  DependencyStatus CheckNow() const;

 private:
  void RunWorker();

  std::string dataDir_;
  mutable std::mutex problemMutex_;
  mutable std::string problem_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<CheckDone> queue_;
  bool stopping_ = false;
  bool started_ = false;
  std::thread worker_;
};

}  // namespace platform
