#include "app/app.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backend/web/browser.h"
#endif

#include "app/cli.h"
#include "app/environment.h"
#include "app/frame_stats.h"
#include "app/icon_export.h"
#include "app/log_file.h"
#include "app/paths.h"
#include "app/replay.h"
#include "app/run_length.h"
#include "app/save_notice.h"
#include "app/signals.h"
#include "app/sound_export.h"
#include "app/sponsor_card.h"
#include "art/library.h"
#include "backend/sdl/audio_device.h"
#include "backend/sdl/platform.h"
#include "career/level_setter.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/desktop_ads.h"
#include "platform/local_settings.h"
#include "platform/safe_file.h"
#include "platform/save_report.h"
#include "platform/services.h"
#include "platform/synced_store.h"
#include "player_data/options.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "scenes/autopilot.h"
#include "scenes/scenes.h"

namespace app {
namespace {

// A level straight from the command line: the one asked for, else the first not yet completed.
void StartCareerLevel(int level) {
  const int open = player_data::SyncedVariables::CareerLevel + 1;
  career::LevelSetter::SelectedLevel =
      level != 0 ? level : std::min(open, career::LevelSetter::kLevels);
}

using Clock = std::chrono::steady_clock;

std::string TimestampName() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "orbelia-%Y%m%d-%H%M%S.png", &tm);
  return buf;
}

#ifndef __EMSCRIPTEN__
// A figure of /proc/self/status in MB ("VmHWM: %lf kB"), or 0 where it cannot be read.
double StatusMb(const char* format) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, format, &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}
#endif

// The process's peak resident memory (VmHWM), or 0 where it cannot be read; in the browser the
// peak the heap took from the module's fixed memory.
double PeakMemoryMb() {
#ifdef __EMSCRIPTEN__
  return backend::web::HeapBytes(backend::web::HeapFigure::Peak) / 1048576.0;
#else
  return StatusMb("VmHWM: %lf kB");
#endif
}

// The resident memory now (VmRSS); in the browser, what the heap holds of the module's memory.
double ResidentMemoryMb() {
#ifdef __EMSCRIPTEN__
  return backend::web::HeapBytes(backend::web::HeapFigure::Held) / 1048576.0;
#else
  return StatusMb("VmRSS: %lf kB");
#endif
}

double Mib(std::size_t bytes) { return double(bytes) / (1 << 20); }

// The calling thread's processor time in seconds, or 0 where it cannot be read.
double ThreadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The line of --stats, in the form of the autoplay summary.
void PrintStats(const FrameStats& frames, const backend::sdl::Platform& platform) {
  const art::AssetCounts pictures = platform.PictureCounts(), sounds = platform.SoundCounts();
  std::printf(
      "stats: %s, peak memory %.1f MB, pictures held %d (%.1f MiB, peak %.1f MiB, budget %.0f "
      "MiB), made %ld, released %ld, dropped %ld, waiting %d, sounds held %d (%.1f MiB)\n",
      frames.Line().c_str(), PeakMemoryMb(), pictures.held, Mib(pictures.bytes),
      Mib(pictures.peakBytes), Mib(pictures.budget), pictures.made, pictures.released,
      pictures.dropped, pictures.waiting, sounds.held, Mib(sounds.bytes));
  const art::AssetCounts texts = platform.TextCounts(), stretches = platform.StretchCounts();
  std::printf(
      "stats caches: texts held %d (%.1f MiB, budget %.1f MiB), made %ld; stretched copies held %d "
      "(%.1f MiB, budget %.1f MiB)\n",
      texts.held, Mib(texts.bytes), Mib(texts.budget), texts.made, stretches.held,
      Mib(stretches.bytes), Mib(stretches.budget));
  for (const std::string& line : frames.ScreenLines()) std::printf("stats %s\n", line.c_str());
  std::fflush(stdout);
}

