/*
 * Stands in for the render and audio ports, storing calls in public members that a test can read
 * back. Nothing advances by itself, so state changes only through calls.
 */
#pragma once
// No window and no sound, for tests: records what would have been drawn and played.
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/draw_list.h"

namespace backend::null {

class NullRender final : public engine::RenderPort {
 public:
  void Render(const engine::DrawList& list) override {
    last = list;
    ++frames;
  }
  // Notes the path but writes no image, hence false.
  bool CapturePng(const std::string& path) override {
    captures.push_back(path);
    return false;
  }
  engine::DrawList last;
  int frames = 0;
  std::vector<std::string> captures;
};

class NullAudio final : public engine::AudioPort {
 public:
  struct Shot {
    std::string clip;
    float volume;
  };
  void PlayOneShot(const std::string& clip, float volume) override {
    shots.push_back({clip, volume});
  }
  // A new clip on a busy source replaces the old one; the last argument is ignored.
  void PlaySource(int source, const std::string& clip, float volume, bool) override {
    playing[source] = clip;
    sourceVolumes[source] = volume;
  }
  // The source's last volume stays in sourceVolumes.
  void StopSource(int source) override { playing.erase(source); }
  void SetSourceVolume(int source, float volume) override { sourceVolumes[source] = volume; }
  // True until StopSource, even while paused, since clips here have no end.
  bool IsSourcePlaying(int source) const override { return playing.count(source) != 0; }
  void SetPaused(bool p) override { paused = p; }
  void Prepare(const std::string& clip) override { prepared.push_back(clip); }

  std::vector<Shot> shots;
  std::vector<std::string> prepared;
  std::map<int, std::string> playing;
  std::map<int, float> sourceVolumes;
  bool paused = false;
};

}  // namespace backend::null
