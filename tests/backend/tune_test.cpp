// Sounds are made on the mixer's worker: a tune asked for is made off the calling thread, starts
// once made, and a source stopped (a scene left) before that never sounds. Each test holds a
// sound half made by a gate it opens itself, so nothing here depends on how fast the worker is.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/library.h"
#include "art/music.h"
#include "backend/sdl/platform.h"
#include "backend/sdl/sound_maker.h"
#include "backend_fixture.h"
#include "engine/audio.h"
#include "engine/world.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;
constexpr auto kGenerous = 60s;  // only ever reached when something is broken

// A sound whose making waits on the worker until the test opens the gate. Made on the thread
// that built it (the test's), it returns at once and counts that, so a maker that runs on the
// caller fails the test instead of hanging it.
class GatedSound {
 public:
  explicit GatedSound(std::string name) : name_(std::move(name)), st_(std::make_shared<State>()) {
    st_->caller = std::this_thread::get_id();
    art::RegisterSound(name_, [st = st_] {
      std::unique_lock lock(st->mu);
      ++st->calls;
      if (std::this_thread::get_id() == st->caller) {
        ++st->onCaller;
      } else {
        st->maker = std::this_thread::get_id();
        st->started = true;
        st->cv.notify_all();
        st->cv.wait_for(lock, kGenerous, [&] { return st->open; });
      }
      art::Sound s;
      s.sampleRate = 48000;
      for (int i = 0; i < s.sampleRate / 2; ++i)
        s.samples.push_back(0.5f * std::sin(float(i) * 2 * 3.14159265f * 330 / 48000));
      return s;
    });
  }
  const std::string& name() const { return name_; }
  // True once the worker has the sound in hand; false at once when the caller made it.
  bool WaitStarted() {
    std::unique_lock lock(st_->mu);
    st_->cv.wait_for(lock, kGenerous, [&] { return st_->started || st_->onCaller > 0; });
    return st_->started;
  }
  void Open() {
    std::lock_guard lock(st_->mu);
    st_->open = true;
    st_->cv.notify_all();
  }
  int calls() const {
    std::lock_guard lock(st_->mu);
    return st_->calls;
  }
  int onCaller() const {
    std::lock_guard lock(st_->mu);
    return st_->onCaller;
  }
  std::thread::id maker() const {
    std::lock_guard lock(st_->mu);
    return st_->maker;
  }

 private:
  struct State {
    mutable std::mutex mu;
    std::condition_variable cv;
    std::thread::id caller, maker;
    bool started = false, open = false;
    int calls = 0, onCaller = 0;
  };
  std::string name_;
  std::shared_ptr<State> st_;
};

// The tests' own audio driver, whatever the environment says (a sanitizer run starts the
// program by hand).
class Tunes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  std::optional<std::string> saved_;
};

int SoundingChannels() { return Mix_Playing(-1); }

// Frames poll until the worker's clip has started, as the game's loop does.
bool PollUntilSounding(backend::sdl::Platform& p, int channels) {
  engine::InputState input;
  const auto deadline = std::chrono::steady_clock::now() + kGenerous;
  while (SoundingChannels() < channels) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    p.PollEvents(input);
    std::this_thread::yield();
  }
  return true;
}

TEST_F(Tunes, TheFirstPlayOfATuneIsMadeOnTheWorkerAndStartsOnceMade) {
  GatedSound tune("tune_test.first");
  auto p = OpenHeadless();  // the tests' dummy driver
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->AudioAvailable());
  p->PlaySource(1, tune.name(), 0.5f, true);
  EXPECT_EQ(tune.onCaller(), 0) << "the frame that asks does not make it";
  EXPECT_TRUE(p->IsSourcePlaying(1)) << "asked to play, it counts as playing while it is made";
  ASSERT_TRUE(tune.WaitStarted());
  engine::InputState input;
  for (int frame = 0; frame < 3; ++frame) p->PollEvents(input);
  EXPECT_EQ(SoundingChannels(), 0) << "nothing sounds before it is made";
  EXPECT_EQ(p->SoundCounts().held, 0);

  tune.Open();
  ASSERT_TRUE(PollUntilSounding(*p, 1)) << "a frame starts it once it is made";
  EXPECT_TRUE(p->IsSourcePlaying(1));
  EXPECT_NE(tune.maker(), std::this_thread::get_id());
  EXPECT_EQ(p->SoundCounts().held, 1);

  // Held once: a second source plays it at once, without making it again.
  p->PlaySource(2, tune.name(), 0.5f, true);
  EXPECT_EQ(SoundingChannels(), 2);
  EXPECT_EQ(tune.calls(), 1);
  EXPECT_EQ(p->SoundCounts().held, 1);
}

