#pragma once
// Files the player's progress lives in. Every write goes whole to a temporary file, is flushed and
// renamed over the old one, so a crash at any moment leaves either the old or the new contents.
// A second copy, written the same way after the first, stands in when the first is damaged.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes `contents` to `path` atomically (temporary file, fsync, rename, fsync of the folder),
// creating the parent folders. False with a reason in *error when it could not.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

enum class ReadStatus { Ok, Missing, Failed };
ReadStatus ReadWholeFile(const std::string& path, std::string* contents, std::string* error);

// Renames a damaged file to "<path>.bad-<time>[-n]" so nobody overwrites it; returns the new name,
// or "" when it could not be moved.
std::string SetAside(const std::string& path);

class SafeFile {
 public:
  explicit SafeFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }

  enum class Loaded { Fresh, Main, Backup };
  // Hands the text of the main copy, else of the backup, to `parse`, which returns false when the
  // text is not a valid file. A copy that fails is set aside and logged. Fresh: neither copy was
  // usable (or there was none), and the caller keeps its defaults.
  Loaded Load(const std::function<bool(const std::string&)>& parse);
  // Both copies, main first; false (and a log line) when the main copy could not be written.
  bool Save(std::string_view contents);

 private:
  std::string path_;
};

}  // namespace platform
