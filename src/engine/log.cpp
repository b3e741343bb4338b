#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::function<void(std::string_view)> g_sink;
}  // namespace

void Log(std::string_view line) {
  std::lock_guard lock(g_mutex);
  if (g_sink) { g_sink(line); return; }
  std::fprintf(stderr, "orbelia: %.*s\n", static_cast<int>(line.size()), line.data());
}

std::function<void(std::string_view)> SetLogSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(g_mutex);
  auto old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

}  // namespace engine
