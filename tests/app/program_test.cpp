// Runs the real program as a player's shell would, headless.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/replay.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

std::string Binary() { return ORBELIA_BINARY; }

Outcome RunProgram(const std::string& envPrefix, const std::string& args) {
  const std::string cmd = envPrefix + " '" + Binary() + "' " + args + " 2>&1";
  Outcome out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.output.append(buf, n);
  const int status = pclose(pipe);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("orbelia-program-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Keeps the player's real folders out of the tests.
  std::string Env() const {
    return "XDG_DATA_HOME='" + (dir_ / "data").string() + "' XDG_CACHE_HOME='" +
           (dir_ / "cache").string() + "'";
  }
  fs::path dir_;
};

TEST_F(Program, TheLogFileIsInTheDataFolderWithTheVersionAndTheOptionsAtItsHead) {
  const fs::path data = dir_ / "mine";
  const Outcome r =
      RunProgram(Env(), "--headless --fast --seconds 0.5 --data-dir '" + data.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(data / "orbelia.log");
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  std::getline(in, third);
  EXPECT_EQ(first.rfind(std::string("orbelia ") + ORBELIA_VERSION + ", started ", 0), 0u) << first;
  EXPECT_NE(second.find("--data-dir"), std::string::npos) << second;
  EXPECT_EQ(third.rfind("options: music 100, effects 100, fewer flashes off", 0), 0u) << third;
  EXPECT_NE(RunProgram(Env(), "--help").output.find("orbelia.log"), std::string::npos);
}

TEST_F(Program, HeadlessRunWritesARealPictureOfTheTitle) {
  const fs::path shot = dir_ / "shots" / "title.png";
  const Outcome r = RunProgram(
      Env(), "--headless --fast --seconds 1 --seed 7 --screenshot '" + shot.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(shot)) << r.output;

  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);

  // A blank or single-colour frame has no spread; the star field, planet, ship and title do.
  double sum = 0, sumSq = 0;
  long brightInTitleBand = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + 3 * (y * w + x);
      const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += lum;
      sumSq += lum * lum;
      // The title's letters sit in the upper third of the screen, near-white.
      if (y < h / 3 && lum > 200) ++brightInTitleBand;
    }
  stbi_image_free(px);
  const double n = double(w) * h;
  const double mean = sum / n;
  const double stddev = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
  EXPECT_GT(stddev, 12.0) << "the picture is almost flat";
  EXPECT_GT(mean, 5.0) << "the picture is almost black";
  EXPECT_GT(brightInTitleBand, 2000) << "no title letters in the upper third";
}

// The stats line of a run with a screenshot counts the pictures made for the frame it shows,
// not only those already held.
TEST_F(Program, TheStatsLineCountsThePicturesMadeForTheScreenshot) {
  const fs::path shot = dir_ / "title.png";
  const Outcome r = RunProgram(
      Env(), "--headless --fast --seconds 1 --stats --screenshot '" + shot.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t at = r.output.find("stats: ");
  ASSERT_NE(at, std::string::npos) << r.output;
  const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
  int held = -1, waiting = -1;
  long made = -1, released = -1, dropped = -1;
  const size_t counts = line.find("pictures held ");
  ASSERT_NE(counts, std::string::npos) << line;
  ASSERT_EQ(std::sscanf(line.c_str() + counts, "pictures held %d", &held), 1) << line;
  const size_t madeAt = line.find("made ");
  ASSERT_NE(madeAt, std::string::npos) << line;
  ASSERT_EQ(std::sscanf(line.c_str() + madeAt, "made %ld, released %ld, dropped %ld, waiting %d",
                        &made, &released, &dropped, &waiting),
            4)
      << line;
  EXPECT_GT(held, 0) << line;
  EXPECT_EQ(made, held + released + dropped) << line;
  EXPECT_EQ(waiting, 0) << line;
}

TEST_F(Program, BadCommandLinesGiveOneLineAndExitCode2) {
  const char* cases[] = {"--bogus",
                         "--window 10x10",
                         "--seconds -3",
                         "--fast",
                         "--headless --scene Nowhere",
                         "--headless --scene CareerMode --level 51",
                         "--headless --scene CareerMode --level 0",
                         "--headless --level 3"};
  for (const char* args : cases) {
    const Outcome r = RunProgram(Env(), args);
    EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
    EXPECT_EQ(r.output.rfind("orbelia: ", 0), 0u) << args << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
  }
}

TEST_F(Program, HelpAndVersionExitCleanly) {
  const Outcome help = RunProgram(Env(), "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos) << help.output;
  const Outcome version = RunProgram(Env(), "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("orbelia ", 0), 0u) << version.output;
}

TEST_F(Program, NoDisplayWithoutHeadlessIsOneClearLine) {
  // Force a windowing driver that cannot connect, whatever this machine has.
  const Outcome r =
      RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Env(), "--seconds 1");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no display available (run with --headless)"), std::string::npos)
      << r.output;
}

TEST_F(Program, NoDisplayOnABareConsoleIsOurLineAlone) {
  // No X, no Wayland and no runtime folder, as on a console or over a bare ssh.
  const Outcome r =
      RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " + Env(),
                 "--seconds 1");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "orbelia: no display available (run with --headless)\n");
}