// A replay's own data folder, holding the recorded player's data: never the player's own.
bool PrepareReplayData(const TempFolder& folder, const ReplayHeader& header, std::string* error) {
  if (folder.path().empty()) {
    *error = "replay: cannot make a temporary data folder";
    return false;
  }
  std::string why;
  if (!platform::WriteFileAtomically(Environment::SyncedPath(folder.path()), header.synced, &why) ||
      !platform::WriteFileAtomically(Environment::SettingsPath(folder.path()), header.settings,
                                     &why)) {
    *error = "replay: cannot write the recorded data to " + folder.path() + ": " + why;
    return false;
  }
  return true;
}

std::string LogHead(const std::vector<std::string>& args) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  std::string head = std::string("orbelia ") + ORBELIA_VERSION + ", started " + when + "\n";
  head += "command line:";
  for (const std::string& a : args) head += " " + a;
  return head;
}

// One run of the program, from its command line to its last line: Open sets everything up,
// Frame steps one frame (the native loop and the browser's animation frames both call it), and
// Finish writes what the run leaves and gives the exit status.
class Session {
 public:
  enum class FrameResult { Stepped, Suspended, Ended };

  // nullptr and *status once the run cannot start (the reason is printed).
  static std::unique_ptr<Session> Open(const CommandLine& cl, const std::vector<std::string>& args,
                                       int* status);
  // One frame. `forceDraw` draws it even when drawing is on demand (the last frame of a batch
  // of fast frames in the browser).
  FrameResult Frame(bool forceDraw = false);
  // The native wait that keeps a window to its rate, after a frame that stepped.
  void Pace();
  // While suspended: the run's length counts the real time away. False once it is over.
  bool Away() {
    const auto now = Clock::now();
    length_.Away(std::chrono::duration<double>(now - last_).count());
    last_ = now;
    return !length_.Over();
  }
  bool WaitWhileSuspended() {
    platform_->WaitForEvents(100);
    return Away();
  }
  int Finish();
  bool FastFrames() const { return cl_.fast; }
  // Its frames wait on the services' and the ads' workers: the fixed clock settles them each frame.
  bool FramesWaitOnWorkers() const { return deterministic_; }
  void Notice(const std::string& text) { world_->ShowNotice(text, 6); }

 private:
  explicit Session(const CommandLine& cl) : cl_(cl) {}
  int Start(const std::vector<std::string>& args);
  // Each gives 0, or the exit status once the run cannot start (the reason is printed).
  int LoadReplay();
  int StartRecording(std::uint64_t seed);

  CommandLine cl_;
  std::optional<Replay> replay_;
  std::optional<TempFolder> replayData_;
  bool recording_ = false, deterministic_ = false, autoplay_ = false, soak_ = false;
  std::string dataDir_;
  LogFile logFile_;
  std::unique_ptr<backend::sdl::Platform> platform_;
  // The sum of the frames' lengths, the ads' clock in deterministic mode. The worker reads it.
  std::shared_ptr<std::atomic<double>> frameClock_ = std::make_shared<std::atomic<double>>(0.0);
  std::optional<Environment> environment_;
  std::optional<engine::World> world_;
  // The services hand nothing to a world that is gone.
  struct Detach {
    Environment* e = nullptr;
    ~Detach() {
      if (e) e->DetachWorld();
    }
  } detach_;
  std::optional<SaveNotice> saveNotice_;
  double peakAtOneMinute_ = 0;
  std::optional<ReplayRecorder> recorder_;
  std::optional<ReplayCursor> cursor_;
  std::string desync_;
  RunHash hash_;
  std::optional<SponsorCardScreen> sponsorCard_;
  std::string shownScene_;
  FrameStats frameStats_;  // each frame from its events to its present, without the pacing wait
  std::string draw_;
  Clock::time_point started_, last_, frameStart_;
  RunLength length_{cl_.seconds};
  double dt_ = 0;  // the last frame's length
  bool drewFrame_ = false;
};

std::unique_ptr<Session> Session::Open(const CommandLine& cl, const std::vector<std::string>& args,
                                       int* status) {
  std::unique_ptr<Session> s(new Session(cl));
  *status = s->Start(args);
  if (*status != 0) return nullptr;
  return s;
}

