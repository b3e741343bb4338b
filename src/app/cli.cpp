/*
 * Turns the argument list into one CommandLine, or into a single line saying why it was refused. A
 * table pairs each option's name with either a bool member to set or a function that checks and
 * stores its value, so the parsing loop knows no option by name. The loop splits name from value,
 * looks the name up and applies the entry; the small number parsers write their outputs on success
 * alone. Combinations are checked after the loop, once all options are in.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace app {
namespace {

// Both limits are included. from_chars skips no spaces, takes no plus sign and reports an empty
// string or an overflow through ec; the test on `end` refuses trailing text, so "540px" fails at
// the p.
bool ParseInt(const std::string& s, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Covers the full unsigned 64-bit range, which ParseInt's signed type cannot hold. The unsigned
// from_chars takes no minus sign, so "-1" is refused rather than wrapped.
bool ParseSeed(const std::string& s, std::uint64_t* out) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

// Accepts what strtod reads, so "1.5" and "1e3" both work. --export-rate parses with it as well,
// so a change to the upper limit affects both options.
bool ParseSeconds(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod returns infinity on overflow and also reads the words "inf" and "nan"; isfinite stops
  // all three.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0 || v > 1e6) return false;
  *out = v;
  return true;
}

bool ParseCareerLevel(const std::string& s, int* out) {
  // Three characters at most keep v at 999 or less, so the sum below cannot overflow; "050" still
  // reads as 50.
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

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height, which ParseInt refuses. Neither *w nor *h is touched unless both sides pass.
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

// A flag of the table: a switch sets its member; a flag with a value hands it to `take`, which
// returns the reason it refuses the value, or nothing. `needs` is the line when the value is
// missing (or empty, when `emptyIsMissing`).
struct Flag {
  std::string_view name, alias;
  // Non-null marks a switch, whose `needs` and `take` stay null; ParseCommandLine must therefore
  // test this member before using them.
  bool CommandLine::*on = nullptr;
  const char* needs = nullptr;
  bool emptyIsMissing = false;
  std::optional<std::string> (*take)(CommandLine&, const std::string&) = nullptr;
};

using Refusal = std::optional<std::string>;

Refusal NotA(const char* flag, const std::string& value, const char* what) {
  return std::string(flag) + ": '" + value + "' is not " + what;
}

// The member is a template argument, not a parameter, so each use is a separate plain function
// that fits `take`. It refuses nothing; the entries that use it have empty values stopped earlier
// by emptyIsMissing.
template <std::string CommandLine::*member>
Refusal Store(CommandLine& cl, const std::string& value) {
  cl.*member = value;
  return std::nullopt;
}

// A switch, or a flag with a value; `emptyIsMissing`: an empty value is refused as missing.
Flag Switch(std::string_view name, bool CommandLine::*on, std::string_view alias = {}) {
  return {name, alias, on};
}
Flag Valued(std::string_view name, const char* needs, bool emptyIsMissing,
            Refusal (*take)(CommandLine&, const std::string&)) {
  return {name, {}, nullptr, needs, emptyIsMissing, take};
}

// Where emptyIsMissing is false, an empty value reaches the entry's own check, so "--window=" is
// told that '' is not a size, instead of getting the `needs` line.
const Flag kFlags[] = {
    Switch("--help", &CommandLine::help, "-h"),
    Switch("--version", &CommandLine::version),
    Switch("--fullscreen", &CommandLine::fullscreen),
    Switch("--headless", &CommandLine::headless),
    Switch("--fast", &CommandLine::fast),
    Switch("--check", &CommandLine::check),
    Switch("--stats", &CommandLine::stats),
    Switch("--autoplay", &CommandLine::autoplay),
    Switch("--print-save", &CommandLine::printSave),
    Valued("--window", "--window needs a size, such as 540x960", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             if (ParseWindow(v, &cl.windowWidth, &cl.windowHeight)) return std::nullopt;
             return NotA("--window", v, "a size such as 540x960 (100 to 16384 each way)");
           }),
    Valued("--data-dir", "--data-dir needs a folder", true, Store<&CommandLine::dataDir>),
    Valued("--seed", "--seed needs a number", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             // Parsed into a local first, so that cl.seed gets a value only when the text is good;
             // a seed of 0 then still differs from no seed.
             std::uint64_t seed = 0;
             if (!ParseSeed(v, &seed)) return NotA("--seed", v, "a whole number from 0");
             cl.seed = seed;
             return std::nullopt;
           }),
    Valued("--seconds", "--seconds needs a number of seconds", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             if (ParseSeconds(v, &cl.seconds)) return std::nullopt;
             return NotA("--seconds", v, "a positive number");
           }),
    Valued("--screenshot", "--screenshot needs a file name", true, Store<&CommandLine::screenshot>),
    Valued("--services-db", "--services-db needs a database file", true,
           Store<&CommandLine::servicesDb>),
    Valued("--ads", "--ads needs sponsor or none", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             if (v != "sponsor" && v != "none") return NotA("--ads", v, "sponsor or none");
             cl.ads = v;
             return std::nullopt;
           }),
    Valued("--record", "--record needs a file name", true, Store<&CommandLine::record>),
    Valued("--replay", "--replay needs a recorded run's file", true, Store<&CommandLine::replay>),
    Valued("--draw", "--draw needs all, sparse or none", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             if (v != "all" && v != "sparse" && v != "none")
               return NotA("--draw", v, "all, sparse or none");
             cl.draw = v;
             return std::nullopt;
           }),
    Valued("--export-sounds", "--export-sounds needs a folder", true,
           Store<&CommandLine::exportSounds>),
    Valued("--export-icon", "--export-icon needs a folder", true, Store<&CommandLine::exportIcon>),
    Valued("--export-rate", "--export-rate needs a whole number of Hz from 8000 to 192000", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             double hz = 0;
             // ParseSeconds lets fractions through, so floor has to catch them: 44100 and 4.41e4
             // pass, 44100.5 does not. Whole and in range, the value converts to int exactly.
             if (!ParseSeconds(v, &hz) || hz != std::floor(hz) || hz < 8000 || hz > 192000)
               return "--export-rate needs a whole number of Hz from 8000 to 192000";
             cl.exportRate = int(hz);
             return std::nullopt;
           }),
    Valued("--scene", "--scene needs a scene name", true, Store<&CommandLine::scene>),
    Valued("--level", "--level needs a career level from 1 to 50", false,
           [](CommandLine& cl, const std::string& v) -> Refusal {
             // Levels start at 1, which leaves 0 free to mean that none was given; Clash relies on
             // that.
             if (ParseCareerLevel(v, &cl.level)) return std::nullopt;
             return NotA("--level", v, "a career level from 1 to 50");
           }),
};

// Returns a pointer into kFlags, or null for an unknown name. The test for an empty alias matters
// when an argument is empty: without it, "" would equal the missing alias of --version and switch
// that on.
const Flag* FindFlag(std::string_view name) {
  for (const Flag& f : kFlags)
    if (f.name == name || (!f.alias.empty() && f.alias == name)) return &f;
  return nullptr;
}

// The flags that do not go together, once every flag is read.
Refusal Clash(const CommandLine& cl, const std::set<std::string_view>& given) {
  // The first broken rule is the one reported, so the order of these checks decides the message.
  if (cl.exportRate && cl.exportSounds.empty())
    return "--export-rate works only with --export-sounds";
#ifndef __EMSCRIPTEN__  // the page runs fast frames in its own canvas
  if (cl.fast && !cl.headless) return "--fast works only with --headless";
#endif
  if (cl.level != 0 && cl.scene != "CareerMode")
    return "--level works only with --scene CareerMode";
  if (!cl.draw.empty() && !cl.headless) return "--draw works only with --headless";
  if (!cl.record.empty() && !cl.scene.empty())
    return "--record starts in the ranked run; drop --scene";
  // The values alone cannot settle the rules for --replay: "--ads sponsor" stores just what the
  // default already is, yet must be refused. `given` tells the two apart. With several such
  // options present, the message names the first in the list's order, not the command line's.
  if (cl.replay.empty()) return std::nullopt;
  // Everything that shapes play comes from the recording.
  for (const char* flag : {"--record", "--seed", "--scene", "--autoplay", "--fast", "--data-dir",
                           "--services-db", "--seconds", "--print-save", "--window", "--ads"})
    if (given.count(flag))
      return std::string("--replay plays what was recorded; it takes no ") + flag;
  return std::nullopt;
}

}  // namespace

// Reads from left to right and stops at the first refusal; a null `error` is allowed. When an
// option is repeated, the later value replaces the earlier one. --help does not end the parse, so
// a bad option after it still fails.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine cl;
  std::set<std::string_view> given;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::optional<CommandLine>();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag's value may follow as the next argument or after "=".
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first "=", so a value may hold more of them: "--data-dir=/a=b" gives /a=b. An
    // argument with a single dash is not split, which makes "-h=1" an unknown option.
    if (a.rfind("--", 0) == 0) {
      if (auto eq = a.find('='); eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inlineValue = true;
      }
    }
    const Flag* flag = FindFlag(name);
    if (!flag) return fail("unknown option '" + a + "' (see --help)");
    // Stores the table's own name, so "-h" goes in as "--help" and the view does not depend on
    // `args`.
    given.insert(flag->name);
    if (flag->on) {
      if (inlineValue) return fail(name + " takes no value");
      cl.*flag->on = true;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return fail(flag->needs);
      // Consumes the next argument whatever it looks like: "--seed --fast" hands "--fast" to the
      // seed's check, which refuses it.
      value = args[++i];
    }
    if (flag->emptyIsMissing && value.empty()) return fail(flag->needs);
    if (Refusal why = flag->take(cl, value)) return fail(std::move(*why));
  }
  // Has to wait for the end of the loop, so that "--fast --headless" passes in either order.
  if (Refusal why = Clash(cl, given)) return fail(std::move(*why));
  return cl;
}

// Not generated from kFlags: an option, range or default changed in the code has to be changed in
// this text by hand.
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
