// Runs the real program as a player's shell would, headless.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    dir_ = fs::path(::testing::TempDir()) / ("orbelia-program-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Keeps the player's real folders out of the tests.
  std::string Env() const {
    return "XDG_DATA_HOME='" + (dir_ / "data").string() + "' XDG_CACHE_HOME='" + (dir_ / "cache").string() + "'";
  }
  fs::path dir_;
};

TEST_F(Program, HeadlessRunWritesARealPictureOfTheTitle) {
  const fs::path shot = dir_ / "shots" / "title.png";
  const Outcome r = RunProgram(Env(), "--headless --fast --seconds 1 --seed 7 --screenshot '" + shot.string() + "'");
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

TEST_F(Program, BadCommandLinesGiveOneLineAndExitCode2) {
  const char* cases[] = {"--bogus", "--window 10x10", "--seconds -3", "--fast", "--headless --scene Nowhere"};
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
  const Outcome r = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Env(), "--seconds 1");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no display available (run with --headless)"), std::string::npos) << r.output;
}

TEST_F(Program, PrintSaveShowsAFreshPlayersDefaultsAndWritesNothing) {
  const fs::path data = dir_ / "player";
  const Outcome r = RunProgram(Env(), "--print-save --data-dir '" + data.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* expected : {"\"ScoreToGet\": 100", "\"WinRate\": 3.0", "\"CoinWallet\": 0", "\"Roadster\": 1",
                               "\"Santa\": 0", "\"settings\": {}"})
    EXPECT_NE(r.output.find(expected), std::string::npos) << expected << " in\n" << r.output;
  EXPECT_FALSE(fs::exists(data)) << "printing the save creates nothing";
}

TEST_F(Program, PrintSaveShowsWhatARunSaved) {
  const fs::path data = dir_ / "player";
  const fs::path db = dir_ / "account.db";
  const std::string where = " --data-dir '" + data.string() + "' --services-db '" + db.string() + "'";
  ASSERT_EQ(RunProgram(Env(), "--headless --fast --seconds 0.2" + where).exitCode, 0);
  EXPECT_TRUE(fs::exists(db)) << "the services database is where --services-db says";
  const Outcome r = RunProgram(Env(), "--print-save" + where);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"cloud\": \"empty\""), std::string::npos) << r.output;
}

TEST_F(Program, AutoplayWithOneSeedPlaysTheSameRunsTwice) {
  auto summary = [&](const std::string& data) {
    const Outcome r = RunProgram(Env(), "--headless --fast --autoplay --seconds 40 --seed 9 --scene Game --data-dir '" +
                                            (dir_ / data).string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // What was played, without the machine's speed and memory.
    const auto at = r.output.find("autoplay: ");
    const auto end = r.output.find(" events", at);
    return at == std::string::npos || end == std::string::npos ? r.output : r.output.substr(at, end - at);
  };
  const std::string a = summary("a"), b = summary("b");
  EXPECT_EQ(a.rfind("autoplay: ", 0), 0u) << a;
  EXPECT_EQ(a, b);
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
  // take part; two runs and the result screen between them fit in 40 s with this seed. The runs
  // go side by side, with busy loops on half the cores besides, so that each is slowed and
  // jostled differently.
  const char* draws[] = {"sparse", "all", "none", "sparse"};
  std::vector<FILE*> pipes;
  {
    const CpuLoad load(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN) / 2));
    for (size_t i = 0; i < std::size(draws); ++i)
      pipes.push_back(popen((Env() + " '" + Binary() + "' --headless --fast --autoplay --seconds 40 --seed 10 --draw " +
                             draws[i] + " --data-dir '" + (dir_ / std::to_string(i)).string() + "' 2>&1")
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
    for (size_t i = 1; i < played.size(); ++i) EXPECT_EQ(played[i], played[0]) << "drawing " << draws[i];
  }
}

TEST_F(Program, RecordedRunReplaysToItsHashOnFreshDataAndAChangedOneIsCaught) {
  const fs::path data = dir_ / "player";
  const fs::path file = dir_ / "run.txt";
  const Outcome rec = RunProgram(Env(), "--headless --fast --autoplay --seconds 8 --seed 4 --window 450x1050 --data-dir '" +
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
  const Outcome desync = RunProgram(env, "--headless --replay '" + (dir_ / "changed.txt").string() + "'");
  EXPECT_EQ(desync.exitCode, 3) << desync.output;
  EXPECT_EQ(desync.output.rfind("replay: desync at frame 120: state hash ", 0), 0u) << desync.output;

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
  const Outcome r = RunProgram(Env(), "--headless --fast --autoplay --seconds 600 --record '" + (blocker / "run.txt").string() + "'");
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
  const Outcome r = RunProgram(Env(), "--headless --fast --seconds 0.1 --screenshot '" + (blocker / "x.png").string() + "'");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_FALSE(fs::exists(blocker / "x.png"));
}

}  // namespace