int Session::LoadReplay() {
  if (cl_.replay.empty()) return 0;
  std::string text, error;
  const platform::ReadStatus read = platform::ReadWholeFile(cl_.replay, &text, &error);
  if (read != platform::ReadStatus::Ok) {
    std::cerr << "replay: cannot read " << cl_.replay << ": "
              << (read == platform::ReadStatus::Missing ? "there is no such file" : error) << "\n";
    return 2;
  }
  replay_ = ParseReplay(text, ORBELIA_VERSION, cl_.replay, &error);
  if (!replay_) {
    std::cerr << error << "\n";
    return 2;
  }
  replayData_.emplace();
  if (!PrepareReplayData(*replayData_, replay_->header, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}

int Session::StartRecording(std::uint64_t seed) {
  ReplayHeader header;
  header.version = ORBELIA_VERSION;
  header.seed = seed;
  header.width = platform_->PixelWidth();
  header.height = platform_->PixelHeight();
  header.autopilot = autoplay_;
  header.ads = cl_.ads;
  header.synced = platform::Current().synced->values().ToJson();
  header.settings = platform::Current().settings->ToJson();
  recorder_.emplace(header);
  // A file that cannot be written is found out now rather than after the run.
  std::string why;
  if (!platform::WriteFileAtomically(cl_.record, "", &why)) {
    std::cerr << "orbelia: cannot write the recording '" << cl_.record << "': " << why << "\n";
    return 1;
  }
  return 0;
}

int Session::Start(const std::vector<std::string>& args) {
  const CommandLine& cl = cl_;
  std::string error;
  // A recording that cannot be played as it was recorded is refused before anything opens.
  if (const int status = LoadReplay(); status != 0) return status;
  const auto& replay = replay_;
  recording_ = !cl.record.empty();
  // Play runs on the frame clock alone: the services' answers and the ads' waits land on frames
  // that the clock fixes, whatever the machine's speed or load.
  deterministic_ = cl.fast || recording_ || replay;
  autoplay_ = replay ? replay->header.autopilot : cl.autoplay;

  dataDir_ = replay ? replayData_->path() : DataFolder(cl.dataDir);
  if (!EnsureFolder(dataDir_, &error)) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }
  if (std::string why; !logFile_.Open(dataDir_, LogHead(args), &why)) engine::Log(why);
  const std::string cacheDir = CacheFolder(cl.dataDir);
  std::string cacheError;
  const bool haveCache = EnsureFolder(cacheDir, &cacheError);
  if (!haveCache) engine::Log("no cache folder, going on without one: " + cacheError);

  backend::sdl::Options options;
  options.width = replay ? replay->header.width : cl.windowWidth;
  options.height = replay ? replay->header.height : cl.windowHeight;
  options.fullscreen = cl.fullscreen;
  options.headless = cl.headless;
  options.windowClass = ORBELIA_APP_ID;
  if (haveCache) options.shaderCacheDir = cacheDir + "/mesa";
  platform_ = backend::sdl::Platform::Open(options, &error);
  if (!platform_) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }

  platform::DesktopAds::Clock adsClock;
  if (deterministic_) adsClock = [frameClock = frameClock_] { return frameClock->load(); };
  environment_.emplace(
      EnvironmentPaths{dataDir_, haveCache ? cacheDir : "", replay ? "" : cl.servicesDb},
      platform::ParseAdsMode(replay ? replay->header.ads : cl.ads)
          .value_or(platform::AdsMode::Sponsor),
      adsClock);
  Environment& environment = *environment_;
  const std::uint64_t seed = replay    ? replay->header.seed
                             : cl.seed ? *cl.seed
                                       : std::random_device{}();
  world_.emplace(seed);
  engine::World& world = *world_;
  environment.AttachWorld(&world);
  detach_.e = &environment;
  {
    const player_data::Options options = player_data::Options::Load();
    options.Apply(world);
    logFile_.FinishHead("options: " + options.Describe());
  }
  // The notice that progress cannot be saved is drawn over whatever the World draws.
  saveNotice_.emplace(platform_.get());
  world.SetRenderPort(&*saveNotice_);
  world.Audio().SetPort(platform_.get());
  scenes::RegisterAll(world);
  const std::string first = recording_ || replay ? "Game"
                            : cl.scene.empty()   ? scenes::kFirstScene
                                                 : cl.scene;
  if (!world.HasScene(first)) {
    std::cerr << "orbelia: --scene: there is no scene named '" << first << "'\n";
    return 2;
  }
  if (first == "CareerMode") StartCareerLevel(cl.level);
  world.LoadScene(first, engine::LoadType::AtOnceReplace);
  soak_ = autoplay_ && cl.headless && cl.fast && !recording_ && !replay;
  if (autoplay_) scenes::StartAutopilot(world);
  // The loading screen starts the services itself, once its scene mover listens; a development
  // start elsewhere does it here.
  if (first != scenes::kFirstScene) environment.StartServices();
  if (recording_ || replay) {
    // A recorded run starts once the services have answered and merged the cloud copy, so that
    // the data it starts from is what the recording keeps.
    for (int i = 0; i < 2; ++i) {
      environment.FlushServices();
      world.RunPosted();
    }
  }
  if (recording_) {
    if (const int status = StartRecording(seed); status != 0) return status;
  }
  if (replay) cursor_.emplace(*replay);
  sponsorCard_.emplace(*platform_, environment.Ads(), world);

  // Nobody sees a headless window: it draws only the frames that are read (the last one, for a
  // screenshot), or besides them one in sixty or all of them when asked. Drawing never changes
  // play, and a soak run measures the game rather than the software renderer.
  draw_ = !cl.draw.empty() ? cl.draw : cl.headless ? "none" : "all";
#ifdef __EMSCRIPTEN__
  // The page runs fast frames in batches, one animation frame each, and draws the last of each.
  if (cl.fast) draw_ = "none";
#endif
  world.SetDrawOnDemand(draw_ != "all");
  run::PlayChecks::Enable(cl.check || soak_);
  started_ = last_ = Clock::now();
  CatchHangUp();
  return 0;
}

