#pragma once
// Starting the system's helper programs (the URL and file openers) safely: the argument vector
// goes to the program as it stands, never through a shell, so no link or path can become a
// command.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// posix_spawnp of argv[0], found on PATH. The child's id, or -1 (and a log line) when it could
// not start; the caller reaps the child.
int SpawnProgram(const std::vector<std::string>& argv);
// SpawnProgram with the child's output kept off the console, the child reaped on a thread of its
// own so that it leaves no zombie: for openers that hand their work on and exit. Once the child
// has exited, what it printed goes to the log file (engine::LogDetail) and `done` runs with its
// exit status (-1 when a signal ended it), on that thread. False when it could not start.
using Finished = std::function<void(int exitStatus)>;
bool SpawnWatched(const std::vector<std::string>& argv, Finished done);
// SpawnWatched without asking how it ended.
bool SpawnDetached(const std::vector<std::string>& argv);
// A string as a log line may show it: control characters (which could forge or break lines)
// become '?', and at most `limit` bytes are kept.
std::string Printable(const std::string& s, std::size_t limit = 512);

}  // namespace platform
