#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "art/library.h"
#include "backend/sdl/mixer.h"
#include "backend_fixture.h"

namespace backend_test {
namespace {

class AudioEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : kNames)
      if (const char* v = std::getenv(n)) saved_.emplace_back(n, v);
  }
  void TearDown() override {
    for (const char* n : kNames) unsetenv(n);
    for (const auto& [n, v] : saved_) setenv(n.c_str(), v.c_str(), 1);
  }
  static constexpr const char* kNames[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

int PeakOfS16File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return peak;
}

TEST_F(AudioEnv, PlayedSoundReachesTheDevice) {
  RegisterFixtures();
  struct Case {
    const char* what;
    float volume;
    bool loud;
  };
  const Case cases[] = {{"full volume", 1.f, true}, {"muted", 0.f, false}};
  for (const auto& c : cases) {
    const std::string file = TempDir() + "/" + (c.loud ? "loud" : "muted") + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto p = OpenHeadless();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->AudioAvailable()) << c.what;
    p->PlaySource(1, "backend_test.tone", c.volume, false);
    p->FinishSounds();  // made on the worker
    ASSERT_TRUE(p->IsSourcePlaying(1)) << c.what;
    // The device thread plays the clip out; once it stops, its samples have been mixed.
    while (p->IsSourcePlaying(1)) std::this_thread::yield();
    p.reset();  // closing the device writes out what was mixed
    const int peak = PeakOfS16File(file);
    if (c.loud)
      EXPECT_GT(peak, 10000) << c.what;
    else
      EXPECT_EQ(peak, 0) << c.what;
  }
}

// Sixteen copies of one clip started together (a run of near misses): once the copies that
// give way have faded, the four kept sound, not a clipped pile of sixteen.
TEST_F(AudioEnv, ABurstOfOneClipInOneFrameIsOneVoiceAtTheDevice) {
  art::RegisterSound("backend_test.burst", [] {
    art::Sound s;
    s.sampleRate = 48000;
    for (int i = 0; i < s.sampleRate * 4 / 10; ++i)  // 0.4 s of a 500 Hz tone at 0.2
      s.samples.push_back(0.2f * std::sin(float(i) * 2 * 3.14159265f * 500 / 48000));
    return s;
  });
  art::RegisterSound("backend_test.quiet", [] {
    art::Sound s;
    s.sampleRate = 48000;
    s.samples.assign(std::size_t(s.sampleRate) / 2, 0.f);  // outlasts the burst: a clock
    return s;
  });
  const std::string file = TempDir() + "/burst.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->AudioAvailable());
  p->Prepare("backend_test.burst");
  p->PlaySource(9, "backend_test.quiet", 1, false);
  p->FinishSounds();
  for (int i = 0; i < 16; ++i) p->PlayOneShot("backend_test.burst", 1);
  while (p->IsSourcePlaying(9)) std::this_thread::yield();
  p.reset();
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  auto at = [&](std::size_t frame) {
    std::int16_t v;
    std::memcpy(&v, &bytes[frame * 4], 2);
    return std::abs(static_cast<int>(v));
  };
  const std::size_t frames = bytes.size() / 4;
  std::size_t onset = 0;
  while (onset < frames && at(onset) < 1000) ++onset;
  // From 100 ms after the burst starts (the fades take a buffer or two) to 300 ms (before the
  // tone ends), at the device's 44.1 or 48 kHz.
  const std::size_t from = onset + 4800, to = onset + 13000;
  ASSERT_LT(to, frames);
  int peak = 0;
  for (std::size_t f = from; f < to; ++f) peak = std::max(peak, at(f));
  EXPECT_GT(peak, int(0.15 * 32767)) << "the burst sounds";
  // Sixteen starts in one frame are one voice: two in phase would reach 0.4, the copy cap 0.6.
  EXPECT_LT(peak, int(0.25 * 32767)) << "one voice";
}