Session::FrameResult Session::Frame(bool forceDraw) {
  const CommandLine& cl = cl_;
  engine::World& world = *world_;
  Environment& environment = *environment_;
  backend::sdl::Platform& platform = *platform_;
  const auto begin = Clock::now();
  const double cpuBegin = cl.stats ? ThreadCpuSeconds() : 0;
  if (!platform.PollEvents(world.Input())) return FrameResult::Ended;
  if (HangUpReceived()) return FrameResult::Ended;
  const bool exposed = platform.TakeExposed();
  if (platform.Suspended()) {
    // As a phone app in the background: no frames, no sound, and no catch-up on return. A
    // window shown again meanwhile (mapped, uncovered) gets its last frame drawn again. The
    // run's length still counts the time away.
    if (exposed && !cl.headless) {
      if (!sponsorCard_->Redraw()) saveNotice_->Render(world.BuildDrawList());
      platform.Present();
    }
    return FrameResult::Suspended;
  }
  auto& input = world.Input();
  if (input.GetKeyDown(engine::Key::F11)) platform.ToggleFullscreen();
  if (input.GetKeyDown(engine::Key::F12)) {
    const std::string path = dataDir_ + "/screenshots/" + TimestampName();
    world.CaptureScreenshot(path, [path, &world](bool ok) {
      engine::Log(ok ? "screenshot saved to " + path : "could not save " + path);
      world.ShowNotice(ok ? "Screenshot saved" : "The screenshot could not be saved");
    });
  }

  const double fixedFrame = 1.0 / 60.0;
  const auto now = Clock::now();
  frameStart_ = now;
  double dt = cl.fast ? fixedFrame : std::chrono::duration<double>(now - last_).count();
  last_ = now;
  world.Screen().width = platform.PixelWidth();
  world.Screen().height = platform.PixelHeight();
  if (cursor_) {
    const ReplayFrame* frame = cursor_->Next();
    if (!frame) return FrameResult::Ended;
    dt = frame->dt;
    world.Screen().width = frame->width;
    world.Screen().height = frame->height;
    input.Restore(frame->input);
  }
  dt_ = dt;
  if (recorder_) recorder_->Frame({dt, world.Screen().width, world.Screen().height, input.Save()});
  if (deterministic_) {
    frameClock_->store(frameClock_->load() + dt);
    environment.Ads().Settle();
    environment.FlushServices();
  }
  bool lastFrame = false;
  if (draw_ != "all") {
    // Without a screenshot nobody reads it, and drawing it would make its pictures for
    // nobody (the star field alone takes tens of MB while it is made).
    lastFrame = !cl.screenshot.empty() &&
                (length_.EndsWith(dt) || (cursor_ && cursor_->frame() == replay_->frames));
    if (lastFrame || forceDraw || (draw_ == "sparse" && world.Time().frameCount % 60 == 0))
      world.RequestDraw();
  }
  // A rewarded video's card suspends the game, as a full-screen ad does on a phone: it is drawn
  // instead of the World, which is not stepped and so gets no catch-up afterwards.
  saveNotice_->Frame(dt, platform.PixelWidth(), platform.PixelHeight());
  if (!sponsorCard_->Frame(draw_ == "all" || lastFrame || forceDraw)) {
    const engine::Scene* before = world.ActiveScene();
    const bool loading = world.LoadPending();
    world.Step(dt);
    if (cl.stats && world.ActiveScene() &&
        (world.ActiveScene() != before || (loading && !world.LoadPending())))
      frameStats_.NewScreen(world.ActiveScene()->name(),
                            std::chrono::duration<double>(Clock::now() - started_).count());
    if (const engine::Scene* active = world.ActiveScene();
        active && active->name() != shownScene_) {
      if (!shownScene_.empty()) environment.WriteSettings();
      shownScene_ = active->name();
#ifdef __EMSCRIPTEN__
      backend::web::ShowScene(shownScene_, world);
#endif
    }
  }
  drewFrame_ = true;
  if (autoplay_ || recorder_ || cursor_) hash_.Fold(world);
  if (recorder_) recorder_->Stepped(hash_.value());
  if (cursor_) {
    if (auto recorded = cursor_->CheckpointAt(cursor_->frame());
        recorded && *recorded != hash_.value()) {
      desync_ = "state hash " + Hex64(hash_.value()) + ", recorded " + Hex64(*recorded);
      return FrameResult::Ended;
    }
  }
  if (cl.autoplay && peakAtOneMinute_ == 0 && world.Time().time >= 60)
    peakAtOneMinute_ = PeakMemoryMb();
  length_.Frame(dt);

  if (cursor_ && cursor_->frame() == replay_->frames) return FrameResult::Ended;
  if (world.QuitRequested()) {
    if (cursor_) desync_ = "the game quit before the recording's end";
    return FrameResult::Ended;
  }
  if (length_.Over()) return FrameResult::Ended;
  // A recording holds one ranked run: it ends with the first frame after it.
  if (recorder_ && (!world.ActiveScene() || world.ActiveScene()->name() != "Game"))
    return FrameResult::Ended;
  // After the checks above, so that the frame a loop ends on stays readable for --screenshot.
  if (!cl.headless) platform.Present();
  // Kept only when they are printed: the list grows by a frame's figure every frame.
  if (cl.stats) {
    const auto end = Clock::now();
    const auto ms = [](double s) { return static_cast<float>(s * 1000); };
    frameStats_.Add({ms(std::chrono::duration<double>(end - begin).count()),
                     ms(ThreadCpuSeconds() - cpuBegin), ms(platform.LastRenderSeconds()),
                     ms(platform.LastPresentSeconds()), ms(platform.LastUploadSeconds())},
                    std::chrono::duration<double>(end - started_).count());
  }
  return FrameResult::Stepped;
}

