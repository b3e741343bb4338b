// The options' keys in the settings store: their defaults, and what a damaged or hand-edited
// store reads as.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "player_data/local_settings.h"
#include "player_data/options.h"
#include "support/game_fixture.h"

namespace {

using player_data::Options;
namespace keys = player_data::keys;

// Gives these tests a suite name; the world, the stores, the captured log and the temporary folder
// come from GameTest.
class OptionsStore : public testsupport::GameTest {};

TEST_F(OptionsStore, ANewDeviceHasFullVolumesNormalFlashesAndTheUsualKeys) {
  const Options o = Options::Load();
  EXPECT_EQ(o.musicVolume, 100);
  EXPECT_EQ(o.effectsVolume, 100);
  EXPECT_FALSE(o.fewerFlashes);
  EXPECT_EQ(o.keys.left, "Left");
  EXPECT_EQ(o.keys.right, "Right");
  EXPECT_EQ(o.keys.back, "Escape");
  EXPECT_EQ(o.keys.pause, "P");
  // Missing keys are normal on a new device, so falling back to the defaults must not log
  // anything.
  EXPECT_TRUE(log_.empty()) << "nothing to complain about";
}

TEST_F(OptionsStore, EachBadValueFallsBackToItsOwnDefaultAndTheRestStands) {
  // One row: write damages or fills the cleared store, holds judges the options then loaded, and
  // what names the row if it fails.
  struct Case {
    const char* what;
    std::function<void(platform::LocalSettings&)> write;
    std::function<bool(const Options&)> holds;
  };
  // A volume must be in range and on a step: 35 lies between 0 and 100 yet reads as 100, while 110
  // and -10 are multiples of ten that only the range can refuse. 0 counts as a stored value, not
  // as a missing one.
  const Case cases[] = {
      {"a kept volume", [](auto& s) { s.SetInt(keys::MusicVolume, 30); },
       [](const Options& o) { return o.musicVolume == 30 && o.effectsVolume == 100; }},
      {"silence is a volume", [](auto& s) { s.SetInt(keys::EffectsVolume, 0); },
       [](const Options& o) { return o.effectsVolume == 0; }},
      {"off the steps", [](auto& s) { s.SetInt(keys::MusicVolume, 35); },
       [](const Options& o) { return o.musicVolume == 100; }},
      {"above the top", [](auto& s) { s.SetInt(keys::MusicVolume, 110); },
       [](const Options& o) { return o.musicVolume == 100; }},
      {"below zero", [](auto& s) { s.SetInt(keys::EffectsVolume, -10); },
       [](const Options& o) { return o.effectsVolume == 100; }},
      {"a string for a volume", [](auto& s) { s.SetString(keys::MusicVolume, "loud"); },
       [](const Options& o) { return o.musicVolume == 100; }},
      {"fewer flashes on", [](auto& s) { s.SetInt(keys::FewerFlashes, 1); },
       [](const Options& o) { return o.fewerFlashes; }},
      {"fewer flashes unknown", [](auto& s) { s.SetInt(keys::FewerFlashes, 7); },
       [](const Options& o) { return !o.fewerFlashes; }},
      {"a kept key", [](auto& s) { s.SetString(keys::KeyPause, "Space"); },
       [](const Options& o) { return o.keys.pause == "Space" && o.keys.left == "Left"; }},
      {"an empty key", [](auto& s) { s.SetString(keys::KeyLeft, ""); },
       [](const Options& o) { return o.keys.left == "Left"; }},
      {"a menu key", [](auto& s) { s.SetString(keys::KeyBack, "Return"); },
       [](const Options& o) { return o.keys.back == "Escape"; }},
      {"two actions on one key",
       [](auto& s) {
         // A clash resets the whole set of bindings, not just the two keys that collide.
         s.SetString(keys::KeyLeft, "Q");
         s.SetString(keys::KeyRight, "Q");
       },
       [](const Options& o) { return o.keys == engine::KeyBindings{}; }},
  };
  for (const Case& c : cases) {
    platform::LocalSettings& s = player_data::Settings();
    // The rows share one store, so whatever the row before wrote is removed first. A key that a
    // new row writes has to be added to this list.
    for (const char* k : {keys::MusicVolume, keys::EffectsVolume, keys::FewerFlashes, keys::KeyLeft,
                          keys::KeyRight, keys::KeyBack, keys::KeyPause})
      s.DeleteKey(k);
    c.write(s);
    EXPECT_TRUE(c.holds(Options::Load())) << c.what;
  }
}

TEST_F(OptionsStore, ADamagedSettingsFileGivesTheDefaultsAndSavingWorksAgain) {
  // A number and a string both differ from the defaults, so a load that kept only one of them
  // would equal neither set below.
  Options chosen;
  chosen.musicVolume = 40;
  chosen.keys.left = "Q";
  chosen.Save();
  {
    // trunc throws away the file Save() wrote. The inner block closes the stream, so the cut text
    // is on disk before the stores are opened again.
    std::ofstream f(dir_ / "settings.json", std::ios::trunc);
    f << "{\"MusicVolume\": 4";  // cut short, as by a crash in the middle of a write
  }
  OpenStores();
  const Options read = Options::Load();
  EXPECT_TRUE(read == Options{} || read == chosen)
      << "the store's own recovery: its second copy or the defaults, never a mixture";
  Options again;
  // Neither the defaults nor the earlier choice has 70 here, as both hold 100, so only this second
  // save can supply it.
  again.effectsVolume = 70;
  again.Save();
  OpenStores();
  EXPECT_EQ(Options::Load().effectsVolume, 70);
}

TEST_F(OptionsStore, ApplyReachesTheWorld) {
  Options o;
  o.musicVolume = 60;
  o.effectsVolume = 20;
  o.keys.back = "B";
  o.fewerFlashes = true;
  o.Apply(*world_);
  // Options hold percentages and the audio holds fractions: 60 becomes 0.6 and 20 becomes 0.2.
  EXPECT_FLOAT_EQ(world_->Audio().musicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(world_->Audio().effectsVolume(), 0.2f);
  EXPECT_EQ(world_->Input().bindings().back, "B");
  EXPECT_TRUE(player_data::FewerFlashes());
  // Applying the defaults must also clear the flag, not only set it, and it leaves the flag off
  // when the test ends.
  Options{}.Apply(*world_);
  EXPECT_FALSE(player_data::FewerFlashes());
}

}  // namespace
