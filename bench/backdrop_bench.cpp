// The start menu's frame as the software renderer draws it at 1080 x 1920, whole and without its
// star-field backdrop, in the same run: the difference is what the backdrop costs. Then the
// menu's arrival: its pictures (the star field's 9 MB among them) and texts going up in pieces,
// frame after frame until a frame is whole, against the same work done in one go.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "backend/null/null_backend.h"
#include "backend/sdl/platform.h"
#include "engine/log.h"
#include "engine/world.h"
#include "scenes/scenes.h"

namespace {

constexpr int kW = 1080, kH = 1920;

struct Menu {
  engine::DrawList full, bare;  // bare: the same frame without the star field
  std::unique_ptr<backend::sdl::Platform> platform;

  Menu() {
    engine::SetLogSink([](std::string_view) {});
    backend::null::NullAudio audio;
    engine::World world(3);
    world.Audio().SetPort(&audio);
    world.Screen() = {kW, kH};
    scenes::RegisterAll(world);
    world.LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    full = world.BuildDrawList();
    bare = full;
    std::erase_if(bare.commands, [](const engine::DrawCommand& c) { return IsBackdrop(c); });
    if (bare.commands.size() == full.commands.size()) {
      std::fprintf(stderr, "backdrop_bench: the menu has no star field\n");
      std::exit(1);
    }
    backend::sdl::Options o;
    o.width = kW;
    o.height = kH;
    o.headless = true;
    std::string error;
    platform = backend::sdl::Platform::Open(o, &error);
    if (!platform) {
      std::fprintf(stderr, "backdrop_bench: %s\n", error.c_str());
      std::exit(1);
    }
    // Every picture and text made once, before anything is timed.
    platform->Render(full);
    platform->FinishPictures();
    platform->Render(full);
  }
  static bool IsBackdrop(const engine::DrawCommand& c) { return c.picture == "starfield"; }
};

Menu& TheMenu() {
  static Menu menu;
  return menu;
}

double g_fullSeconds = 0;

double Frames(benchmark::State& state, const engine::DrawList& list) {
  Menu& m = TheMenu();
  // Processor time, so that other work on a shared machine does not move the share.
  const std::clock_t start = std::clock();
  for (auto _ : state) m.platform->Render(list);
  return double(std::clock() - start) / CLOCKS_PER_SEC /
         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void WholeMenuFrame(benchmark::State& state) { g_fullSeconds = Frames(state, TheMenu().full); }

void MenuFrameWithoutBackdrop(benchmark::State& state) {
  const double bare = Frames(state, TheMenu().bare);
  if (g_fullSeconds > 0) state.counters["backdrop_share"] = 1 - bare / g_fullSeconds;
}

std::unique_ptr<backend::sdl::Platform> MadeNotUp(const engine::DrawList& list) {
  backend::sdl::Options o;
  o.width = kW;
  o.height = kH;
  o.headless = true;
  std::string error;
  auto p = backend::sdl::Platform::Open(o, &error);
  if (!p) {
    std::fprintf(stderr, "backdrop_bench: %s\n", error.c_str());
    std::exit(1);
  }
  p->Render(list);  // asks for every picture
  const long asked = p->PictureCounts().waiting;
  while (p->PictureCounts().made < asked) std::this_thread::yield();
  return p;
}

double Seconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

// The longest frame of the arrival, and the frames it takes, against the uploads and the frames
// that follow them done at once (FinishPictures, a frame that is read, then the backdrop's copy).
void MenuArrival(benchmark::State& state) {
  const engine::DrawList& list = TheMenu().full;
  double longest = 0, oneGo = 0;
  long frames = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = MadeNotUp(list);
    state.ResumeTiming();
    long n = 0;
    do {
      const std::clock_t start = std::clock();
      p->Render(list);
      longest = std::max(longest, Seconds(start));
      ++n;
    } while (!p->FrameWhole() && n < 200);
    frames += n;
    ++runs;
    state.PauseTiming();
    auto q = MadeNotUp(list);
    const std::clock_t start = std::clock();
    q->FinishPictures();
    q->Render(list);
    q->Render(list);
    oneGo = std::max(oneGo, Seconds(start));
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longest * 1000;
  state.counters["in_one_go_ms"] = oneGo * 1000;
  state.counters["longest_vs_one_go"] = oneGo > 0 ? longest / oneGo : 0;
  state.counters["frames_to_whole"] = runs ? double(frames) / double(runs) : 0;
}

BENCHMARK(WholeMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MenuFrameWithoutBackdrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(MenuArrival)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