void Session::Pace() {
  const auto now = frameStart_;
  if (cursor_) {
    // A replay in a window takes each frame as long as it took when recorded.
    if (!cl_.headless) {
      const auto frameEnd =
          now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt_));
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
  } else if (!cl_.fast) {
    // Vsync paces a window; the software renderer does not wait, so keep to the target rate.
    const int fps = world_->Time().targetFrameRate > 0 ? world_->Time().targetFrameRate : 60;
    const auto frameEnd =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
  }
}

int Session::Finish() {
  const CommandLine& cl = cl_;
  engine::World& world = *world_;
  environment_->WriteSettings();
  int status = 0;
  if (recorder_) {
    std::string why;
    if (!platform::WriteFileAtomically(cl.record, recorder_->Finish(hash_.value()), &why)) {
      std::cerr << "orbelia: could not write the recording '" << cl.record << "': " << why << "\n";
      return 1;
    }
    std::printf("record: %ld frames, hash %s, written to %s\n", recorder_->frames(),
                Hex64(hash_.value()).c_str(), cl.record.c_str());
  } else if (cursor_) {
    const long frame = cursor_->frame();
    if (desync_.empty() && frame < replay_->frames) {
      std::printf("replay: stopped at frame %ld of %ld: the window was closed\n", frame,
                  replay_->frames);
      status = 1;
    } else if (desync_.empty() && hash_.value() != replay_->hash) {
      desync_ =
          "state hash " + Hex64(hash_.value()) + " at the end, recorded " + Hex64(replay_->hash);
    }
    if (!desync_.empty()) {
      std::printf("replay: desync at frame %ld: %s\n", frame, desync_.c_str());
      status = 3;
    } else if (status == 0) {
      std::printf("replay: %ld frames, hash %s, matches\n", frame, Hex64(hash_.value()).c_str());
    }
  }
  std::fflush(stdout);
  if (cl.autoplay && !recorder_) {
    const double real = std::chrono::duration<double>(Clock::now() - started_).count();
    scenes::Autopilot::TallyWallet();  // coins that arrived after the pilot's last look
    const auto& st = scenes::Autopilot::stats;
    char cutOff[80] = "";
    if (st.cutOffScore > 0)
      std::snprintf(cutOff, sizeof cutOff, " (the last run, cut off at %d, is not saved)",
                    st.cutOffScore);
    char atOneMinute[96] = "";
    if (peakAtOneMinute_ > 0)
      std::snprintf(atOneMinute, sizeof atOneMinute,
                    " (%.1f MB after the first minute, %.1f MB resident at the end)",
                    peakAtOneMinute_, ResidentMemoryMb());
    std::printf(
        "autoplay: %d runs, best score %d%s, total score %lld, %lld events, %lld coins banked, "
        "experience level %d, %lld coins spent on %d buys, state %s, %.1f game "
        "seconds per "
        "real second, peak memory %.1f MB%s, %d career levels completed, career level %d\n",
        st.runs, st.bestScore, cutOff, static_cast<long long>(st.totalScore),
        static_cast<long long>(st.eventsSpawned), static_cast<long long>(st.coinsBanked),
        int(player_data::SyncedVariables::level), static_cast<long long>(st.coinsSpent), st.buys,
        Hex64(hash_.value()).c_str(), real > 0 ? world.Time().time / real : 0.0, PeakMemoryMb(),
        atOneMinute, st.levelsCompleted, st.careerLevel);
    std::fflush(stdout);
  }
  // After the screenshot when there is one: its frame is drawn whole, and the line counts the
  // pictures made for it.
  const auto stats = [&] {
    if (cl.stats) PrintStats(frameStats_, *platform_);
  };
  if (run::PlayChecks::Breaches() > 0) {
    stats();
    std::cerr << "orbelia: " << run::PlayChecks::Breaches()
              << " play-check breaches (the lines starting with 'check:')\n";
    return 4;
  }
  if (!cl.screenshot.empty()) {
    if (!drewFrame_) {
      stats();
      std::cerr << "orbelia: no frame was drawn, so there is no screenshot\n";
      return 1;
    }
    // A loop that ended early (the game quit) may not have drawn its last frame: draw it now.
    if (cl.headless && !platform_->FrameReadable()) saveNotice_->Render(world.BuildDrawList());
    // The backend has said why, in one line.
    const bool saved = platform_->CapturePng(cl.screenshot);
    stats();
    if (!saved) return 1;
  } else {
    stats();
  }
  return status;
}

