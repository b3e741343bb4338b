/*
 * Copies logged lines to a file by installing sinks in the engine, while log lines still reach the
 * earlier sink or stderr. Open rotates the old files, writes the first part of the head and hooks
 * the sinks. Lines then wait in memory until FinishHead completes the head and releases them. The
 * destructor puts the earlier sinks back before it closes the file they write to.
 */
#include "app/log_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/log.h"

namespace app {
namespace {

std::string Numbered(const std::string& dataDir, int n) {
  return n == 0 ? LogFile::PathIn(dataDir) : dataDir + "/orbelia." + std::to_string(n) + ".log";
}

void Rotate(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove(Numbered(dataDir, LogFile::kKeptRuns - 1), ec);
  // Goes from the oldest file to the newest so that each target name is already free: 1 moves to
  // 2, then 0 moves to 1.
  for (int n = LogFile::kKeptRuns - 2; n >= 0; --n)
    if (fs::exists(Numbered(dataDir, n), ec))
      fs::rename(Numbered(dataDir, n), Numbered(dataDir, n + 1), ec);
}

}  // namespace

bool LogFile::Open(const std::string& dataDir, const std::string& head, std::string* error) {
  Rotate(dataDir);
  const std::string path = PathIn(dataDir);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fputs(head.c_str(), file_);
  if (!head.empty() && head.back() != '\n') std::fputc('\n', file_);
  std::fflush(file_);
  previous_ = engine::SetLogSink([this](std::string_view line) {
    if (previous_)
      previous_(line);
    else
      std::fprintf(stderr, "%s\n", engine::LogLine(line).c_str());
    Write(line);
  });
  previousDetail_ = engine::SetDetailSink([this](std::string_view line) { Write(line); });
  sinkSet_ = true;
  return true;
}

void LogFile::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (!headDone_) {
    waiting_.emplace_back(line);
    return;
  }
  // Each line is flushed: a crash keeps what came before it.
  std::fprintf(file_, "%s\n", engine::LogLine(line).c_str());
  std::fflush(file_);
}

void LogFile::FinishHead(std::string_view line) {
  if (!file_) return;
  // Held until the waiting lines are out, so that a line from another thread cannot slip in
  // between them and the head.
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
  for (const std::string& w : waiting_) std::fprintf(file_, "%s\n", engine::LogLine(w).c_str());
  waiting_.clear();
  headDone_ = true;
  std::fflush(file_);
}

LogFile::~LogFile() {
  if (sinkSet_) {
    engine::SetLogSink(previous_);
    engine::SetDetailSink(previousDetail_);
  }
  // A run that ended before its options were read still leaves its lines.
  if (file_)
    for (const std::string& w : waiting_) std::fprintf(file_, "%s\n", engine::LogLine(w).c_str());
  if (file_) std::fclose(file_);
}

}  // namespace app
