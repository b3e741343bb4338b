/*
 * Writes a run as replay text, reads such text back, and hands the frames out one by one. The
 * recorder holds equal consecutive frames as one pending line, written when a different frame, a
 * checkpoint or the end comes. The parser settles format, checksum and program version before it
 * reads the header and frames, and gives a replay only if every check passes. Both sides rely on
 * the same order of lines and words, so they must change together. For each frame, Frame comes
 * before Stepped, which reads the count that Frame raised.
 */
#include "app/replay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "platform/local_settings.h"
#include "platform/variables.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"

namespace app {
namespace {

// The largest touch id a recording holds; where long has 32 bits (the browser), its largest
// value.
constexpr long kMostTouchId =
    static_cast<long>(std::min<long long>(1LL << 62, std::numeric_limits<long>::max()));

// The bits of a float or double (the browser's C++ library has no std::bit_cast).
template <class To, class From>
To BitsOf(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

constexpr const char* kMagic = "orbelia-replay";
constexpr int kMaxTouches = 32;

// "%a" keeps every bit, so strtod gives back the same double: 0.5 is written as 0x1p-1. Decimal
// text from std::to_string would round to six places and change the run.
std::string HexFloat(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// A whole token as a number, or false.
bool ParseDouble(const std::string& s, double* out) {
  // strtod consumes nothing from an empty string, so the end test below would pass and yield 0.
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it can't use, so "1.5x" leaves end short of the string's
  // end. It also accepts words such as "inf" and "nan", which the finite test refuses.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ParseU64(const std::string& s, int base, std::uint64_t* out) {
  // strtoull accepts a sign and wraps negatives: "-1" would come back as the largest value.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but doesn't clear it on success, so an old error would refuse
  // a good number.
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), &end, base);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  *out = v;
  return true;
}

// A number that was a float when it was recorded: anything beyond a float's range was not.
bool ParseFloat(const std::string& s, double* out) {
  // Checked while still a double, because casting a value outside float's range is undefined. When
  // the range test fails, *out has already been written.
  return ParseDouble(s, out) && std::fabs(*out) <= double(std::numeric_limits<float>::max());
}

// Both bounds must be 0 or more, since they are compared as unsigned: a lo of -1 would turn into a
// huge number and refuse nearly everything.
bool ParseLong(const std::string& s, long lo, long hi, long* out) {
  std::uint64_t v = 0;
  if (!ParseU64(s, 10, &v) || v < static_cast<std::uint64_t>(lo) ||
      v > static_cast<std::uint64_t>(hi))
    return false;
  *out = static_cast<long>(v);
  return true;
}

// Writes 13 fixed words, then 4 for each touch, in the order ParseFrame indexes them.
std::string FrameLine(long count, const ReplayFrame& f) {
  const auto& in = f.input;
  std::string s = "f " + std::to_string(count) + " " + HexFloat(f.dt) + " " +
                  std::to_string(f.width) + " " + std::to_string(f.height);
  char keys[64];
  std::snprintf(keys, sizeof keys, " %x %x %x ", in.keysHeld, in.keysDown, in.keysUp);
  s += keys;
  // The three pointer flags are packed into one digit: down is 1, up is 2, held is 4, so down and
  // held together give 5.
  s += HexFloat(in.pointer.x) + " " + HexFloat(in.pointer.y) + " " +
       std::to_string(int(in.pointerDown) | int(in.pointerUp) << 1 | int(in.pointerHeld) << 2) +
       " " + (in.backPendingForPhysics ? "1" : "0") + " " + std::to_string(in.touches.size());
  for (const engine::Touch& t : in.touches)
    s += " " + std::to_string(t.id) + " " + HexFloat(t.position.x) + " " + HexFloat(t.position.y) +
         " " + std::to_string(static_cast<int>(t.phase));
  return s + "\n";
}

// On false, *count and *f may be partly filled; the caller must drop them.
bool ParseFrame(const std::vector<std::string>& w, long* count, ReplayFrame* f) {
  if (w.size() < 13 || w[0] != "f") return false;
  long width = 0, height = 0, buttons = 0, back = 0, touches = 0;
  std::uint64_t held = 0, down = 0, up = 0;
  double px = 0, py = 0;
  // The tests run left to right, so touches is known by the time the word count is checked: 2
  // touches need exactly 13 + 8 = 21 words. The key masks are read as 64 bits and limited to 32
  // here, so the casts below lose nothing.
  if (!ParseLong(w[1], 1, kMaxReplayFrames, count) || !ParseDouble(w[2], &f->dt) || f->dt < 0 ||
      !ParseLong(w[3], 1, kMaxScreenSide, &width) || !ParseLong(w[4], 1, kMaxScreenSide, &height) ||
      !ParseU64(w[5], 16, &held) || !ParseU64(w[6], 16, &down) || !ParseU64(w[7], 16, &up) ||
      held > 0xffffffffu || down > 0xffffffffu || up > 0xffffffffu || !ParseFloat(w[8], &px) ||
      !ParseFloat(w[9], &py) || !ParseLong(w[10], 0, 7, &buttons) ||
      !ParseLong(w[11], 0, 1, &back) || !ParseLong(w[12], 0, kMaxTouches, &touches) ||
      w.size() != 13 + 4 * static_cast<size_t>(touches))
    return false;
  f->width = static_cast<int>(width);
  f->height = static_cast<int>(height);
  auto& in = f->input;
  in = {};
  in.keysHeld = static_cast<unsigned>(held);
  in.keysDown = static_cast<unsigned>(down);
  in.keysUp = static_cast<unsigned>(up);
  in.pointer = {static_cast<float>(px), static_cast<float>(py)};
  in.pointerDown = buttons & 1;
  in.pointerUp = buttons & 2;
  in.pointerHeld = buttons & 4;
  in.backPendingForPhysics = back != 0;
  for (long i = 0; i < touches; ++i) {
    // Touch 0 starts at word 13, touch 1 at word 17.
    const size_t at = 13 + 4 * static_cast<size_t>(i);
    long id = 0, phase = 0;
    double x = 0, y = 0;
    if (!ParseLong(w[at], 0, kMostTouchId, &id) || !ParseFloat(w[at + 1], &x) ||
        !ParseFloat(w[at + 2], &y) ||
        !ParseLong(w[at + 3], 0, static_cast<long>(engine::TouchPhase::Canceled), &phase))
      return false;
    in.touches.push_back({id,
                          {static_cast<float>(x), static_cast<float>(y)},
                          static_cast<engine::TouchPhase>(phase)});
  }
  return true;
}

// Splits on any run of blanks. An empty line gives no words, so callers test for that before
// looking at the first.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads lines and counted blocks from the text, front to back.
class Reader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}
  bool Line(std::string* line) {
    // Only text closed by a newline counts as a line; an unclosed rest stays unread.
    const size_t nl = text_.find('\n', at_);
    if (nl == std::string_view::npos) return false;
    *line = std::string(text_.substr(at_, nl - at_));
    at_ = nl + 1;
    return true;
  }
  bool Block(size_t bytes, std::string* out) {
    // Needs the counted bytes plus a newline after them: with "ab\n" left, 2 passes and 3 fails.
    // at_ never passes the end, so the subtraction can't wrap. On failure the position stays put.
    if (text_.size() - at_ < bytes + 1 || text_[at_ + bytes] != '\n') return false;
    *out = std::string(text_.substr(at_, bytes));
    at_ += bytes + 1;
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::string Hex64(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // Unsigned, because a negative plain char would be sign-extended and flip the upper bits of the
  // hash.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// ---- the run's hash ----

void RunHash::Mix(std::uint64_t v) {
  // SplitMix's finaliser over the running value: every bit of v reaches every bit of the hash.
  std::uint64_t z = h_ ^ (v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2));
  // Earlier values come in through h_, so the order of the Mix calls matters as well as the
  // values.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  h_ = z ^ (z >> 31);
}

// ---- recording ----

bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
  const auto& x = a.input;
  const auto& y = b.input;
  // The frame length is compared by its bits, so 0.0 and -0.0 count as different, just as their
  // written forms differ.
  if (BitsOf<std::uint64_t>(a.dt) != BitsOf<std::uint64_t>(b.dt) || a.width != b.width ||
      a.height != b.height || x.keysHeld != y.keysHeld || x.keysDown != y.keysDown ||
      x.keysUp != y.keysUp || !(x.pointer == y.pointer) || x.pointerDown != y.pointerDown ||
      x.pointerUp != y.pointerUp || x.pointerHeld != y.pointerHeld ||
      x.backPendingForPhysics != y.backPendingForPhysics || x.touches.size() != y.touches.size())
    return false;
  for (size_t i = 0; i < x.touches.size(); ++i)
    if (x.touches[i].id != y.touches[i].id || !(x.touches[i].position == y.touches[i].position) ||
        x.touches[i].phase != y.touches[i].phase)
      return false;
  return true;
}

// Writes the header in the order ParseReplay asks for it. The version must be a single word, as
// the parser expects two words on that line. The two JSON texts go in by byte count, so they may
// contain newlines.
ReplayRecorder::ReplayRecorder(const ReplayHeader& h) {
  text_ = std::string(kMagic) + " " + std::to_string(kReplayFormat) + "\n";
  text_ += "version " + h.version + "\n";
  text_ += "seed " + std::to_string(h.seed) + "\n";
  text_ += "screen " + std::to_string(h.width) + " " + std::to_string(h.height) + "\n";
  text_ += std::string("autopilot ") + (h.autopilot ? "1" : "0") + "\n";
  text_ += "ads " + h.ads + "\n";
  text_ += "synced " + std::to_string(h.synced.size()) + "\n" + h.synced + "\n";
  text_ += "settings " + std::to_string(h.settings.size()) + "\n" + h.settings + "\n";
  text_ += "frames\n";
}

void ReplayRecorder::Frame(const ReplayFrame& frame) {
  ++frames_;
  // Three equal frames and then another one give a single line with a repeat of 3, written when
  // the fourth arrives.
  if (pendingCount_ > 0 && SameFrame(frame, pending_)) {
    ++pendingCount_;
    return;
  }
  FlushRun();
  pending_ = frame;
  pendingCount_ = 1;
}

void ReplayRecorder::FlushRun() {
  if (pendingCount_ > 0) text_ += FrameLine(pendingCount_, pending_);
  // A count of 0 marks pending_ as unused, so a second flush writes nothing.
  pendingCount_ = 0;
}

void ReplayRecorder::Stepped(std::uint64_t hash) {
  if (frames_ % kCheckpointFrames != 0) return;
  // The parser wants a checkpoint's number to equal the frames read so far. With 60 equal frames
  // still pending, "c 60" would otherwise land before its "f 60" line.
  FlushRun();
  text_ += "c " + std::to_string(frames_) + " " + Hex64(hash) + "\n";
}

std::string ReplayRecorder::Finish(std::uint64_t hash) {
  FlushRun();
  std::string out = text_;
  // The right side is built before anything is appended, so the checksum covers exactly the bytes
  // before the end line.
  out += "end " + std::to_string(frames_) + " " + Hex64(hash) + " " + Hex64(Checksum(out)) + "\n";
  return out;
}

// ---- reading ----

std::optional<Replay> ParseReplay(const std::string& text, const std::string& version,
                                  const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "replay: " + name + " " + why;
    return std::optional<Replay>();
  };
  auto damaged = [&](const std::string& why) {
    return fail("is damaged or cut short (" + why + "); it is not played");
  };

