#pragma once
// Every built-in clip and tune as a WAV file, for a designer to listen to and tools to measure.
#include <string>

namespace app {

// Writes "<name>.wav" (16-bit mono at `rate`) for every sound into `folder`, creating it.
// Prints one line per file to stdout and a reason to stderr on failure; returns the exit code.
int ExportSounds(const std::string& folder, int rate);

}  // namespace app
