/*
 * Sends lines under one shared mutex to a replaceable sink; a plain line with no sink set goes to
 * stderr instead, with the prefix in front.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::function<void(std::string_view)> g_sink;
std::function<void(std::string_view)> g_detailSink;
}  // namespace

constexpr std::string_view kPrefix = "orbelia: ";

// Strips all leading copies before adding one, so a line that arrives with the prefix twice still
// shows it once.
std::string LogLine(std::string_view line) {
  while (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
  return std::string(kPrefix) + std::string(line);
}

void Log(std::string_view line) {
  std::lock_guard lock(g_mutex);
  // The sink gets the line as given, without the prefix, and runs with the mutex held, so it must
  // not log or swap sinks itself.
  if (g_sink) {
    g_sink(line);
    return;
  }
  const std::string out = LogLine(line);
  std::fprintf(stderr, "%s\n", out.c_str());
}

std::function<void(std::string_view)> SetLogSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(g_mutex);
  auto old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

void LogDetail(std::string_view line) {
  std::lock_guard lock(g_mutex);
  if (g_detailSink) g_detailSink(line);
}

std::function<void(std::string_view)> SetDetailSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(g_mutex);
  auto old = std::move(g_detailSink);
  g_detailSink = std::move(sink);
  return old;
}

}  // namespace engine