TEST_F(Tunes, ATunePreparedAheadStartsWithItsFirstPlay) {
  GatedSound tune("tune_test.ahead");
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  p->Prepare(tune.name());
  ASSERT_TRUE(tune.WaitStarted());
  EXPECT_EQ(SoundingChannels(), 0) << "prepared, not played";
  tune.Open();
  p->FinishSounds();
  EXPECT_EQ(SoundingChannels(), 0);
  p->PlaySource(1, tune.name(), 0.5f, true);
  EXPECT_EQ(SoundingChannels(), 1) << "the first play finds it made";
  EXPECT_EQ(tune.calls(), 1);
  EXPECT_EQ(tune.onCaller(), 0);
}

// A one-shot marks a moment: heard late it would mark the wrong one, so the play that finds its
// clip not made yet is not heard; the clip is made for the next.
TEST_F(Tunes, AOneShotWhoseClipIsNotMadeYetIsSkippedOnceAndHeardNextTime) {
  GatedSound shot("tune_test.shot");
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  p->PlayOneShot(shot.name(), 1);
  ASSERT_TRUE(shot.WaitStarted());
  shot.Open();
  p->FinishSounds();
  EXPECT_EQ(SoundingChannels(), 0) << "the early play is not heard late";
  EXPECT_EQ(p->SoundCounts().held, 1);
  p->PlayOneShot(shot.name(), 1);
  EXPECT_EQ(SoundingChannels(), 1);
  EXPECT_EQ(shot.calls(), 1);
  EXPECT_EQ(shot.onCaller(), 0);
}

// The scene's music source is destroyed with the scene before its tune is made: the tune never
// sounds, and a tune still queued behind it is not made at all. The one in hand is held (and
// counted), as it would have been had it been made at once.
TEST_F(Tunes, ASceneLeftBeforeItsTuneIsMadeNeverPlaysIt) {
  GatedSound inHand("tune_test.left_in_hand");
  GatedSound queued("tune_test.left_queued");
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  engine::World world;
  world.Audio().SetPort(p.get());
  world.RegisterScene("WithMusic", [&](engine::Scene& scene) {
    for (const GatedSound* tune : {&inHand, &queued}) {
      auto& music = scene.Create("Music").AddComponent<engine::AudioSource>();
      music.clip = tune->name();
      music.playOnAwake = true;
    }
  });
  world.RegisterScene("Quiet", [](engine::Scene& scene) { scene.Create("Nothing"); });
  world.LoadScene("WithMusic");
  world.Step(1.0 / 60);
  ASSERT_TRUE(inHand.WaitStarted());
  const auto* source = world.Find("Music")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());

  world.LoadScene("Quiet");
  world.Step(1.0 / 60);
  inHand.Open();
  queued.Open();  // were it made, it would not wait
  p->FinishSounds();
  for (int frame = 0; frame < 3; ++frame) world.Step(1.0 / 60);
  EXPECT_EQ(SoundingChannels(), 0) << "no music of the scene left";
  EXPECT_EQ(queued.calls(), 0) << "a tune nobody waits for is not made";
  EXPECT_EQ(p->SoundCounts().held, 1);
  EXPECT_EQ(inHand.onCaller() + queued.onCaller(), 0);
  world.Audio().SetPort(nullptr);
}

// Closing with sounds asked for: the worker finishes the one in hand while the platform closes,
// the rest are dropped, and nothing is touched after the mixer is gone (the ASan and TSan runs
// check the rest; the worker alone is checked below, step by step).
TEST_F(Tunes, ClosingWithSoundsInFlightDropsThemCleanly) {
  GatedSound first("tune_test.close_first"), second("tune_test.close_second"),
      third("tune_test.close_third");
  auto p = OpenHeadless();
  ASSERT_TRUE(p);
  p->PlaySource(1, first.name(), 1, true);
  p->PlayOneShot(second.name(), 1);
  p->Prepare(third.name());
  ASSERT_TRUE(first.WaitStarted());
  for (GatedSound* s : {&first, &second, &third}) s->Open();
  p.reset();
  EXPECT_EQ(first.calls(), 1);
  EXPECT_LE(second.calls() + third.calls(), 2);
  EXPECT_EQ(first.onCaller() + second.onCaller() + third.onCaller(), 0);
}

