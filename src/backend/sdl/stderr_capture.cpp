/*
 * Points file descriptor 2 at an unlinked temporary file, then restores it and splits what the
 * file caught into lines. saved_ doubles as the sign that a capture is running, so a second
 * Finish, such as the destructor's, returns nothing.
 */
#include "backend/sdl/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace backend::sdl {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  // A file, not a pipe: a library that prints more than a pipe holds would block on it.
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/orbelia-stderr-XXXXXX";
  file_ = ::mkstemp(path.data());
  if (file_ < 0) return;
  ::unlink(path.c_str());
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    ::close(file_);
    saved_ = file_ = -1;
  }
}

std::vector<std::string> StderrCapture::Finish() {
  std::vector<std::string> lines;
  if (saved_ < 0) return lines;
  // Flushed while descriptor 2 still leads to the file, so that text held in stdio's buffer is
  // caught and not printed after the switch.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  ::lseek(file_, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(file_);
  file_ = -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

StderrCapture::~StderrCapture() {
  Finish();
  if (file_ >= 0) ::close(file_);
}

}  // namespace backend::sdl