TEST_F(AudioEnv, NoDeviceMeansSilentNotBroken) {
  RegisterFixtures();
  LogCapture log;
  setenv("SDL_AUDIODRIVER", "orbelia-no-such-driver", 1);
  auto p = OpenHeadless();
  ASSERT_TRUE(p) << "no audio is not an error";
  EXPECT_FALSE(p->AudioAvailable());
  EXPECT_EQ(log.CountContaining("audio unavailable"), 1);
  p->PlayOneShot("backend_test.tone", 1);
  p->PlaySource(1, "backend_test.tone", 1, true);
  p->SetPaused(true);
  EXPECT_FALSE(p->IsSourcePlaying(1));
}

// Headless with no driver asked for, nothing can be heard: the soak must not make and hold
// tunes of megabytes that nobody hears. A driver asked for by name (the tests') still plays.
TEST_F(AudioEnv, AHeadlessRunWithNoDriverAskedForMakesNoSound) {
  static int made = 0;
  art::RegisterSound("backend_test.counted", [] {
    ++made;
    art::Sound s;
    s.samples.assign(4410, 0.5f);
    return s;
  });
  struct Case {
    const char* driver;  // nullptr: none in the environment
    bool heard;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"dummy", true}}) {
    made = 0;
    if (c.driver)
      setenv("SDL_AUDIODRIVER", c.driver, 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    auto p = OpenHeadless();
    ASSERT_TRUE(p);
    const std::string what = c.driver ? c.driver : "no driver";
    EXPECT_EQ(p->AudioAvailable(), c.heard) << what;
    p->PlaySource(1, "backend_test.counted", 1, true);
    p->PlayOneShot("backend_test.counted", 1);
    p->FinishSounds();
    EXPECT_EQ(made, c.heard ? 1 : 0) << what;
    EXPECT_EQ(p->SoundCounts().held, c.heard ? 1 : 0) << what;
  }
}

TEST_F(AudioEnv, SourcesLoopStopAndCountPausedAsPlaying) {
  RegisterFixtures();
  LogCapture log;
  auto p = OpenHeadless();  // dummy driver
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->AudioAvailable());
  p->PlaySource(3, "backend_test.tone", 0.5f, true);
  EXPECT_TRUE(p->IsSourcePlaying(3));
  p->SetPaused(true);
  EXPECT_TRUE(p->IsSourcePlaying(3));
  p->SetPaused(false);
  p->StopSource(3);
  EXPECT_FALSE(p->IsSourcePlaying(3));
  EXPECT_FALSE(p->IsSourcePlaying(4)) << "never started";
  p->PlayOneShot("backend_test.no-such-sound", 1);
  p->FinishSounds();
  p->PlayOneShot("backend_test.no-such-sound", 1);
  p->FinishSounds();
  EXPECT_EQ(log.CountContaining("backend_test.no-such-sound"), 1);
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

// A device that goes away (or a new default) moves the sound without a restart: the music goes
// on where the engine left it, at its volume, paused if it was.
TEST_F(AudioEnv, AfterADeviceChangeTheMusicPlaysOn) {
  RegisterFixtures();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  SDL_Init(SDL_INIT_EVENTS);
  {
    backend::sdl::Mixer mixer;
    ASSERT_TRUE(mixer.available());
    mixer.PlaySource(1, "backend_test.tone", 0.5f, true);
    mixer.PlaySource(2, "backend_test.tone", 0.5f, true);
    mixer.StopSource(2);
    mixer.SetEnginePaused(true);
    mixer.FinishClips();
    mixer.DeviceRemoved();
    mixer.FinishClips();  // made again for the new device
    EXPECT_TRUE(mixer.available());
    EXPECT_TRUE(mixer.IsSourcePlaying(1)) << "the music was started again on the new device";
    EXPECT_FALSE(mixer.IsSourcePlaying(2)) << "a stopped source stays stopped";
    EXPECT_NE(Mix_Paused(-1), 0) << "still paused, as the engine wants";
    mixer.SetEnginePaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    mixer.DeviceAdded();  // the same default: nothing moves
    EXPECT_TRUE(mixer.IsSourcePlaying(1));
  }
  SDL_Quit();
}

}  // namespace
}  // namespace backend_test