// The worker alone: a stop drops what is queued at once, and what was in hand is not handed on.
TEST_F(Tunes, TheWorkerDropsTheQueueOnStopAndCancelsOnlyWhatItHasNotStarted) {
  GatedSound inHand("tune_test.maker_in_hand");
  GatedSound queued("tune_test.maker_queued");
  GatedSound cancelled("tune_test.maker_cancelled");
  const backend::sdl::ClipFormat format{AUDIO_S16SYS, 2, 48000};
  auto maker = std::make_unique<backend::sdl::SoundMaker>();
  maker->Request(inHand.name(), format);
  maker->Request(queued.name(), format);
  maker->Request(cancelled.name(), format);
  ASSERT_TRUE(inHand.WaitStarted());
  EXPECT_FALSE(maker->Cancel(inHand.name())) << "in hand: it comes";
  EXPECT_TRUE(maker->Cancel(cancelled.name()));
  EXPECT_FALSE(maker->Pending(cancelled.name()));
  EXPECT_TRUE(maker->Pending(queued.name()));
  maker->Stop();
  inHand.Open();
  queued.Open();
  cancelled.Open();
  maker->WaitAll();  // returns once stopped
  EXPECT_TRUE(maker->TakeDone().empty()) << "nothing is handed on after a stop";
  maker.reset();  // joins the worker, which finishes the one in hand
  EXPECT_EQ(inHand.calls(), 1);
  EXPECT_EQ(queued.calls(), 0);
  EXPECT_EQ(cancelled.calls(), 0);
}

// A built-in tune is played from its score as it sounds: nothing is made or held for it, and
// the device gets the score's stream itself, sample for sample (SDL's disk driver writes what
// it mixed to a file, here as fast as it can).
TEST_F(Tunes, ABuiltInTuneIsStreamedFromItsScoreAndHoldsNoSamples) {
  const std::string file = TempDir() + "/streamed.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  int rate = 0;
  {
    auto p = OpenHeadless();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->AudioAvailable());
    rate = art::SoundRate();
    p->PlaySource(1, "soundtrack_2", 1, true);
    EXPECT_TRUE(p->IsSourcePlaying(1)) << "at once: there is nothing to make";
    // Everything the device writes from now on is the tune: wait for three seconds of it.
    const std::uintmax_t from =
        std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (std::filesystem::exists(file) &&
           std::filesystem::file_size(file) < from + std::uintmax_t(rate) * 4 * 3 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    EXPECT_EQ(p->SoundCounts().held, 0) << "no clip made for the tune";
    p->StopSource(1);
  }
  unsetenv("SDL_DISKAUDIODELAY");
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), std::size_t(rate) * 4 * 2);
  std::vector<int> left(bytes.size() / 4);
  for (std::size_t f = 0; f < left.size(); ++f) {
    std::int16_t v;
    std::memcpy(&v, &bytes[f * 4], 2);
    left[f] = v;
  }
  art::TuneStream score(art::FindTuneScore("soundtrack_2"), rate);
  std::vector<float> want(std::size_t(rate) * 2);
  score.Render(want.data(), want.size());
  // The channel may have mixed a silent block or two before its stream took over.
  std::size_t lead = 0;
  while (lead < left.size() && left[lead] == 0) ++lead;
  std::size_t first = 0;
  while (first < want.size() && std::lround(want[first] * 32767.f) == 0) ++first;
  ASSERT_GE(lead, first);
  const std::size_t offset = lead - first;
  // Up to half a second before the end of the file, where the source was stopped.
  const std::size_t end = std::min(want.size(), left.size() - offset - std::size_t(rate) / 2);
  ASSERT_GE(end, std::size_t(rate) * 3 / 2);
  int worst = 0;
  for (std::size_t f = first; f < end; ++f)
    worst = std::max(worst, std::abs(left[offset + f] - int(std::lround(want[f] * 32767.f))));
  EXPECT_LE(worst, 1) << "the score as the device got it";
}

}  // namespace
}  // namespace backend_test