#ifdef __EMSCRIPTEN__
extern "C" {  // web/library.js
void orbelia_js_ended(int status);
int orbelia_js_threads_ready();
}

// The browser's animation frames drive the session; main returns at once and the page keeps the
// runtime. Fast frames run back to back for most of each animation frame, the last one drawn.
void BrowserFrame(void* arg) {
  auto* session = static_cast<Session*>(arg);
  // The session is kept, not destroyed: its workers may need the main thread to start the
  // threads they wait on, so joining them here could hang the page. The page closes it all.
  const auto ended = [](int status) {
    emscripten_cancel_main_loop();
    std::fflush(stdout);
    orbelia_js_ended(status);
  };
  // A worker loads in the browser's own time: a frame that would wait on a thread not yet
  // running waits for the next animation frame instead, never for the thread.
  if (session->FramesWaitOnWorkers() && !orbelia_js_threads_ready()) return;
  try {
    if (const std::string notice = backend::web::TakeStorageNotice(); !notice.empty())
      session->Notice(notice);
    const auto begin = Clock::now();
    for (;;) {
      const bool last =
          !session->FastFrames() || Clock::now() - begin > std::chrono::milliseconds(10);
      const Session::FrameResult r = session->Frame(last);
      if (r == Session::FrameResult::Ended) return ended(session->Finish());
      if (r == Session::FrameResult::Suspended) {
        if (!session->Away()) ended(session->Finish());
        return;
      }
      if (last) return;
    }
  } catch (const std::exception& e) {
    std::cerr << "orbelia: fatal error: " << e.what() << "\n";
    ended(1);
  }
}
#endif

