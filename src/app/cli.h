#pragma once
// The command line of `orbelia`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool help = false;
  bool version = false;
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  std::string dataDir;                // empty: $XDG_DATA_HOME/orbelia
  std::optional<std::uint64_t> seed;  // empty: a seed from the clock
  bool headless = false;
  bool fast = false;
  double seconds = 0;      // 0: run until the window closes
  std::string screenshot;  // PNG of the last frame
  std::string scene;       // empty: the first screen
  int level = 0;           // with --scene CareerMode: the career level to play; 0: the first open
  std::string servicesDb;  // empty: services.db in the data folder
  bool printSave = false;  // print the player's data as JSON and exit
  bool stats = false;      // frame times, memory and assets held, one line at exit
  bool check = false;      // play checks every frame; a breach makes the exit status 4
  bool autoplay = false;   // the built-in pilot plays; a summary line at the end
  std::string record;      // the ranked run played is recorded to this file
  std::string replay;      // a recorded run to play back
  std::string draw;  // headless drawing: "all", "sparse" (one frame in sixty) or "none"; empty: as
                     // the mode draws
  std::string exportSounds;  // write every clip and tune as WAV into this folder and exit
  int exportRate = 0;        // the rate to write them at; 0: the audio device's
  std::string exportIcon;    // write the icon at every desktop size into this folder and exit
  std::string ads =
      "sponsor";  // rewarded videos: "sponsor" (the game's own card) or "none" (no ads)
};

// Parses the arguments after the program name. On a bad flag or value returns nothing and puts a
// one-line reason in *error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

std::string UsageText();

}  // namespace app
