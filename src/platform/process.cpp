/*
 * Starts a program directly from an argument vector and returns its pid; the detached form also
 * gives the waiting to a thread, so its caller never blocks.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace platform {

int SpawnProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // The error number is the return value, not errno.
  if (error != 0) {
    engine::Log("cannot start " + Printable(argv.front()) + ": " + std::strerror(error));
    return -1;
  }
  return static_cast<int>(pid);
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  const int pid = SpawnProgram(argv);
  if (pid < 0) return false;
  std::thread([pid] { ::waitpid(static_cast<pid_t>(pid), nullptr, 0); }).detach();
  return true;
}

std::string Printable(const std::string& s, std::size_t limit) {
  std::string out;
  out.reserve(std::min(s.size(), limit));
  // Read as unsigned, bytes from 0x80 up are not negative, so UTF-8 text passes unchanged.
  for (unsigned char c : s.substr(0, limit))
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

}  // namespace platform
