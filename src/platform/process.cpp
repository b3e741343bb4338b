/*
 * Every start goes through Spawn, which turns an argument vector into a posix_spawnp call and
 * reports a failure as -1. SpawnWatched adds an in-memory file for the child's output and a
 * detached thread that waits for the child, logs that output and then calls back. Text taken from
 * arguments or output passes through Printable before it is logged.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace platform {

namespace {

// Starts argv[0]; with `output` >= 0, the child's stdout and stderr go there.
int Spawn(const std::vector<std::string>& argv, int output) {
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow from argv's strings, which stay alive until the spawn call returns; the
  // null pushed next ends the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
  }
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    engine::Log("cannot start " + Printable(argv.front()) + ": " + std::strerror(error));
    return -1;
  }
  return static_cast<int>(pid);
}

}  // namespace

int SpawnProgram(const std::vector<std::string>& argv) { return Spawn(argv, -1); }

bool SpawnWatched(const std::vector<std::string>& argv, Finished done) {
  // A file in memory rather than a pipe: whatever the opener leaves running (a viewer inherits its
  // output) can go on writing there without ever blocking or being killed by a closed pipe.
  const int output = ::memfd_create("orbelia-child-output", MFD_CLOEXEC);
  // Without a memory file, output is -1 and the child still starts, on the inherited stdout and
  // stderr.
  const int pid = Spawn(argv, output);
  if (pid < 0) {
    if (output >= 0) ::close(output);
    return false;
  }
  const std::string name = Printable(argv.front(), 64);
  std::thread([pid, output, name, done = std::move(done)] {
    int status = 0;
    while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
    if (output >= 0) {
      std::string text;
      char buf[4096];
      ssize_t n = 0;
      // The child's writes moved the offset it shares with this descriptor, so pread names its
      // own, from 0. Reading stops once 65536 bytes are held.
      for (off_t at = 0;
           (n = ::pread(output, buf, sizeof buf, at)) > 0 && text.size() < (64u << 10); at += n)
        text.append(buf, static_cast<size_t>(n));
      ::close(output);
      // "a\n\nb" logs "a" and "b": the empty line has end == start and is skipped.
      for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
          engine::LogDetail(name + ": " + Printable(text.substr(start, end - start)));
        start = end + 1;
      }
    }
    if (done) done(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }).detach();
  return true;
}

bool SpawnDetached(const std::vector<std::string>& argv) { return SpawnWatched(argv, nullptr); }

std::string Printable(const std::string& s, std::size_t limit) {
  std::string out;
  out.reserve(std::min(s.size(), limit));
  // As unsigned char, UTF-8 bytes from 0x80 up stay intact; a signed one would be negative and
  // become '?'.
  for (unsigned char c : s.substr(0, limit))
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

}  // namespace platform
