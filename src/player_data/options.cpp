/*
 * Carries the player's options between the settings store, an Options value and the running world.
 * Load checks what it reads and puts defaults in place of unusable values, Save writes the fields
 * back, and Apply hands them to audio, input and a file-level flag. FewerFlashes reads that flag,
 * so a loaded or edited Options has no effect on it until Apply runs.
 */
#include "player_data/options.h"

#include <array>

#include "engine/log.h"
#include "engine/world.h"
#include "player_data/local_settings.h"

namespace player_data {
namespace {

bool g_fewerFlashes = false;

int ReadVolume(platform::LocalSettings& s, const char* key, int fallback) {
  if (!s.HasKey(key)) return fallback;
  const int v = s.GetInt(key);
  // A float or string under the key reads 0 from GetInt: only an int key counts.
  const bool isInt = s.GetString(key).empty() && s.GetFloat(key) == 0.f;
  // Zero is a valid volume, so it passes; 55 is in range but not a multiple of 10 and gives way to
  // the fallback.
  if (isInt && v >= 0 && v <= Options::kMaxVolume && v % Options::kVolumeStep == 0) return v;
  engine::Log(std::string("settings: ") + key + " holds no volume; using " +
              std::to_string(fallback));
  return fallback;
}

// An absent key falls back silently, as on a first start; an empty or reserved name falls back
// with a log line.
std::string ReadKey(platform::LocalSettings& s, const char* key, const std::string& fallback) {
  if (!s.HasKey(key)) return fallback;
  std::string v = s.GetString(key);
  if (!v.empty() && !ReservedKey(v)) return v;
  engine::Log(std::string("settings: ") + key + " holds no usable key; using " + fallback);
  return fallback;
}

// No two actions on one key: a store edited by hand that has them gets the defaults back.
bool Distinct(const engine::KeyBindings& k) {
  const std::array<const std::string*, 4> all{&k.left, &k.right, &k.back, &k.pause};
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (*all[i] == *all[j]) return false;
  return true;
}

}  // namespace

bool ReservedKey(const std::string& physical) {
  // Up and Down move the menus' focus, Return presses, F11 and F12 are the window's.
  for (const char* r : {"Up", "Down", "Return", "Keypad Enter", "F11", "F12", "AC Back"})
    if (physical == r) return true;
  return false;
}

Options Options::Load() {
  platform::LocalSettings& s = Settings();
  Options o;
  o.musicVolume = ReadVolume(s, keys::MusicVolume, o.musicVolume);
  o.effectsVolume = ReadVolume(s, keys::EffectsVolume, o.effectsVolume);
  // A stored value other than 1 reads as off.
  if (s.HasKey(keys::FewerFlashes)) o.fewerFlashes = s.GetInt(keys::FewerFlashes) == 1;
  // Starts with the default bindings, so each ReadKey call below passes its own field's default as
  // the fallback.
  engine::KeyBindings k;
  k.left = ReadKey(s, keys::KeyLeft, k.left);
  k.right = ReadKey(s, keys::KeyRight, k.right);
  k.back = ReadKey(s, keys::KeyBack, k.back);
  k.pause = ReadKey(s, keys::KeyPause, k.pause);
  // Checked after the fallbacks are filled in, since a stored key can also clash with another
  // action's default. On a clash all four stored keys are dropped: o.keys still holds the
  // defaults.
  if (Distinct(k)) {
    o.keys = k;
  } else {
    engine::Log("settings: two actions share a key; the default keys are back");
  }
  return o;
}

void Options::Save() const {
  platform::LocalSettings& s = Settings();
  s.SetInt(keys::MusicVolume, musicVolume);
  s.SetInt(keys::EffectsVolume, effectsVolume);
  s.SetInt(keys::FewerFlashes, fewerFlashes ? 1 : 0);
  s.SetString(keys::KeyLeft, keys.left);
  s.SetString(keys::KeyRight, keys.right);
  s.SetString(keys::KeyBack, keys.back);
  s.SetString(keys::KeyPause, keys.pause);
  s.Write();
}

void Options::Apply(engine::World& world) const {
  // The cast comes before the division: 70 becomes 0.7, where integer division would turn every
  // volume below 100 into 0.
  world.Audio().SetMusicVolume(static_cast<float>(musicVolume) / kMaxVolume);
  world.Audio().SetEffectsVolume(static_cast<float>(effectsVolume) / kMaxVolume);
  world.Input().SetBindings(keys);
  g_fewerFlashes = fewerFlashes;
}

std::string Options::Describe() const {
  return "music " + std::to_string(musicVolume) + ", effects " + std::to_string(effectsVolume) +
         ", fewer flashes " + (fewerFlashes ? "on" : "off") + ", keys left " + keys.left +
         ", right " + keys.right + ", back " + keys.back + ", pause " + keys.pause;
}

bool FewerFlashes() { return g_fewerFlashes; }

}  // namespace player_data