int Run(const CommandLine& cl, const std::vector<std::string>& args) {
  int status = 0;
  std::unique_ptr<Session> session = Session::Open(cl, args, &status);
  if (!session) return status;
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop_arg(BrowserFrame, session.release(), 0, 0);
  return 0;
#else
  for (;;) {
    const Session::FrameResult r = session->Frame();
    if (r == Session::FrameResult::Ended) break;
    if (r == Session::FrameResult::Suspended) {
      if (!session->WaitWhileSuspended()) break;
    } else {
      session->Pace();
    }
  }
  return session->Finish();
#endif
}

}  // namespace

int Main(int argc, char** argv) {
  IgnoreFileSizeLimitSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    std::cerr << "orbelia: " << error << "\n";
    return 2;
  }
  // Outputs are checked before anything opens: a run is not played for a file it cannot write.
  for (const auto& [path, flag] :
       {std::pair{cl->record, "--record"}, {cl->screenshot, "--screenshot"}})
    if (!path.empty() && !platform::ReplaceableTarget(path, &error)) {
      std::cerr << "orbelia: " << flag << ": " << error << "\n";
      return 2;
    }
  if (cl->help) {
    std::cout << UsageText();
    return 0;
  }
  if (cl->version) {
    std::cout << "orbelia " << ORBELIA_VERSION << "\n";
    return 0;
  }
  try {
    if (!cl->exportIcon.empty()) return ExportIcons(cl->exportIcon, ORBELIA_APP_ID);
    if (!cl->exportSounds.empty()) {
      const int deviceRate = cl->exportRate ? 0 : backend::sdl::ProbeAudioDeviceRate();
      const int rate = cl->exportRate ? cl->exportRate : deviceRate ? deviceRate : 44100;
      if (!cl->exportRate && !deviceRate)
        std::cerr << "orbelia: --export-sounds: no audio device; writing at 44100 Hz\n";
      return ExportSounds(cl->exportSounds, rate);
    }
    if (cl->printSave) {
      const std::string dataDir = DataFolder(cl->dataDir);
      std::error_code ec;
      const auto status = std::filesystem::status(dataDir, ec);
      if (!std::filesystem::is_directory(status)) {
        std::cerr << "orbelia: --print-save: "
                  << (std::filesystem::exists(status)
                          ? "'" + dataDir + "' is not a folder"
                          : "there is no data folder at '" + dataDir + "'")
                  << "\n";
        return 1;
      }
      std::cout << platform::SaveReport(
          player_data::SyncedSchema(), Environment::SyncedPath(dataDir),
          Environment::SettingsPath(dataDir),
          cl->servicesDb.empty() ? Environment::DefaultDatabase(dataDir) : cl->servicesDb);
      return 0;
    }
    return Run(*cl, args);
  } catch (const std::exception& e) {
    std::cerr << "orbelia: fatal error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
