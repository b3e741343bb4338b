// A tune played from its score as the audio callback does, a device block at a time: the share of
// one core it takes (processor time per second of sound), and what it holds against the whole
// tune as the mixer's clip (16-bit stereo at the same rate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "art/library.h"
#include "art/music.h"

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 1024;  // the mixer's device block

void StreamASecond(benchmark::State& state, const char* name) {
  const auto score = art::FindTuneScore(name);
  art::TuneStream stream(score, kRate);
  std::vector<float> block(kBlock);
  std::size_t seconds = 0;
  const std::clock_t start = std::clock();
  for (auto _ : state) {
    for (std::size_t done = 0; done < std::size_t(kRate); done += kBlock)
      stream.Render(block.data(), std::min(kBlock, std::size_t(kRate) - done));
    benchmark::DoNotOptimize(block.data());
    ++seconds;
  }
  const double cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
  state.counters["core_share"] = seconds ? cpu / double(seconds) : 0;
  const double scoreBytes = double(score->notes.size() * sizeof(art::Note));
  const double clipBytes = score->seconds * kRate * 4;
  state.counters["score_vs_clip_bytes"] = scoreBytes / clipBytes;
}

void StreamTitleTheme(benchmark::State& state) { StreamASecond(state, "title_theme"); }
void StreamSoundtrack2(benchmark::State& state) { StreamASecond(state, "soundtrack_2"); }

BENCHMARK(StreamTitleTheme)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamSoundtrack2)->Unit(benchmark::kMillisecond);

}  // namespace
