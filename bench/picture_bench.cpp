// The star field as the game makes it, a band of rows at a time, against the same picture painted
// on one whole canvas, in the same run: the time each takes and the floats each holds at once,
// per byte of the picture made (a whole canvas holds four).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "art/builtin.h"
#include "art/painter.h"

namespace {

constexpr int kW = 1080, kH = 2160;

double g_wholeSeconds = 0;

// Processor time per picture, so that other work on a shared machine does not move the ratio.
double Make(benchmark::State& state, int bandRows) {
  double peak = 0, picture = 0;
  const std::clock_t start = std::clock();
  for (auto _ : state) {
    const std::size_t before = art::CanvasBytes();
    art::ResetCanvasPeak();
    const art::Image img = art::MakeStarfield(kW, kH, 7, bandRows);
    peak = double(art::CanvasPeakBytes() - before);
    picture = double(img.rgba.size());
    benchmark::DoNotOptimize(img.rgba.data());
  }
  state.counters["floats_per_picture_byte"] = picture > 0 ? peak / picture : 0;
  return double(std::clock() - start) / CLOCKS_PER_SEC /
         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void StarfieldOnAWholeCanvas(benchmark::State& state) { g_wholeSeconds = Make(state, kH); }

void StarfieldInBands(benchmark::State& state) {
  const double banded = Make(state, art::kBandRows);
  if (g_wholeSeconds > 0) state.counters["time_vs_whole"] = banded / g_wholeSeconds;
}

BENCHMARK(StarfieldOnAWholeCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(StarfieldInBands)->Unit(benchmark::kMillisecond);

}  // namespace
