#pragma once
// The options page's choices, kept per device in the settings store beside the sound switch:
// the music and effects volumes, fewer flashes, and the keys for left, right, back and pause.
// A key never written, or a value no option page could have written, reads as its default.
#include <string>

#include "engine/input.h"

namespace engine {
class World;
}

namespace player_data {

namespace keys {
inline constexpr const char* MusicVolume = "MusicVolume";      // int: 0..100 in steps of 10
inline constexpr const char* EffectsVolume = "EffectsVolume";  // int: 0..100 in steps of 10
inline constexpr const char* FewerFlashes = "FewerFlashes";    // int: 0 off, 1 on
inline constexpr const char* KeyLeft = "KeyLeft";              // string: physical key name
inline constexpr const char* KeyRight = "KeyRight";
inline constexpr const char* KeyBack = "KeyBack";
inline constexpr const char* KeyPause = "KeyPause";
}  // namespace keys

struct Options {
  static constexpr int kVolumeStep = 10;
  static constexpr int kMaxVolume = 100;
  int musicVolume = kMaxVolume;
  int effectsVolume = kMaxVolume;
  bool fewerFlashes = false;
  engine::KeyBindings keys;

  // From the settings store; each bad or missing value falls back to its default on its own.
  static Options Load();
  // Into the settings store, written to device storage at once (a choice made by hand).
  void Save() const;
  // The volumes to the world's audio, the keys to its input, fewer flashes to the run.
  void Apply(engine::World& world) const;
  // One line for the log's head.
  std::string Describe() const;

  bool operator==(const Options&) const = default;
};

// Whether fewer flashes is on; the run's flashes read it. Set by Options::Apply.
bool FewerFlashes();

// Keys the menus need for themselves, which no action may be moved onto.
bool ReservedKey(const std::string& physical);

}  // namespace player_data