TEST_F(Program, AGivenDataFolderHoldsEveryFileWritten) {
  const fs::path data = dir_ / "given";
  const Outcome r =
      RunProgram(Env(), "--headless --fast --seconds 1 --data-dir '" + data.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::is_directory(data / "cache")) << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "cache" / "orbelia"))
      << "the cache went outside the folder it was given";
  EXPECT_FALSE(fs::exists(dir_ / "data" / "orbelia"));
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A designer's export: every sound as a 16-bit mono WAV at the asked rate, with sound in it.
TEST_F(Program, ExportSoundsWritesEveryClipAsWav) {
  const fs::path out = dir_ / "wavs";
  const Outcome r = RunProgram(Env(), "--export-sounds '" + out.string() + "' --export-rate 48000");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int files = 0;
  for (const char* name : {"button", "coin", "zubor_verde", "firework", "title_theme",
                           "soundtrack_1", "soundtrack_2", "soundtrack_3"}) {
    SCOPED_TRACE(name);
    std::ifstream in(out / (std::string(name) + ".wav"), std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
      return v;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 48000u);             // the rate asked for
    EXPECT_EQ(u32(40), bytes.size() - 44);  // the data chunk runs to the end
    int peak = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
      const int v = std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 1000) << "audible";
    ++files;
  }
  EXPECT_EQ(files, 8);
  std::ofstream(dir_ / "plain") << "not a folder";
  const Outcome bad = RunProgram(
      Env(), "--export-sounds '" + (dir_ / "plain" / "x").string() + "' --export-rate 48000");
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1) << bad.output;
}

// The icon theme's layout, one PNG per size, each the size its folder names.
TEST_F(Program, ExportIconWritesEverySizeAsAThemeWantsIt) {
  const fs::path out = dir_ / "icons";
  const Outcome r = RunProgram(Env(), "--export-icon '" + out.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string px = std::to_string(size);
    const fs::path png = out / (px + "x" + px) / "apps" / (std::string(ORBELIA_APP_ID) + ".png");
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(png.string().c_str(), &w, &h, &channels)) << png;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    EXPECT_EQ(channels, 4) << "the rounded corners are transparent";
  }
  EXPECT_EQ(Lines(r.output), 9) << r.output;
  std::ofstream(dir_ / "plain") << "not a folder";
  const Outcome bad = RunProgram(Env(), "--export-icon '" + (dir_ / "plain").string() + "'");
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_EQ(Lines(bad.output), 1) << bad.output;
}

TEST_F(Program, PrintSaveShowsAFreshPlayersDefaultsAndWritesNothing) {
  const fs::path data = dir_ / "player";
  fs::create_directories(data);
  const Outcome r = RunProgram(Env(), "--print-save --data-dir '" + data.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* expected : {"\"ScoreToGet\": 100", "\"WinRate\": 3.0", "\"CoinWallet\": 0",
                               "\"Roadster\": 1", "\"Santa\": 0", "\"settings\": {}"})
    EXPECT_NE(r.output.find(expected), std::string::npos) << expected << " in\n" << r.output;
  EXPECT_TRUE(fs::is_empty(data)) << "printing the save creates nothing";
}

