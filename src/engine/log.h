#pragma once
// Plain log lines for the platform log (stderr on the desktop). Tests may capture them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void Log(std::string_view line);
// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
std::function<void(std::string_view)> SetLogSink(std::function<void(std::string_view)> sink);

}  // namespace engine
