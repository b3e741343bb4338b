#include "app/log_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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
  std::FILE* file = file_;
  auto previous = std::make_shared<std::function<void(std::string_view)>>();
  // The sink runs under the log's own lock, so the file needs none. Each line is flushed: a
  // crash keeps what came before it.
  *previous = engine::SetLogSink([file, previous](std::string_view line) {
    const std::string out = engine::LogLine(line);
    if (*previous)
      (*previous)(line);
    else
      std::fprintf(stderr, "%s\n", out.c_str());
    std::fprintf(file, "%s\n", out.c_str());
    std::fflush(file);
  });
  previous_ = *previous;
  sinkSet_ = true;
  return true;
}

void LogFile::Note(std::string_view line) {
  if (!file_) return;
  std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}

LogFile::~LogFile() {
  if (sinkSet_) engine::SetLogSink(previous_);
  if (file_) std::fclose(file_);
}

}  // namespace app