TEST_F(Program, PrintSaveOfAMissingFolderOrAFileSaysSoAndFails) {
  std::ofstream(dir_ / "plain") << "not a folder";
  struct Case {
    fs::path where;
    const char* says;
  } cases[] = {{dir_ / "nobody", "there is no data folder"}, {dir_ / "plain", "is not a folder"}};
  for (const Case& c : cases) {
    const Outcome r = RunProgram(Env(), "--print-save --data-dir '" + c.where.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  EXPECT_FALSE(fs::exists(dir_ / "nobody"));
}

TEST_F(Program, PrintSaveShowsWhatARunSaved) {
  const fs::path data = dir_ / "player";
  const fs::path db = dir_ / "account.db";
  const std::string where =
      " --data-dir '" + data.string() + "' --services-db '" + db.string() + "'";
  ASSERT_EQ(RunProgram(Env(), "--headless --fast --seconds 0.2" + where).exitCode, 0);
  EXPECT_TRUE(fs::exists(db)) << "the services database is where --services-db says";
  const Outcome r = RunProgram(Env(), "--print-save" + where);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"cloud\": \"merged\""), std::string::npos)
      << "the first start uploads the local copy: " << r.output;
}

TEST_F(Program, AutoplayWithOneSeedPlaysTheSameRunsTwice) {
  auto summary = [&](const std::string& data) {
    const Outcome r = RunProgram(
        Env(), "--headless --fast --autoplay --seconds 40 --seed 9 --scene Game --data-dir '" +
                   (dir_ / data).string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // What was played, without the machine's speed and memory.
    const auto at = r.output.find("autoplay: ");
    const auto end = r.output.find(" events", at);
    return at == std::string::npos || end == std::string::npos ? r.output
                                                               : r.output.substr(at, end - at);
  };
  const std::string a = summary("a"), b = summary("b");
  EXPECT_EQ(a.rfind("autoplay: ", 0), 0u) << a;
  EXPECT_EQ(a, b);
}

// The pilot takes the pay-out of every result screen: what its summary says it banked, the level
// it reached and its best score are what the save holds afterwards. The player has the ranked run
// open (career level 5) and earns coins nowhere else.
TEST_F(Program, AutoplayBanksTheRunsCoinsAndItsLevelIsSaved) {
  const std::string data = (dir_ / "payout").string();
  fs::create_directories(data);
  std::ofstream(fs::path(data) / "synced.json")
      << R"({"format": 1, "device": "0123456789abcdef0123456789abcdef", "currency": {},)"
      << R"( "values": {"CareerLevel": {"t": 1, "v": 5.0}}})";
  const Outcome r = RunProgram(
      Env(), "--headless --fast --autoplay --seconds 150 --seed 9 --data-dir '" + data + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  long long banked = -1, spent = -1;
  int level = -1, buys = -1;
  const auto at = r.output.find(" events, ");
  ASSERT_NE(at, std::string::npos) << r.output;
  ASSERT_EQ(
      std::sscanf(r.output.c_str() + at,
                  " events, %lld coins banked, experience level %d, %lld coins spent on %d buys",
                  &banked, &level, &spent, &buys),
      4)
      << r.output;
  EXPECT_GT(banked, 0);
  EXPECT_GE(level, 1) << "this seed levels up once in two and a half minutes";
  const Outcome save = RunProgram(Env(), "--print-save --data-dir '" + data + "'");
  ASSERT_EQ(save.exitCode, 0) << save.output;
  EXPECT_NE(save.output.find("\"CoinWallet\": " + std::to_string(banked - spent) + ","),
            std::string::npos)
      << save.output;
  EXPECT_NE(save.output.find("\"level\": " + std::to_string(level) + ","), std::string::npos)
      << save.output;
  // The best score is that of the runs that ended: the one the time limit cut off is never saved.
  int best = -1;
  const auto bestAt = r.output.find("best score ");
  ASSERT_NE(bestAt, std::string::npos) << r.output;
  ASSERT_EQ(std::sscanf(r.output.c_str() + bestAt, "best score %d", &best), 1) << r.output;
  EXPECT_NE(save.output.find("\"highScore\": " + std::to_string(best) + ","), std::string::npos)
      << "best score " << best << ": " << save.output;
}

// Coins that come from the account's other device at the start are not the pilot's banking: its
// summary counts only what its own play put in the wallet.
TEST_F(Program, ThePilotDoesNotCountTheOtherDevicesCoinsAsBanked) {
  const std::string db = " --services-db '" + (dir_ / "account.db").string() + "'";
  const Outcome phone =
      RunProgram(Env(), "--headless --fast --autoplay --seconds 300 --seed 9" + db +
                            " --data-dir '" + (dir_ / "phone").string() + "'");
  ASSERT_EQ(phone.exitCode, 0) << phone.output;
  ASSERT_EQ(phone.output.find(" 0 coins banked"), std::string::npos) << phone.output;
  const Outcome tablet =
      RunProgram(Env(), "--headless --fast --autoplay --seconds 3 --scene Game --seed 9" + db +
                            " --data-dir '" + (dir_ / "tablet").string() + "'");
  ASSERT_EQ(tablet.exitCode, 0) << tablet.output;
  EXPECT_NE(tablet.output.find(" 0 coins banked"), std::string::npos) << tablet.output;
}

// A run that the time limit cuts off is never saved, so it is not the summary's best either: the
// summary names it apart.
TEST_F(Program, ThePilotsBestScoreIsThatOfRunsThatEnded) {
  const std::string where = " --data-dir '" + (dir_ / "data").string() + "'";
  const Outcome r =
      RunProgram(Env(), "--headless --fast --autoplay --seconds 10 --seed 9 --scene Game" + where);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("1 runs, best score 0 ("), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("cut off at"), std::string::npos) << r.output;
  const Outcome save = RunProgram(Env(), "--print-save" + where);
  EXPECT_NE(save.output.find("\"highScore\": 0,"), std::string::npos) << save.output;
}

// From a fresh folder the pilot plays the career from level 1, one level after the other; the
// save then holds the level reached.
TEST_F(Program, AutoplayedCareerCompletesLevelsInOrderAndTheSaveShowsIt) {
  const std::string where = " --data-dir '" + (dir_ / "data").string() + "'";
  const Outcome r = RunProgram(
      Env(),
      "--headless --fast --autoplay --check --seconds 150 --seed 6 --scene CareerMode" + where);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("3 career levels completed, career level 3"), std::string::npos)
      << r.output;
  const Outcome save = RunProgram(Env(), "--print-save" + where);
  EXPECT_NE(save.output.find("\"CareerLevel\": 3"), std::string::npos) << save.output;
  // The same seed plays the same levels again.
  const Outcome again = RunProgram(
      Env(), "--headless --fast --autoplay --seconds 150 --seed 6 --scene CareerMode --data-dir '" +
                 (dir_ / "again").string() + "'");
  const auto played = [](const std::string& out) {
    const auto at = out.find("autoplay: ");
    return at == std::string::npos ? out : out.substr(at, out.find(" events", at) - at);
  };
  EXPECT_EQ(played(r.output), played(again.output));
}

