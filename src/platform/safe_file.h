#pragma once
// Files the player's progress lives in. Every write goes whole to a temporary file, is flushed and
// renamed over the old one, so a crash at any moment leaves either the old or the new contents.
// A second copy, written the same way beside the first, stands in when the first is damaged.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes `contents` to `path` atomically (temporary file, fsync, rename, fsync of the folder),
// creating the parent folders. False with a reason in *error when it could not.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

// True when a write may replace `path`: nothing is there, or a regular file. Anything else (a
// device, a pipe, a link, a folder) is never replaced: false, with why in *error.
bool ReplaceableTarget(const std::string& path, std::string* error);

// A save file larger than this is damage, not data: the player's files are a few kilobytes.
inline constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

// Damaged: the path holds something no save file can be (not a regular file, larger than
// `maxBytes`); it is never opened in a way that could block, and never read whole.
enum class ReadStatus { Ok, Missing, Failed, Damaged };
ReadStatus ReadWholeFile(const std::string& path, std::string* contents, std::string* error,
                         std::size_t maxBytes = kMaxSaveFileBytes);

// The temporary file this process writes `path` through: one name per process.
std::string TemporaryName(const std::string& path);
// Removes the temporary files ("<name>.tmp-<pid>") in `folder` that a process killed mid-write
// left behind: those of processes that are gone, and this process's own, so call it before this
// process writes anything there. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Saves that failed in this process, for telling the player: how many, and the latest one.
struct SaveFailures {
  long count = 0;
  std::string path;
  std::string error;
};
SaveFailures SaveFailuresSoFar();

// Renames a damaged file to "<path>.bad-<time>[-n]" so nobody overwrites it; returns the new name,
// or "" when it could not be moved.
std::string SetAside(const std::string& path);

class SafeFile {
 public:
  // A copy larger than `maxBytes` is damage.
  explicit SafeFile(std::string path, std::size_t maxBytes = kMaxSaveFileBytes)
      : path_(std::move(path)), maxBytes_(maxBytes) {}
  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }

  enum class Loaded { Fresh, Main, Backup };
  // Hands the text of the main copy, else of the backup, to `parse`, which returns false when the
  // text is not a valid file. A copy that fails is set aside and logged. Fresh: neither copy was
  // usable (or there was none), and the caller keeps its defaults.
  Loaded Load(const std::function<bool(const std::string&)>& parse);
  // Both copies, main first; false when the main copy could not be written. A failure is logged
  // once, not at every save, until a save works again; each one is counted in SaveFailuresSoFar.
  // Contents that both copies already hold, as this file last wrote them, are not written again:
  // most saves come twice (a save and its re-save a second later) and each write costs three
  // flushes to disk (the two copies, then their folder once).
  bool Save(std::string_view contents);

 private:
  bool BothCopiesHold(std::string_view contents) const;

  std::string path_;
  std::size_t maxBytes_;
  bool failing_ = false;
  std::string written_;  // what both copies were last written with; empty when unsure
};

}  // namespace platform