  // The first line is judged before the checksum, so a foreign file or another format gets its own
  // message instead of being called damaged.
  const size_t firstEnd = text.find('\n');
  const std::vector<std::string> magic =
      Words(text.substr(0, firstEnd == std::string::npos ? text.size() : firstEnd));
  if (magic.size() != 2 || magic[0] != kMagic) return fail("is not an orbelia replay");
  if (magic[1] != std::to_string(kReplayFormat))
    return fail("is a replay of format " + magic[1] + "; this orbelia plays format " +
                std::to_string(kReplayFormat));

  // The end line holds the checksum of everything before it, so a file cut anywhere fails here.
  if (text.empty() || text.back() != '\n') return damaged("it does not end with a whole line");
  // Starts the search before the final newline to find where the last line begins: in "ab\ncd\n"
  // it finds index 2, giving 3. With a single line, npos + 1 wraps to 0 and the whole text is
  // taken. The magic test above ensures there are at least two characters.
  const size_t endAt = text.rfind('\n', text.size() - 2) + 1;
  const std::vector<std::string> end = Words(text.substr(endAt));
  std::uint64_t sum = 0;
  if (end.size() != 4 || end[0] != "end" || !ParseU64(end[3], 16, &sum))
    return damaged("no end line");
  if (sum != Checksum(std::string_view(text).substr(0, endAt))) return damaged("checksum mismatch");

