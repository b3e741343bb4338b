#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool ParseInt(const std::string& s, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseSeed(const std::string& s, std::uint64_t* out) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

bool ParseSeconds(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0 || v > 1e6) return false;
  *out = v;
  return true;
}

bool ParseCareerLevel(const std::string& s, int* out) {
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 50) return false;
  *out = v;
  return true;
}

bool ParseWindow(const std::string& s, int* w, int* h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(s.substr(0, x), 100, 16384, &a) || !ParseInt(s.substr(x + 1), 100, 16384, &b))
    return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine cl;
  bool windowGiven = false, adsGiven = false;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::optional<CommandLine>();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag's value may follow as the next argument or after "=".
    std::string flag = a, value;
    bool inlineValue = false;
    if (a.rfind("--", 0) == 0) {
      if (auto eq = a.find('='); eq != std::string::npos) {
        flag = a.substr(0, eq);
        value = a.substr(eq + 1);
        inlineValue = true;
      }
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    auto noValue = [&]() { return !inlineValue; };

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.help = true;
    } else if (flag == "--version") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.version = true;
    } else if (flag == "--fullscreen") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.fullscreen = true;
    } else if (flag == "--headless") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.headless = true;
    } else if (flag == "--fast") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.fast = true;
    } else if (flag == "--window") {
      windowGiven = true;
      if (!takeValue()) return fail("--window needs a size, such as 540x960");
      if (!ParseWindow(value, &cl.windowWidth, &cl.windowHeight))
        return fail("--window: '" + value +
                    "' is not a size such as 540x960 (100 to 16384 each way)");
    } else if (flag == "--data-dir") {
      if (!takeValue() || value.empty()) return fail("--data-dir needs a folder");
      cl.dataDir = value;
    } else if (flag == "--seed") {
      std::uint64_t s = 0;
      if (!takeValue()) return fail("--seed needs a number");
      if (!ParseSeed(value, &s))
        return fail("--seed: '" + value + "' is not a whole number from 0");
      cl.seed = s;
    } else if (flag == "--seconds") {
      if (!takeValue()) return fail("--seconds needs a number of seconds");
      if (!ParseSeconds(value, &cl.seconds))
        return fail("--seconds: '" + value + "' is not a positive number");
    } else if (flag == "--screenshot") {
      if (!takeValue() || value.empty()) return fail("--screenshot needs a file name");
      cl.screenshot = value;
    } else if (flag == "--check") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.check = true;
    } else if (flag == "--stats") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.stats = true;
    } else if (flag == "--autoplay") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.autoplay = true;
    } else if (flag == "--print-save") {
      if (!noValue()) return fail(flag + " takes no value");
      cl.printSave = true;
    } else if (flag == "--services-db") {
      if (!takeValue() || value.empty()) return fail("--services-db needs a database file");
      cl.servicesDb = value;
    } else if (flag == "--ads") {
      adsGiven = true;
      if (!takeValue()) return fail("--ads needs sponsor or none");
      if (value != "sponsor" && value != "none")
        return fail("--ads: '" + value + "' is not sponsor or none");
      cl.ads = value;
    } else if (flag == "--record") {
      if (!takeValue() || value.empty()) return fail("--record needs a file name");
      cl.record = value;
    } else if (flag == "--replay") {
      if (!takeValue() || value.empty()) return fail("--replay needs a recorded run's file");
      cl.replay = value;
    } else if (flag == "--draw") {
      if (!takeValue()) return fail("--draw needs all, sparse or none");
      if (value != "all" && value != "sparse" && value != "none")
        return fail("--draw: '" + value + "' is not all, sparse or none");
      cl.draw = value;
    } else if (flag == "--export-sounds") {
      if (!takeValue() || value.empty()) return fail("--export-sounds needs a folder");
      cl.exportSounds = value;
    } else if (flag == "--export-icon") {
      if (!takeValue() || value.empty()) return fail("--export-icon needs a folder");
      cl.exportIcon = value;
    } else if (flag == "--export-rate") {
      double hz = 0;
      if (!takeValue() || !ParseSeconds(value, &hz) || hz != std::floor(hz) || hz < 8000 ||
          hz > 192000)
        return fail("--export-rate needs a whole number of Hz from 8000 to 192000");
      cl.exportRate = int(hz);
    } else if (flag == "--scene") {
      if (!takeValue() || value.empty()) return fail("--scene needs a scene name");
      cl.scene = value;
    } else if (flag == "--level") {
      if (!takeValue()) return fail("--level needs a career level from 1 to 50");
      if (!ParseCareerLevel(value, &cl.level))
        return fail("--level: '" + value + "' is not a career level from 1 to 50");
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  if (cl.exportRate && cl.exportSounds.empty())
    return fail("--export-rate works only with --export-sounds");
#ifndef __EMSCRIPTEN__  // the page runs fast frames in its own canvas
  if (cl.fast && !cl.headless) return fail("--fast works only with --headless");
#endif
  if (cl.level != 0 && cl.scene != "CareerMode")
    return fail("--level works only with --scene CareerMode");
  if (!cl.draw.empty() && !cl.headless) return fail("--draw works only with --headless");
  if (!cl.record.empty() && !cl.scene.empty())
    return fail("--record starts in the ranked run; drop --scene");
  if (!cl.replay.empty()) {
    // Everything that shapes play comes from the recording.
    const std::pair<bool, const char*> clashes[] = {{!cl.record.empty(), "--record"},
                                                    {cl.seed.has_value(), "--seed"},
                                                    {!cl.scene.empty(), "--scene"},
                                                    {cl.autoplay, "--autoplay"},
                                                    {cl.fast, "--fast"},
                                                    {!cl.dataDir.empty(), "--data-dir"},
                                                    {!cl.servicesDb.empty(), "--services-db"},
                                                    {cl.seconds > 0, "--seconds"},
                                                    {cl.printSave, "--print-save"},
                                                    {windowGiven, "--window"},
                                                    {adsGiven, "--ads"}};
    for (const auto& [given, name] : clashes)
      if (given) return fail(std::string("--replay plays what was recorded; it takes no ") + name);
  }
  return cl;
}

