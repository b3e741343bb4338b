#pragma once

namespace app {
// The whole program: parses the command line, opens the backend, runs the frame loop.
int Main(int argc, char** argv);
}  // namespace app