  Replay r;
  // Stops short of the end line, which the frame loop would refuse as an unknown line.
  Reader in(std::string_view(text).substr(0, endAt));
  std::string line;
  in.Line(&line);  // the magic
  // Takes the next line whatever it is, so header lines must come in their fixed order.
  auto field = [&](const char* key) -> std::optional<std::vector<std::string>> {
    if (!in.Line(&line)) return std::nullopt;
    auto w = Words(line);
    if (w.empty() || w[0] != key) return std::nullopt;
    return w;
  };
  auto v = field("version");
  if (!v || v->size() != 2) return damaged("no version line");
  if ((*v)[1] != version)
    return fail("was recorded by orbelia " + (*v)[1] + "; this is orbelia " + version +
                ", which does not play it");
  r.header.version = (*v)[1];

  long n = 0, w = 0, h = 0;
  if (auto s = field("seed"); !s || s->size() != 2 || !ParseU64((*s)[1], 10, &r.header.seed))
    return damaged("seed");
  if (auto s = field("screen"); !s || s->size() != 3 ||
                                !ParseLong((*s)[1], 1, kMaxScreenSide, &w) ||
                                !ParseLong((*s)[2], 1, kMaxScreenSide, &h))
    return damaged("screen");
  r.header.width = static_cast<int>(w);
  r.header.height = static_cast<int>(h);
  if (auto s = field("autopilot"); !s || s->size() != 2 || !ParseLong((*s)[1], 0, 1, &n))
    return damaged("autopilot");
  r.header.autopilot = n == 1;
  if (auto s = field("ads"); !s || s->size() != 2 || ((*s)[1] != "sponsor" && (*s)[1] != "none"))
    return damaged("ads");
  else
    r.header.ads = (*s)[1];
  for (auto [key, out] :
       {std::pair{"synced", &r.header.synced}, std::pair{"settings", &r.header.settings}}) {
    auto s = field(key);
    if (!s || s->size() != 2 || !ParseLong((*s)[1], 0, 1L << 30, &n) ||
        !in.Block(static_cast<size_t>(n), out))
      return damaged(key);
  }
  if (!in.Line(&line) || line != "frames") return damaged("no frames");