std::string UsageText() {
  return "Usage: orbelia [options]\n"
         "\n"
         "Options:\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "  --window WxH       window size in points (default 540x960)\n"
         "  --fullscreen       start in full screen (F11 toggles)\n"
         "  --data-dir DIR     where saves live (default $XDG_DATA_HOME/orbelia)\n"
         "  --seed N           seed of the game's random numbers, to repeat a run exactly\n"
         "  --headless         no window and no sound (offscreen drawing)\n"
         "  --fast             with --headless: frames back to back on a 1/60 s clock\n"
         "  --seconds S        quit after S seconds\n"
         "  --screenshot FILE  write the last frame to FILE as PNG\n"
         "  --scene NAME       start in the named scene\n"
         "  --level N          with --scene CareerMode: play career level N (1 to 50; default the\n"
         "                     first level not yet completed)\n"
         "  --services-db PATH  the game-services database (default: services.db in the data\n"
         "                     folder); two data folders sharing one are two devices of one\n"
         "                     account\n"
         "  --check            check the rules of a run every frame; a breach is a line, and the "
         "exit\n"
         "                     status is 4 (always on with --autoplay --headless --fast)\n"
         "  --autoplay         the built-in pilot plays ranked runs; prints a summary at the end\n"
         "  --stats            print frame times, memory and the pictures and sounds held at exit\n"
         "  --print-save       print the player's data (synced variables merged with the cloud\n"
         "                     copy, and the settings) as JSON and exit; writes nothing\n"
         "  --export-sounds DIR  write every sound and tune to DIR as WAV, at the audio "
         "device's\n"
         "                     rate, and exit (--export-rate HZ: at another rate)\n"
         "  --export-icon DIR  write the icon at every desktop size to DIR/NxN/apps and exit\n"
         "  --ads sponsor|none  rewarded videos: the game's own sponsor card (default), or\n"
         "                     none at all (every video fails to load)\n"
         "  --record FILE      play one ranked run and record it to FILE (to send with a bug "
         "report)\n"
         "  --replay FILE      play a recorded run back (in a window, or with --headless as fast "
         "as\n"
         "                     it goes) and check that it ends as it was recorded\n"
         "  --draw all|sparse|none  with --headless: which frames are drawn besides those read (a\n"
         "                     screenshot, the last frame): all, one in sixty, or none (default)\n"
         "\n"
         "Keys: Escape back, Left/Right or A/D lanes, P pause, Up/Down and Enter through the\n"
         "menus, F11 full screen, F12 screenshot (left, right, back and pause can be moved on\n"
         "the options page). A game controller plays too: d-pad or stick, A, B, Start.\n"
         "\n"
         "Every line the program logs also goes to orbelia.log in the data folder (the two runs\n"
         "before as orbelia.1.log and orbelia.2.log).\n";
}

}  // namespace app
