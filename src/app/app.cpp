#include "app/app.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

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

// The process's peak resident memory (VmHWM), or 0 where it cannot be read.
double PeakMemoryMb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

double Mib(std::size_t bytes) { return double(bytes) / (1 << 20); }

// The line of --stats, in the form of the autoplay summary.
void PrintStats(const FrameStats& frames, const backend::sdl::Platform& platform) {
  const art::AssetCounts pictures = platform.PictureCounts(), sounds = platform.SoundCounts();
  std::printf(
      "stats: %s, peak memory %.1f MB, pictures held %d (%.1f MiB, peak %.1f MiB, budget %.0f "
      "MiB), made %ld, released %ld, dropped %ld, waiting %d, sounds held %d (%.1f MiB)\n",
      frames.Line().c_str(), PeakMemoryMb(), pictures.held, Mib(pictures.bytes),
      Mib(pictures.peakBytes), Mib(pictures.budget), pictures.made, pictures.released,
      pictures.dropped, pictures.waiting, sounds.held, Mib(sounds.bytes));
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

int Run(const CommandLine& cl, const std::vector<std::string>& args) {
  std::string error;
  // A recording that cannot be played as it was recorded is refused before anything opens.
  std::optional<Replay> replay;
  std::optional<TempFolder> replayData;
  if (!cl.replay.empty()) {
    std::string text;
    const platform::ReadStatus read = platform::ReadWholeFile(cl.replay, &text, &error);
    if (read != platform::ReadStatus::Ok) {
      std::cerr << "replay: cannot read " << cl.replay << ": "
                << (read == platform::ReadStatus::Missing ? "there is no such file" : error)
                << "\n";
      return 2;
    }
    replay = ParseReplay(text, ORBELIA_VERSION, cl.replay, &error);
    if (!replay) {
      std::cerr << error << "\n";
      return 2;
    }
    replayData.emplace();
    if (!PrepareReplayData(*replayData, replay->header, &error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  const bool recording = !cl.record.empty();
  // Play runs on the frame clock alone: the services' answers and the ads' waits land on frames
  // that the clock fixes, whatever the machine's speed or load.
  const bool deterministic = cl.fast || recording || replay;
  const bool autoplay = replay ? replay->header.autopilot : cl.autoplay;

  const std::string dataDir = replay ? replayData->path() : DataFolder(cl.dataDir);
  if (!EnsureFolder(dataDir, &error)) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }
  LogFile logFile;
  if (std::string why; !logFile.Open(dataDir, LogHead(args), &why)) engine::Log(why);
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
  auto platform = backend::sdl::Platform::Open(options, &error);
  if (!platform) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }

  // The sum of the frames' lengths, the ads' clock in deterministic mode. The worker reads it.
  auto frameClock = std::make_shared<std::atomic<double>>(0.0);
  platform::DesktopAds::Clock adsClock;
  if (deterministic) adsClock = [frameClock] { return frameClock->load(); };
  Environment environment({dataDir, haveCache ? cacheDir : "", replay ? "" : cl.servicesDb},
                          platform::ParseAdsMode(replay ? replay->header.ads : cl.ads)
                              .value_or(platform::AdsMode::Sponsor),
                          adsClock);
  const std::uint64_t seed = replay    ? replay->header.seed
                             : cl.seed ? *cl.seed
                                       : std::random_device{}();
  engine::World world(seed);
  environment.AttachWorld(&world);
  {
    const player_data::Options options = player_data::Options::Load();
    options.Apply(world);
    logFile.FinishHead("options: " + options.Describe());
  }
  // The services hand nothing to a world that is gone.
  struct Detach {
    Environment& e;
    ~Detach() { e.DetachWorld(); }
  } detach{environment};
  // The notice that progress cannot be saved is drawn over whatever the World draws.
  SaveNotice saveNotice(platform.get());
  world.SetRenderPort(&saveNotice);
  world.Audio().SetPort(platform.get());
  scenes::RegisterAll(world);
  const std::string first = recording || replay ? "Game"
                            : cl.scene.empty()  ? scenes::kFirstScene
                                                : cl.scene;
  if (!world.HasScene(first)) {
    std::cerr << "orbelia: --scene: there is no scene named '" << first << "'\n";
    return 2;
  }
  if (first == "CareerMode") StartCareerLevel(cl.level);
  world.LoadScene(first, engine::LoadType::AtOnceReplace);
  const bool soak = autoplay && cl.headless && cl.fast && !recording && !replay;
  if (autoplay) scenes::StartAutopilot(world);
  double peakAtOneMinute = 0;
  // The loading screen starts the services itself, once its scene mover listens; a development
  // start elsewhere does it here.
  if (first != scenes::kFirstScene) environment.StartServices();
  std::optional<ReplayRecorder> recorder;
  if (recording || replay) {
    // A recorded run starts once the services have answered and merged the cloud copy, so that
    // the data it starts from is what the recording keeps.
    for (int i = 0; i < 2; ++i) {
      environment.FlushServices();
      world.RunPosted();
    }
  }
  if (recording) {
    ReplayHeader header;
    header.version = ORBELIA_VERSION;
    header.seed = seed;
    header.width = platform->PixelWidth();
    header.height = platform->PixelHeight();
    header.autopilot = autoplay;
    header.ads = cl.ads;
    header.synced = platform::Current().synced->values().ToJson();
    header.settings = platform::Current().settings->ToJson();
    recorder.emplace(header);
    // A file that cannot be written is found out now rather than after the run.
    std::string why;
    if (!platform::WriteFileAtomically(cl.record, "", &why)) {
      std::cerr << "orbelia: cannot write the recording '" << cl.record << "': " << why << "\n";
      return 1;
    }
  }
  std::optional<ReplayCursor> cursor;
  if (replay) cursor.emplace(*replay);
  std::string desync;
  RunHash hash;
  SponsorCardScreen sponsorCard(*platform, environment.Ads(), world);
  std::string shownScene;
  FrameStats frameStats;  // each frame from its events to its present, without the pacing wait

  const double fixedFrame = 1.0 / 60.0;
  // Nobody sees a headless window: it draws only the frames that are read (the last one, for a
  // screenshot), or besides them one in sixty or all of them when asked. Drawing never changes
  // play, and a soak run measures the game rather than the software renderer.
  const std::string draw = !cl.draw.empty() ? cl.draw : cl.headless ? "none" : "all";
  world.SetDrawOnDemand(draw != "all");
  run::PlayChecks::Enable(cl.check || soak);
  const auto started = Clock::now();
  RunLength length(cl.seconds);
  bool drewFrame = false;
  auto last = Clock::now();
  CatchHangUp();
  while (platform->PollEvents(world.Input())) {
    if (HangUpReceived()) break;
    const bool exposed = platform->TakeExposed();
    if (platform->Suspended()) {
      // As a phone app in the background: no frames, no sound, and no catch-up on return. A
      // window shown again meanwhile (mapped, uncovered) gets its last frame drawn again. The
      // run's length still counts the time away.
      if (exposed && !cl.headless) {
        if (!sponsorCard.Redraw()) saveNotice.Render(world.BuildDrawList());
        platform->Present();
      }
      platform->WaitForEvents(100);
      const auto now = Clock::now();
      length.Away(std::chrono::duration<double>(now - last).count());
      last = now;
      if (length.Over()) break;
      continue;
    }
    auto& input = world.Input();
    if (input.GetKeyDown(engine::Key::F11)) platform->ToggleFullscreen();
    if (input.GetKeyDown(engine::Key::F12)) {
      const std::string path = dataDir + "/screenshots/" + TimestampName();
      world.CaptureScreenshot(path, [path, &world](bool ok) {
        engine::Log(ok ? "screenshot saved to " + path : "could not save " + path);
        world.ShowNotice(ok ? "Screenshot saved" : "The screenshot could not be saved");
      });
    }

    const auto now = Clock::now();
    double dt = cl.fast ? fixedFrame : std::chrono::duration<double>(now - last).count();
    last = now;
    world.Screen().width = platform->PixelWidth();
    world.Screen().height = platform->PixelHeight();
    if (cursor) {
      const ReplayFrame* frame = cursor->Next();
      if (!frame) break;
      dt = frame->dt;
      world.Screen().width = frame->width;
      world.Screen().height = frame->height;
      input.Restore(frame->input);
    }
    if (recorder) recorder->Frame({dt, world.Screen().width, world.Screen().height, input.Save()});
    if (deterministic) {
      frameClock->store(frameClock->load() + dt);
      environment.Ads().Settle();
      environment.FlushServices();
    }
    bool lastFrame = false;
    if (draw != "all") {
      // Without a screenshot nobody reads it, and drawing it would make its pictures for
      // nobody (the star field alone takes tens of MB while it is made).
      lastFrame = !cl.screenshot.empty() &&
                  (length.EndsWith(dt) || (cursor && cursor->frame() == replay->frames));
      if (lastFrame || (draw == "sparse" && world.Time().frameCount % 60 == 0)) world.RequestDraw();
    }
    // A rewarded video's card suspends the game, as a full-screen ad does on a phone: it is drawn
    // instead of the World, which is not stepped and so gets no catch-up afterwards.
    saveNotice.Frame(dt, platform->PixelWidth(), platform->PixelHeight());
    if (!sponsorCard.Frame(draw == "all" || lastFrame)) {
      world.Step(dt);
      if (const engine::Scene* active = world.ActiveScene();
          active && active->name() != shownScene) {
        if (!shownScene.empty()) environment.WriteSettings();
        shownScene = active->name();
      }
    }
    drewFrame = true;
    if (autoplay || recorder || cursor) hash.Fold(world);
    if (recorder) recorder->Stepped(hash.value());
    if (cursor) {
      if (auto recorded = cursor->CheckpointAt(cursor->frame());
          recorded && *recorded != hash.value()) {
        desync = "state hash " + Hex64(hash.value()) + ", recorded " + Hex64(*recorded);
        break;
      }
    }
    if (cl.autoplay && peakAtOneMinute == 0 && world.Time().time >= 60)
      peakAtOneMinute = PeakMemoryMb();
    length.Frame(dt);

    if (cursor && cursor->frame() == replay->frames) break;
    if (world.QuitRequested()) {
      if (cursor) desync = "the game quit before the recording's end";
      break;
    }
    if (length.Over()) break;
    // A recording holds one ranked run: it ends with the first frame after it.
    if (recorder && (!world.ActiveScene() || world.ActiveScene()->name() != "Game")) break;
    // After the checks above, so that the frame a loop ends on stays readable for --screenshot.
    if (!cl.headless) platform->Present();
    frameStats.Add(std::chrono::duration<double>(Clock::now() - now).count());
    if (cursor) {
      // A replay in a window takes each frame as long as it took when recorded.
      if (!cl.headless) {
        const auto frameEnd =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
      }
    } else if (!cl.fast) {
      // Vsync paces a window; the software renderer does not wait, so keep to the target rate.
      const int fps = world.Time().targetFrameRate > 0 ? world.Time().targetFrameRate : 60;
      const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
  }

  environment.WriteSettings();
  int status = 0;
  if (recorder) {
    std::string why;
    if (!platform::WriteFileAtomically(cl.record, recorder->Finish(hash.value()), &why)) {
      std::cerr << "orbelia: could not write the recording '" << cl.record << "': " << why << "\n";
      return 1;
    }
    std::printf("record: %ld frames, hash %s, written to %s\n", recorder->frames(),
                Hex64(hash.value()).c_str(), cl.record.c_str());
  } else if (cursor) {
    const long frame = cursor->frame();
    if (desync.empty() && frame < replay->frames) {
      std::printf("replay: stopped at frame %ld of %ld: the window was closed\n", frame,
                  replay->frames);
      status = 1;
    } else if (desync.empty() && hash.value() != replay->hash) {
      desync = "state hash " + Hex64(hash.value()) + " at the end, recorded " + Hex64(replay->hash);
    }
    if (!desync.empty()) {
      std::printf("replay: desync at frame %ld: %s\n", frame, desync.c_str());
      status = 3;
    } else if (status == 0) {
      std::printf("replay: %ld frames, hash %s, matches\n", frame, Hex64(hash.value()).c_str());
    }
  }
  std::fflush(stdout);
  if (cl.autoplay && !recorder) {
    const double real = std::chrono::duration<double>(Clock::now() - started).count();
    scenes::Autopilot::TallyWallet();  // coins that arrived after the pilot's last look
    const auto& st = scenes::Autopilot::stats;
    char cutOff[80] = "";
    if (st.cutOffScore > 0)
      std::snprintf(cutOff, sizeof cutOff, " (the last run, cut off at %d, is not saved)",
                    st.cutOffScore);
    char atOneMinute[64] = "";
    if (peakAtOneMinute > 0)
      std::snprintf(atOneMinute, sizeof atOneMinute, " (%.1f MB after the first minute)",
                    peakAtOneMinute);
    std::printf(
        "autoplay: %d runs, best score %d%s, total score %lld, %lld events, %lld coins banked, "
        "experience level %d, %lld coins spent on %d buys, state %s, %.1f game "
        "seconds per "
        "real second, peak memory %.1f MB%s, %d career levels completed, career level %d\n",
        st.runs, st.bestScore, cutOff, static_cast<long long>(st.totalScore),
        static_cast<long long>(st.eventsSpawned), static_cast<long long>(st.coinsBanked),
        int(player_data::SyncedVariables::level), static_cast<long long>(st.coinsSpent), st.buys,
        Hex64(hash.value()).c_str(), real > 0 ? world.Time().time / real : 0.0, PeakMemoryMb(),
        atOneMinute, st.levelsCompleted, st.careerLevel);
    std::fflush(stdout);
  }
  // After the screenshot when there is one: its frame is drawn whole, and the line counts the
  // pictures made for it.
  const auto stats = [&] {
    if (cl.stats) PrintStats(frameStats, *platform);
  };
  if (run::PlayChecks::Breaches() > 0) {
    stats();
    std::cerr << "orbelia: " << run::PlayChecks::Breaches()
              << " play-check breaches (the lines starting with 'check:')\n";
    return 4;
  }
  if (!cl.screenshot.empty()) {
    if (!drewFrame) {
      stats();
      std::cerr << "orbelia: no frame was drawn, so there is no screenshot\n";
      return 1;
    }
    // A loop that ended early (the game quit) may not have drawn its last frame: draw it now.
    if (cl.headless && !platform->FrameReadable()) saveNotice.Render(world.BuildDrawList());
    // The backend has said why, in one line.
    const bool saved = platform->CapturePng(cl.screenshot);
    stats();
    if (!saved) return 1;
  } else {
    stats();
  }
  return status;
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