  long frames = 0;
  for (long lineNo = 1; in.Line(&line); ++lineNo) {
    const auto words = Words(line);
    if (!words.empty() && words[0] == "f") {
      Replay::Run run{};
      if (!ParseFrame(words, &run.count, &run.frame))
        return damaged("frame line " + std::to_string(lineNo));
      // Each count is at most kMaxReplayFrames and the total is checked after every line, so the
      // sum can't overflow even a 32-bit long.
      frames += run.count;
      if (frames > kMaxReplayFrames) return damaged("more frames than a recording holds");
      r.runs.push_back(std::move(run));
    } else if (!words.empty() && words[0] == "c") {
      long at = 0;
      std::uint64_t hash = 0;
      // Before the first frame line the upper bound is 0, below the lower bound of 1, so a
      // checkpoint there is refused.
      if (words.size() != 3 || !ParseLong(words[1], 1, frames, &at) || at != frames ||
          !ParseU64(words[2], 16, &hash))
        return damaged("checkpoint line " + std::to_string(lineNo));
      r.checkpoints.push_back({at, hash});
    } else {
      return damaged("line " + std::to_string(lineNo) + " of the frames");
    }
  }
  if (!in.AtEnd()) return damaged("stray bytes");
  if (!ParseLong(end[1], 0, kMaxReplayFrames, &r.frames) || r.frames != frames ||
      !ParseU64(end[2], 16, &r.hash))
    return damaged("the end line does not match the frames");
  if (r.frames == 0) return fail("holds no frames: nothing was played");
  // The player's data it starts from is checked as the game's own files are: damaged data would
  // play on defaults, which is not the run that was recorded.
  platform::VariableSet synced(player_data::SyncedSchema(), "");
  // Loaded only as a test: the object is dropped, and the caller gets the text in the header.
  if (!synced.FromJson(r.header.synced)) return damaged("its player data does not load");
  platform::LocalSettings settings("", player_data::SettingsRanges());
  if (!settings.LoadFromText(r.header.settings)) return damaged("its settings do not load");
  return r;
}

const ReplayFrame* ReplayCursor::Next() {
  // inRun_ counts the frames given out from the current run. Runs of 2 and 1 give the first frame
  // twice, the second once, then null. The pointer leads into the replay, which must outlive the
  // cursor.
  while (run_ < replay_.runs.size() && inRun_ >= replay_.runs[run_].count) {
    ++run_;
    inRun_ = 0;
  }
  if (run_ >= replay_.runs.size()) return nullptr;
  ++inRun_;
  ++frame_;
  return &replay_.runs[run_].frame;
}

std::optional<std::uint64_t> ReplayCursor::CheckpointAt(long frame) {
  // The position only moves forward, so ask in rising frame order. With checkpoints at 60 and 120,
  // asking for 61 skips the first and finds none.
  while (checkpoint_ < replay_.checkpoints.size() && replay_.checkpoints[checkpoint_].frame < frame)
    ++checkpoint_;
  if (checkpoint_ < replay_.checkpoints.size() && replay_.checkpoints[checkpoint_].frame == frame)
    return replay_.checkpoints[checkpoint_].hash;
  return std::nullopt;
}

// ---- the replay's data folder ----

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp replaces the six X's in place, so it needs a writable string that ends with them.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/orbelia-replay-XXXXXX";
  if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // With an error code, remove_all reports file system errors here instead of throwing out of the
  // destructor, which would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace app
