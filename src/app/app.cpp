#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "app/cli.h"
#include "app/environment.h"
#include "art/library.h"
#include "app/paths.h"
#include "app/save_notice.h"
#include "app/signals.h"
#include "app/sponsor_card.h"
#include "backend/sdl/platform.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/desktop_ads.h"
#include "platform/save_report.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"
#include "scenes/autopilot.h"
#include "scenes/scenes.h"

namespace app {
namespace {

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

int Run(const CommandLine& cl) {
  std::string error;
  const std::string dataDir = DataFolder(cl.dataDir);
  if (!EnsureFolder(dataDir, &error)) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }
  const std::string cacheDir = CacheFolder(cl.dataDir);
  std::string cacheError;
  const bool haveCache = EnsureFolder(cacheDir, &cacheError);
  if (!haveCache) engine::Log("no cache folder, going on without one: " + cacheError);

  backend::sdl::Options options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.fullscreen = cl.fullscreen;
  options.headless = cl.headless;
  if (haveCache) options.shaderCacheDir = cacheDir + "/mesa";
  auto platform = backend::sdl::Platform::Open(options, &error);
  if (!platform) {
    std::cerr << "orbelia: " << error << "\n";
    return 1;
  }

  Environment environment({dataDir, haveCache ? cacheDir : "", cl.servicesDb},
                          platform::ParseAdsMode(cl.ads).value_or(platform::AdsMode::Sponsor));
  const std::uint64_t seed = cl.seed ? *cl.seed : std::random_device{}();
  engine::World world(seed);
  environment.AttachWorld(&world);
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
  const std::string first = cl.scene.empty() ? scenes::kFirstScene : cl.scene;
  if (!world.HasScene(first)) {
    std::cerr << "orbelia: --scene: there is no scene named '" << first << "'\n";
    return 2;
  }
  world.LoadScene(first, engine::LoadType::AtOnceReplace);
  if (cl.autoplay) {
    // A soak run fills every cache first, so that what the memory does later is the game's own.
    for (const std::string& name : art::PictureNames()) art::FindPicture(name);
    platform->PreloadPictures(art::PictureNames());
    platform->PreloadSounds(art::SoundNames());
    for (const std::string& name : art::SoundNames()) art::FindSound(name);
    scenes::StartAutopilot(world);
  }
  double peakAtOneMinute = 0;
  // The loading screen starts the services itself, once its scene mover listens; a development
  // start elsewhere does it here.
  if (first != scenes::kFirstScene) environment.StartServices();
  SponsorCardScreen sponsorCard(*platform, environment.Ads(), world);
  std::string shownScene;

  const double fixedFrame = 1.0 / 60.0;
  const bool soak = cl.autoplay && cl.headless && cl.fast;
  run::PlayChecks::Enable(cl.check || soak);
  const auto started = Clock::now();
  double elapsed = 0;  // seconds of frames run, for --seconds
  bool drewFrame = false;
  auto last = Clock::now();
  CatchHangUp();
  while (platform->PollEvents(world.Input())) {
    if (HangUpReceived()) break;
    if (platform->Suspended()) {
      // As a phone app in the background: no frames, no sound, and no catch-up on return.
      platform->WaitForEvents(100);
      last = Clock::now();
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
    // A soak run draws one frame in sixty (and the last): the game is what it measures.
    if (soak) {
      const bool last = cl.seconds > 0 && elapsed + dt >= cl.seconds;
      world.SetRenderPort(last || world.Time().frameCount % 60 == 0 ? &saveNotice : nullptr);
    }
    // A rewarded video's card suspends the game, as a full-screen ad does on a phone: it is drawn
    // instead of the World, which is not stepped and so gets no catch-up afterwards.
    saveNotice.Frame(dt, platform->PixelWidth(), platform->PixelHeight());
    if (!sponsorCard.Frame()) {
      world.Step(dt);
      if (const engine::Scene* active = world.ActiveScene(); active && active->name() != shownScene) {
        if (!shownScene.empty()) environment.WriteSettings();
        shownScene = active->name();
      }
    }
    drewFrame = true;
    if (cl.autoplay && peakAtOneMinute == 0 && world.Time().time >= 60) peakAtOneMinute = PeakMemoryMb();
    platform->Present();
    elapsed += dt;

    if (world.QuitRequested()) break;
    if (cl.seconds > 0 && elapsed >= cl.seconds) break;
    if (!cl.fast) {
      // Vsync paces a window; the software renderer does not wait, so keep to the target rate.
      const int fps = world.Time().targetFrameRate > 0 ? world.Time().targetFrameRate : 60;
      const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
  }

  environment.WriteSettings();
  if (cl.autoplay) {
    const double real = std::chrono::duration<double>(Clock::now() - started).count();
    const auto& st = scenes::Autopilot::stats;
    char atOneMinute[64] = "";
    if (peakAtOneMinute > 0) std::snprintf(atOneMinute, sizeof atOneMinute, " (%.1f MB after the first minute)", peakAtOneMinute);
    std::printf("autoplay: %d runs, best score %d, total score %lld, %lld events, %.1f game seconds per real second, "
                "peak memory %.1f MB%s\n",
                st.runs, st.bestScore, static_cast<long long>(st.totalScore), static_cast<long long>(st.eventsSpawned),
                real > 0 ? world.Time().time / real : 0.0, PeakMemoryMb(), atOneMinute);
    std::fflush(stdout);
  }
  if (run::PlayChecks::Breaches() > 0) {
    std::cerr << "orbelia: " << run::PlayChecks::Breaches() << " play-check breaches (the lines starting with 'check:')\n";
    return 4;
  }
  if (!cl.screenshot.empty()) {
    if (!drewFrame) {
      std::cerr << "orbelia: no frame was drawn, so there is no screenshot\n";
      return 1;
    }
    // The backend has said why, in one line.
    if (!platform->CapturePng(cl.screenshot)) return 1;
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    std::cerr << "orbelia: " << error << "\n";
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
    if (cl->printSave) {
      const std::string dataDir = DataFolder(cl->dataDir);
      std::error_code ec;
      const auto status = std::filesystem::status(dataDir, ec);
      if (!std::filesystem::is_directory(status)) {
        std::cerr << "orbelia: --print-save: " << (std::filesystem::exists(status) ? "'" + dataDir + "' is not a folder"
                                                                                  : "there is no data folder at '" + dataDir + "'")
                  << "\n";
        return 1;
      }
      std::cout << platform::SaveReport(player_data::SyncedSchema(), Environment::SyncedPath(dataDir),
                                        Environment::SettingsPath(dataDir),
                                        cl->servicesDb.empty() ? Environment::DefaultDatabase(dataDir) : cl->servicesDb);
      return 0;
    }
    return Run(*cl);
  } catch (const std::exception& e) {
    std::cerr << "orbelia: fatal error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
