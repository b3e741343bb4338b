#pragma once
// Plain log lines for the platform log (stderr on the desktop). Tests may capture them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void Log(std::string_view line);
// The line as stderr shows it: the program's name once in front, whether or not the caller
// already wrote it.
std::string LogLine(std::string_view line);
// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
std::function<void(std::string_view)> SetLogSink(std::function<void(std::string_view)> sink);

// A detail for the log file only, such as what a system library printed on its own: the console
// keeps the one clear line the program writes about it. Dropped while no detail sink is set.
void LogDetail(std::string_view line);
std::function<void(std::string_view)> SetDetailSink(std::function<void(std::string_view)> sink);

}  // namespace engine
