#include "art/sound_levels.h"

#include <cmath>

namespace art {
namespace {

// Played loudness by role. The tunes sit lowest; the quiet-volume effects (Zubors at 0.1,
// coins at 0.2) are made dense enough to stand a few LU over them; the rewards and the big
// moments come out on top, the career's ones (played at four times the volume) no louder.
constexpr double kTune = -32;
constexpr double kBackground = -24.5;  // quiet repeated feedback: Zubors
constexpr double kFeedback = -23;      // coins, near misses, buttons, panels
constexpr double kEvent = -21;         // pick-ups, crates, level and rank changes, the fall
constexpr double kCelebration = -20;

}  // namespace

const std::vector<SoundLevel>& SoundLevels() {
  static const std::vector<SoundLevel> levels = {
      {"button", 0.25f, kFeedback, false},        {"panel_swipe", 0.25f, kFeedback - 1, false},
      {"coin", 0.2f, kFeedback, false},           {"coin_tally", 0.2f, kFeedback, false, 12},
      {"near_miss", 0.25f, kFeedback, false},     {"zubor_rosu", 0.1f, kBackground, false},
      {"zubor_verde", 0.1f, kBackground, false},  {"death", 0.25f, kEvent, false},
      {"powerup_received", 0.25f, kEvent, false}, {"award_box", 0.25f, kEvent, false},
      {"level_up", 0.25f, kEvent, false},         {"rank_up", 0.25f, kEvent, false},
      {"rank_down", 0.25f, kEvent, false},        {"firework", 1.0f, kCelebration, false},
      {"star", 1.0f, kCelebration - 1, false},    {"laser", 0.25f, kFeedback, false},
      {"explosion", 0.25f, kEvent, false},        {"powerup", 0.25f, kEvent, false},
      {"title_theme", 0.55f, kTune, true},        {"soundtrack_1", 0.45f, kTune, true},
      {"soundtrack_2", 0.45f, kTune, true},       {"soundtrack_3", 0.45f, kTune, true},
  };
  return levels;
}

std::vector<float> AsHeard(const SoundLevel& level, const std::vector<float>& clip, int rate) {
  if (level.repeatHz <= 0 || clip.empty()) return clip;
  std::vector<float> out;
  const double step = rate / level.repeatHz;
  for (int k = 0; k < int(level.repeatHz); ++k) {
    const auto at = size_t(std::llround(k * step));
    if (out.size() < at + clip.size()) out.resize(at + clip.size(), 0.f);
    for (size_t i = 0; i < clip.size(); ++i) out[at + i] += clip[i];
  }
  return out;
}

const SoundLevel* FindSoundLevel(const std::string& name) {
  for (const SoundLevel& l : SoundLevels())
    if (name == l.name) return &l;
  return nullptr;
}

}  // namespace art
