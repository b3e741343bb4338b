#include <gtest/gtest.h>

#include <set>

#include "backend/null/null_backend.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "shell/random_soundtrack.h"
#include "shell/sfx_player.h"
#include "support/game_fixture.h"

namespace shell {
namespace {

using SFXPlayerTest = testsupport::GameTest;

struct Effect {
  const char* name;
  void (SFXPlayer::*play)();
  std::string SFXPlayer::*clip;
  float volume;  // with the default volumes
};

TEST_F(SFXPlayerTest, EachOperationPlaysItsClipOnceAtItsVolume) {
  const Effect effects[] = {
      {"PlayButtonSFX", &SFXPlayer::PlayButtonSFX, &SFXPlayer::buttonSFX, 0.25f},
      {"PlayPanelSwipeSFX", &SFXPlayer::PlayPanelSwipeSFX, &SFXPlayer::panelSwipeSFX, 0.25f},
      {"PlayDeathSFX", &SFXPlayer::PlayDeathSFX, &SFXPlayer::deathSFX, 0.25f},
      {"PlayPowerupReceivedSFX", &SFXPlayer::PlayPowerupReceivedSFX, &SFXPlayer::powerupReceivedSFX, 0.25f},
      {"PlayEnemySFX", &SFXPlayer::PlayEnemySFX, &SFXPlayer::coinSFX, 0.2f},
      {"PlayBirdSFX", &SFXPlayer::PlayBirdSFX, &SFXPlayer::coinSFX, 0.2f},
      {"PlayZuborRosuSFX", &SFXPlayer::PlayZuborRosuSFX, &SFXPlayer::zuborRosuSFX, 0.1f},
      {"PlayZuborVerdeSFX", &SFXPlayer::PlayZuborVerdeSFX, &SFXPlayer::zuborVerdeSFX, 0.1f},
      {"PlayNearMissSFX", &SFXPlayer::PlayNearMissSFX, &SFXPlayer::nearMissSFX, 0.25f},
      {"PlayAwardBoxSFX", &SFXPlayer::PlayAwardBoxSFX, &SFXPlayer::awardBoxSFX, 0.25f},
      {"PlayLevelUpSFX", &SFXPlayer::PlayLevelUpSFX, &SFXPlayer::levelUpSFX, 0.25f},
      {"PlayRankUpSFX", &SFXPlayer::PlayRankUpSFX, &SFXPlayer::rankUpSFX, 0.25f},
      {"PlayRankDownSFX", &SFXPlayer::PlayRankDownSFX, &SFXPlayer::rankDownSFX, 0.25f},
      {"PlayFireworkSFX", &SFXPlayer::PlayFireworkSFX, &SFXPlayer::fireworkSFX, 1.0f},
      {"PlayStarSFX", &SFXPlayer::PlayStarSFX, &SFXPlayer::starSFX, 1.0f},
  };
  auto& sfx = Object("SFXPlayer").AddComponent<SFXPlayer>();
  // Every clip field a name of its own, so a swapped clip shows.
  std::string SFXPlayer::*fields[] = {
      &SFXPlayer::zuborRosuSFX, &SFXPlayer::zuborVerdeSFX, &SFXPlayer::awardBoxSFX, &SFXPlayer::buttonSFX,
      &SFXPlayer::deathSFX, &SFXPlayer::coinSFX, &SFXPlayer::levelUpSFX, &SFXPlayer::powerupReceivedSFX,
      &SFXPlayer::nearMissSFX, &SFXPlayer::panelSwipeSFX, &SFXPlayer::rankUpSFX, &SFXPlayer::rankDownSFX,
      &SFXPlayer::fireworkSFX, &SFXPlayer::starSFX};
  int n = 0;
  for (auto field : fields) sfx.*field = "clip" + std::to_string(n++);
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.name);
    audio_.shots.clear();
    (sfx.*e.play)();
    ASSERT_EQ(audio_.shots.size(), 1u);
    EXPECT_EQ(audio_.shots[0].clip, sfx.*e.clip);
    EXPECT_FLOAT_EQ(audio_.shots[0].volume, e.volume);
  }
}

TEST_F(SFXPlayerTest, VolumesTheSceneSetsAreUsed) {
  auto& sfx = Object("SFXPlayer").AddComponent<SFXPlayer>();
  sfx.buttonSFX = "button";
  sfx.coinSFX = "coin";
  sfx.zuborRosuSFX = "zubor";
  sfx.starSFX = "star";
  sfx.volume = 0.5f;
  sfx.volumeCoins = 0.3f;
  sfx.volumeZubors = 0.05f;
  sfx.PlayButtonSFX();
  sfx.PlayEnemySFX();
  sfx.PlayZuborRosuSFX();
  sfx.PlayStarSFX();
  ASSERT_EQ(audio_.shots.size(), 4u);
  EXPECT_FLOAT_EQ(audio_.shots[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(audio_.shots[1].volume, 0.3f);
  EXPECT_FLOAT_EQ(audio_.shots[2].volume, 0.05f);
  EXPECT_FLOAT_EQ(audio_.shots[3].volume, 2.0f);
}

// The music a fresh world with this seed starts with, and the source's clip.
std::string SoundtrackFor(std::uint64_t seed, const std::vector<std::string>& tracks, std::string* sourceClip) {
  backend::null::NullAudio audio;  // outlives the world, which stops its sources
  engine::World world(seed);
  world.Audio().SetPort(&audio);
  engine::AudioSource* source = nullptr;
  world.RegisterScene("Music", [&](engine::Scene& scene) {
    auto& music = scene.Create("Music");
    source = &music.AddComponent<engine::AudioSource>();
    music.AddComponent<RandomSoundtrack>().gameSoundtracks = tracks;
  });
  world.LoadScene("Music");
  world.Step(1.0 / 60);
  *sourceClip = source->clip;
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.playing.size(), 1u);
  return audio.playing.empty() ? std::string() : audio.playing.begin()->second;
}

TEST(RandomSoundtrackTest, PlaysOneOfTheFirstThreeTracksEachChosenSometimes) {
  const std::vector<std::string> tracks = {"tune0", "tune1", "tune2", "tune3"};
  std::multiset<std::string> chosen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    std::string clip;
    const std::string played = SoundtrackFor(seed, tracks, &clip);
    EXPECT_EQ(played, clip);
    chosen.insert(played);
  }
  EXPECT_EQ(chosen.count("tune3"), 0u);
  for (const char* t : {"tune0", "tune1", "tune2"}) EXPECT_GE(chosen.count(t), 5u) << t;
  EXPECT_EQ(chosen.size(), 60u);
}

TEST(RandomSoundtrackTest, AShortListPlaysWhatItHas) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    std::string clip;
    EXPECT_EQ(SoundtrackFor(seed, {"only"}, &clip), "only");
  }
}

}  // namespace
}  // namespace shell
