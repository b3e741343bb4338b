/*
 * Checks which clip and volume each sound effect sends out, and which track the soundtrack picks,
 * through a fake audio port that records shots and playing sources. The effect tests call play
 * methods on one SFXPlayer and read the recorded shots in order. The music tests build a separate
 * world for each seed, run it for one frame and ask the port what is playing, so a given seed
 * repeats its choice.
 */
#include <gtest/gtest.h>

#include <set>

#include "backend/null/null_backend.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "screen_base/sfx_player.h"
#include "shell/random_soundtrack.h"
#include "support/game_fixture.h"

namespace shell {
namespace {

using SFXPlayerTest = testsupport::GameTest;

// Ties a play method to the field whose clip it must use. The clip is looked up on the player when
// the row runs, so the table holds no clip names.
struct Effect {
  const char* name;
  void (screen_base::SFXPlayer::*play)();
  std::string screen_base::SFXPlayer::*clip;
  float volume;  // with the default volumes
};

TEST_F(SFXPlayerTest, EachOperationPlaysItsClipOnceAtItsVolume) {
  // Enemies and birds share the coin clip and its 0.2; the zubor sounds use 0.1, and fireworks and
  // stars play at four times the general 0.25.
  const Effect effects[] = {
      {"PlayButtonSFX", &screen_base::SFXPlayer::PlayButtonSFX, &screen_base::SFXPlayer::buttonSFX,
       0.25f},
      {"PlayPanelSwipeSFX", &screen_base::SFXPlayer::PlayPanelSwipeSFX,
       &screen_base::SFXPlayer::panelSwipeSFX, 0.25f},
      {"PlayDeathSFX", &screen_base::SFXPlayer::PlayDeathSFX, &screen_base::SFXPlayer::deathSFX,
       0.25f},
      {"PlayPowerupReceivedSFX", &screen_base::SFXPlayer::PlayPowerupReceivedSFX,
       &screen_base::SFXPlayer::powerupReceivedSFX, 0.25f},
      {"PlayEnemySFX", &screen_base::SFXPlayer::PlayEnemySFX, &screen_base::SFXPlayer::coinSFX,
       0.2f},
      {"PlayBirdSFX", &screen_base::SFXPlayer::PlayBirdSFX, &screen_base::SFXPlayer::coinSFX, 0.2f},
      {"PlayZuborRosuSFX", &screen_base::SFXPlayer::PlayZuborRosuSFX,
       &screen_base::SFXPlayer::zuborRosuSFX, 0.1f},
      {"PlayZuborVerdeSFX", &screen_base::SFXPlayer::PlayZuborVerdeSFX,
       &screen_base::SFXPlayer::zuborVerdeSFX, 0.1f},
      {"PlayNearMissSFX", &screen_base::SFXPlayer::PlayNearMissSFX,
       &screen_base::SFXPlayer::nearMissSFX, 0.25f},
      {"PlayAwardBoxSFX", &screen_base::SFXPlayer::PlayAwardBoxSFX,
       &screen_base::SFXPlayer::awardBoxSFX, 0.25f},
      {"PlayLevelUpSFX", &screen_base::SFXPlayer::PlayLevelUpSFX,
       &screen_base::SFXPlayer::levelUpSFX, 0.25f},
      {"PlayRankUpSFX", &screen_base::SFXPlayer::PlayRankUpSFX, &screen_base::SFXPlayer::rankUpSFX,
       0.25f},
      {"PlayRankDownSFX", &screen_base::SFXPlayer::PlayRankDownSFX,
       &screen_base::SFXPlayer::rankDownSFX, 0.25f},
      {"PlayFireworkSFX", &screen_base::SFXPlayer::PlayFireworkSFX,
       &screen_base::SFXPlayer::fireworkSFX, 1.0f},
      {"PlayStarSFX", &screen_base::SFXPlayer::PlayStarSFX, &screen_base::SFXPlayer::starSFX, 1.0f},
  };
  auto& sfx = Object("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
  // Every clip field a name of its own, so a swapped clip shows.
  std::string screen_base::SFXPlayer::*fields[] = {
      &screen_base::SFXPlayer::zuborRosuSFX, &screen_base::SFXPlayer::zuborVerdeSFX,
      &screen_base::SFXPlayer::awardBoxSFX,  &screen_base::SFXPlayer::buttonSFX,
      &screen_base::SFXPlayer::deathSFX,     &screen_base::SFXPlayer::coinSFX,
      &screen_base::SFXPlayer::levelUpSFX,   &screen_base::SFXPlayer::powerupReceivedSFX,
      &screen_base::SFXPlayer::nearMissSFX,  &screen_base::SFXPlayer::panelSwipeSFX,
      &screen_base::SFXPlayer::rankUpSFX,    &screen_base::SFXPlayer::rankDownSFX,
      &screen_base::SFXPlayer::fireworkSFX,  &screen_base::SFXPlayer::starSFX};
  // Numbers the names clip0, clip1 and so on. A new clip field belongs in the list above too, or a
  // mix-up with it could pass unseen.
  int n = 0;
  for (auto field : fields) sfx.*field = "clip" + std::to_string(n++);
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.name);
    // Emptied for each row, so a size of one means this call played exactly once and element 0 is
    // its shot.
    audio_.shots.clear();
    (sfx.*e.play)();
    ASSERT_EQ(audio_.shots.size(), 1u);
    EXPECT_EQ(audio_.shots[0].clip, sfx.*e.clip);
    EXPECT_FLOAT_EQ(audio_.shots[0].volume, e.volume);
  }
}

TEST_F(SFXPlayerTest, VolumesTheSceneSetsAreUsed) {
  auto& sfx = Object("SFXPlayer").AddComponent<screen_base::SFXPlayer>();
  sfx.buttonSFX = "button";
  sfx.coinSFX = "coin";
  sfx.zuborRosuSFX = "zubor";
  sfx.starSFX = "star";
  // The three volumes differ from each other and from their defaults, so a method that used the
  // wrong one, or a fixed number, would fail.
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
  // Four times the general volume: 4 x 0.5 = 2.0. The result goes above 1 and reaches the port
  // without being limited.
  EXPECT_FLOAT_EQ(audio_.shots[3].volume, 2.0f);
}

// The music a fresh world with this seed starts with, and the source's clip.
std::string SoundtrackFor(std::uint64_t seed, const std::vector<std::string>& tracks,
                          std::string* sourceClip) {
  backend::null::NullAudio audio;  // outlives the world, which stops its sources
  engine::World world(seed);
  world.Audio().SetPort(&audio);
  engine::AudioSource* source = nullptr;
  // The tracks are filled in while the scene is being built, before its components are created,
  // and the source sits on the same object as the soundtrack.
  world.RegisterScene("Music", [&](engine::Scene& scene) {
    auto& music = scene.Create("Music");
    source = &music.AddComponent<engine::AudioSource>();
    music.AddComponent<RandomSoundtrack>().gameSoundtracks = tracks;
  });
  world.LoadScene("Music");
  // One frame lets the new components start before the source and the port are read.
  world.Step(1.0 / 60);
  *sourceClip = source->clip;
  // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
  // value. The test therefore runs on after a failure, and the last line guards against reading an
  // empty map.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.playing.size(), 1u);
  return audio.playing.empty() ? std::string() : audio.playing.begin()->second;
}

TEST(RandomSoundtrackTest, PlaysOneOfTheFirstThreeTracksEachChosenSometimes) {
  // One track more than the choice covers, so picking from the whole list would show up as tune3.
  const std::vector<std::string> tracks = {"tune0", "tune1", "tune2", "tune3"};
  std::multiset<std::string> chosen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    std::string clip;
    const std::string played = SoundtrackFor(seed, tracks, &clip);
    // What the port plays and what the source names must be the same track.
    EXPECT_EQ(played, clip);
    chosen.insert(played);
  }
  EXPECT_EQ(chosen.count("tune3"), 0u);
  // An even choice gives about 20 of each in 60 draws, so 5 leaves wide room. The seeds are fixed,
  // so the counts do not vary from run to run.
  for (const char* t : {"tune0", "tune1", "tune2"}) EXPECT_GE(chosen.count(t), 5u) << t;
  EXPECT_EQ(chosen.size(), 60u);
}

TEST(RandomSoundtrackTest, AShortListPlaysWhatItHas) {
  // With one track the choice must stay inside the list rather than assume three entries; several
  // seeds are tried because a single draw might land on the first track anyway.
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    std::string clip;
    EXPECT_EQ(SoundtrackFor(seed, {"only"}, &clip), "only");
  }
}

}  // namespace
}  // namespace shell