// The rules of a run as played (an event scores once, a strip pays once, nothing in view is
// removed, the objects stay few, every coin has a payer), over a few minutes of the pilot's play
// on both screen shapes. A breach is a "check:" line and exit status 4.
struct Soak {
  const char* name;
  const char* window;
  int seed;
};

class PlayChecks : public Program, public ::testing::WithParamInterface<Soak> {};

TEST_P(PlayChecks, AutoplayedRunsKeepThem) {
  const Soak& soak = GetParam();
  const Outcome r = RunProgram(Env(), "--headless --fast --autoplay --check --seconds 75 --seed " +
                                          std::to_string(soak.seed) + " --window " + soak.window +
                                          " --data-dir '" + (dir_ / "data").string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: "), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Soaks, PlayChecks,
                         ::testing::Values(Soak{"NineBySixteenSeed7", "540x960", 7},
                                           Soak{"NineByTwentyOneSeed7", "360x840", 7},
                                           Soak{"NineBySixteenSeed21", "540x960", 21},
                                           Soak{"NineByTwentyOneSeed33", "360x840", 33}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cores this process may run on: a CI runner or taskset can give it fewer than the machine has.
long UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return ::sysconf(_SC_NPROCESSORS_ONLN);
}

// Busy loops on every core, for as long as this lives: a machine under load.
class CpuLoad {
 public:
  explicit CpuLoad(long processes) {
    for (long i = 0; i < processes; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        for (;;) asm volatile("" ::: "memory");  // spins until killed
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~CpuLoad() {
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> pids_;
};

// The soak's summary up to its state hash: what was played, without the machine's speed and memory.
std::string Played(const Outcome& r) {
  const auto at = r.output.find("autoplay: ");
  const auto state = r.output.find(", state ", at);
  if (at == std::string::npos || state == std::string::npos) return r.output;
  return r.output.substr(at, state + 8 + 16 - at);
}

TEST_F(Program, OneSeedPlaysTheSameWhateverIsDrawnAndHoweverBusyTheMachineIs) {
  // From the loading screen, so that the services' start-up, the menu and the ads' loading all
  // take part; a fresh player is sent to the career, and two level attempts with the result
  // panel between them fit in 60 s with this seed. The runs
  // go side by side, with busy loops on half the cores besides, so that each is slowed and
  // jostled differently.
  // "" is the default: only the frames that are read.
  const std::string draws[] = {"sparse", "all", "none", "sparse", ""};
  std::vector<FILE*> pipes;
  {
    const CpuLoad load(std::max(1L, UsableCores() / 2));
    for (size_t i = 0; i < std::size(draws); ++i)
      pipes.push_back(
          popen((Env() + " '" + Binary() + "' --headless --fast --autoplay --seconds 60 --seed 5" +
                 (draws[i].empty() ? "" : " --draw " + draws[i]) + " --data-dir '" +
                 (dir_ / std::to_string(i)).string() + "' 2>&1")
                    .c_str(),
                "r"));
    std::vector<std::string> played;
    for (size_t i = 0; i < pipes.size(); ++i) {
      ASSERT_NE(pipes[i], nullptr);
      Outcome r;
      char buf[512];
      while (size_t n = fread(buf, 1, sizeof buf, pipes[i])) r.output.append(buf, n);
      const int status = pclose(pipes[i]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << draws[i] << ": " << r.output;
      played.push_back(Played(r));
    }
    ASSERT_EQ(played[0].rfind("autoplay: 2 runs, ", 0), 0u) << played[0];
    for (size_t i = 1; i < played.size(); ++i)
      EXPECT_EQ(played[i], played[0]) << "drawing " << draws[i];
  }
}

TEST_F(Program, RecordedRunReplaysToItsHashOnFreshDataAndAChangedOneIsCaught) {
  const fs::path data = dir_ / "player";
  const fs::path file = dir_ / "run.txt";
  const Outcome rec = RunProgram(
      Env(), "--headless --fast --autoplay --seconds 8 --seed 4 --window 450x1050 --data-dir '" +
                 data.string() + "' --record '" + file.string() + "'");
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  // 8 s of 1/60 s frames, give or take the last one's rounding.
  const auto at = rec.output.find(" frames, hash ");
  ASSERT_EQ(rec.output.rfind("record: 48", 0), 0u) << rec.output;
  ASSERT_NE(at, std::string::npos) << rec.output;
  const std::string frames = rec.output.substr(8, at - 8);
  const std::string hash = rec.output.substr(at + 14, 16);

  // The replay's data folder is its own, under TMPDIR, and goes at exit.
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  const std::string env = Env() + " TMPDIR='" + tmp.string() + "'";
  const Outcome play = RunProgram(env, "--headless --replay '" + file.string() + "'");
  EXPECT_EQ(play.exitCode, 0) << play.output;
  EXPECT_EQ(play.output, "replay: " + frames + " frames, hash " + hash + ", matches\n");
  EXPECT_TRUE(fs::is_empty(tmp)) << "the replay's data folder is removed";
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "a replay never touches the player's own data";

  // Left held from frame 61 on: the run goes another way, and the first checkpoint after says so.
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t second = text.find("\nf ", text.find("\nc 60 ")) + 1;
  const size_t held = second + text.substr(second).find(" 0 0 0 0x");  // keys held, down, up
  std::string changed = text.substr(0, held) + " 2 2 0 0x" + text.substr(held + 9);
  const size_t endAt = changed.rfind("\nend ") + 1;
  const std::string endLine = changed.substr(endAt);
  changed = changed.substr(0, endAt) + endLine.substr(0, endLine.rfind(' ') + 1) +
            app::Hex64(app::Checksum(std::string_view(changed).substr(0, endAt))) + "\n";
  {
    std::ofstream out(dir_ / "changed.txt", std::ios::binary);
    out << changed;
  }
  const Outcome desync =
      RunProgram(env, "--headless --replay '" + (dir_ / "changed.txt").string() + "'");
  EXPECT_EQ(desync.exitCode, 3) << desync.output;
  EXPECT_EQ(desync.output.rfind("replay: desync at frame 120: state hash ", 0), 0u)
      << desync.output;

  // A damaged file is refused before anything runs.
  {
    std::ofstream out(dir_ / "cut.txt", std::ios::binary);
    out << text.substr(0, text.size() / 2);
  }
  const Outcome cut = RunProgram(env, "--headless --replay '" + (dir_ / "cut.txt").string() + "'");
  EXPECT_EQ(cut.exitCode, 2) << cut.output;
  EXPECT_NE(cut.output.find("is damaged or cut short"), std::string::npos) << cut.output;
  EXPECT_EQ(std::count(cut.output.begin(), cut.output.end(), '\n'), 1) << cut.output;
}

TEST_F(Program, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const fs::path blocker = dir_ / "file";
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const Outcome r = RunProgram(Env(), "--headless --fast --autoplay --seconds 600 --record '" +
                                          (blocker / "run.txt").string() + "'");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output.rfind("orbelia: cannot write the recording ", 0), 0u) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST_F(Program, UnwritableScreenshotFailsWithoutCrashing) {
  const fs::path blocker = dir_ / "file";
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A folder cannot be made below a plain file.
  const Outcome r = RunProgram(
      Env(), "--headless --fast --seconds 0.1 --screenshot '" + (blocker / "x.png").string() + "'");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("x.png"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(blocker / "x.png"));
}

// A write replaces only a regular file: a pipe, a device or a link named as the output is left as
// it is, with one line and status 2, before the run.
TEST_F(Program, OutputsThatAreNotRegularFilesAreRefused) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path link = dir_ / "null-link";
  fs::create_symlink("/dev/null", link);
  for (const char* flag : {"--record", "--screenshot"})
    for (const fs::path& target : {pipe, link}) {
      SCOPED_TRACE(std::string(flag) + " " + target.string());
      const Outcome r = RunProgram(Env(), "--headless --fast --autoplay --seconds 1 " +
                                              std::string(flag) + " '" + target.string() + "'");
      EXPECT_EQ(r.exitCode, 2) << r.output;
      EXPECT_EQ(Lines(r.output), 1) << r.output;
      EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(link));
}

// Under a file-size limit every write fails: the game says so, a line for each file, and plays on
// to its end instead of being killed by the limit's signal.
TEST_F(Program, AFileSizeLimitIsToldAndTheGamePlaysOn) {
  const std::string where = " --data-dir '" + (dir_ / "data").string() + "'";
  const Outcome r =
      RunProgram("ulimit -f 0; " + Env(),
                 "--headless --fast --autoplay --seconds 20 --seed 9 --scene Game" + where);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The services database cannot be written at all; a save, when one is due, says so too.
  EXPECT_NE(r.output.find("services.db (disk I/O error); playing on local data"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("autoplay: "), std::string::npos) << r.output;
  for (const char* file : {"synced.json", "settings.json", "notifications.json"}) {
    size_t lines = 0;
    for (size_t at = r.output.find("could not save"); at != std::string::npos;
         at = r.output.find("could not save", at + 1))
      lines += r.output.substr(at, r.output.find('\n', at) - at).find(file) != std::string::npos;
    EXPECT_LE(lines, 1u) << file << " told once, not at every save: " << r.output;
  }
}

TEST_F(Program, AWarningCarriesThePrefixOnce) {
  std::ofstream(dir_ / "cachefile") << "x";
  // The cache folder cannot be made below a plain file.
  const Outcome r = RunProgram("XDG_DATA_HOME='" + (dir_ / "data").string() + "' XDG_CACHE_HOME='" +
                                   (dir_ / "cachefile").string() + "'",
                               "--headless --fast --seconds 0.1");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("orbelia: no cache folder"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("orbelia: orbelia:"), std::string::npos) << r.output;
}

// Starts the program in the background; its pid is the program's own (the shell execs it).
pid_t Start(const std::string& env, const std::string& args, const fs::path& log) {
  const std::string cmd =
      "exec env " + env + " '" + Binary() + "' " + args + " >'" + log.string() + "' 2>&1";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits (bounded) until `file` exists: the program has reached its frame loop.
bool AppearsWithin(const fs::path& file, int tenthsOfASecond) {
  for (int i = 0; i < tenthsOfASecond && !fs::exists(file); ++i) ::usleep(100000);
  return fs::exists(file);
}

TEST_F(Program, HangUpEndsThePlayLikeInterruptAndTerminate) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    const fs::path data = dir_ / ("data" + std::to_string(sig));
    const pid_t pid =
        Start(Env(), "--headless --seconds 120 --data-dir '" + data.string() + "'", dir_ / "log");
    ASSERT_GT(pid, 0);
    // The first upload saves the device's copy once the loading screen has run its services.
    ASSERT_TRUE(AppearsWithin(data / "synced.json", 300)) << sig;
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status))
        << "signal " << sig << " killed the program instead of ending it";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << sig;
  }
}

TEST_F(Program, TheStartRemovesTemporaryFilesOfKilledSaves) {
  const fs::path data = dir_ / "player";
  fs::create_directories(data / "screenshots");
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string suffix = ".tmp-" + std::to_string(dead);
  for (const fs::path& p : {data / ("synced.json" + suffix), data / ("settings.json.bak" + suffix),
                            data / "screenshots" / ("orbelia-1.png" + suffix)})
    std::ofstream(p) << "half written";
  const Outcome r =
      RunProgram(Env(), "--headless --fast --seconds 0.2 --data-dir '" + data.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const auto& e : fs::recursive_directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Mean brightness difference of two pictures over the rows [y0, y1).
double BandDifference(const fs::path& a, const fs::path& b, double y0, double y1) {
  int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
  unsigned char* pa = stbi_load(a.c_str(), &w, &h, &n, 3);
  unsigned char* pb = stbi_load(b.c_str(), &w2, &h2, &n, 3);
  double diff = -1;
  if (pa && pb && w == w2 && h == h2) {
    double sum = 0;
    long count = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = 0; x < w * 3; ++x, ++count)
        sum += std::abs(int(pa[y * w * 3 + x]) - int(pb[y * w * 3 + x]));
    diff = count ? sum / count : 0;
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return diff;
}

// As root no permission stops a write, so the save is made to fail by a folder standing where
// synced.json goes: every save of it fails, and the player is told once, on screen.
TEST_F(Program, AProgressThatCannotBeSavedIsToldOnceOnScreen) {
  const fs::path good = dir_ / "good", bad = dir_ / "bad";
  fs::create_directories(good);
  fs::create_directories(bad / "synced.json" / "in-the-way");
  const std::string run = "--headless --fast --seconds 3 --seed 5 --scene StartMenu";
  const Outcome ok = RunProgram(Env(), run + " --data-dir '" + good.string() + "' --screenshot '" +
                                           (dir_ / "good.png").string() + "'");
  ASSERT_EQ(ok.exitCode, 0) << ok.output;
  const Outcome r = RunProgram(Env(), run + " --data-dir '" + bad.string() + "' --screenshot '" +
                                          (dir_ / "bad.png").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << "the game plays on: " << r.output;
  size_t said = 0;
  for (auto at = r.output.find("could not save"); at != std::string::npos;
       at = r.output.find("could not save", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << r.output;
  EXPECT_GT(BandDifference(dir_ / "good.png", dir_ / "bad.png", 0.0, 0.2), 8.0)
      << "a notice at the top";
  EXPECT_LT(BandDifference(dir_ / "good.png", dir_ / "bad.png", 0.3, 1.0), 1.0)
      << "the rest of the screen is the game's";
}

}  // namespace
