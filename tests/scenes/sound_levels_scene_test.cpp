// The clips are levelled for the volume each screen plays them at: the effect player's
// operations and the music sources play them at exactly those volumes.
#include <gtest/gtest.h>

#include <string>

#include "art/sound_levels.h"
#include "engine/audio.h"
#include "player_data/local_settings.h"
#include "scenes/scenes.h"
#include "screen_base/sfx_player.h"
#include "support/game_fixture.h"

namespace {

class SoundLevelsInScenes : public testsupport::GameTest {};

TEST_F(SoundLevelsInScenes, EveryClipPlaysAtTheVolumeItIsLevelledFor) {
  // Stored before the scene loads, so the run screen opens as for a player who has already closed
  // the help pages with okay.
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  scenes::RegisterAll(*world_);
  world_->LoadScene("Game");
  Frames(2);
  engine::GameObject* player = world_->Find("SFXPlayer");
  ASSERT_NE(player, nullptr);
  auto* sfx = player->GetComponent<screen_base::SFXPlayer>();
  ASSERT_NE(sfx, nullptr);
  using Op = void (screen_base::SFXPlayer::*)();
  for (Op op :
       {&screen_base::SFXPlayer::PlayButtonSFX, &screen_base::SFXPlayer::PlayPanelSwipeSFX,
        &screen_base::SFXPlayer::PlayDeathSFX, &screen_base::SFXPlayer::PlayPowerupReceivedSFX,
        &screen_base::SFXPlayer::PlayEnemySFX, &screen_base::SFXPlayer::PlayZuborRosuSFX,
        &screen_base::SFXPlayer::PlayZuborVerdeSFX, &screen_base::SFXPlayer::PlayNearMissSFX,
        &screen_base::SFXPlayer::PlayAwardBoxSFX, &screen_base::SFXPlayer::PlayLevelUpSFX,
        &screen_base::SFXPlayer::PlayRankUpSFX, &screen_base::SFXPlayer::PlayRankDownSFX,
        &screen_base::SFXPlayer::PlayFireworkSFX, &screen_base::SFXPlayer::PlayStarSFX}) {
    // Cleared for each operation, so the count below covers its shot alone and front() cannot
    // return a clip left by the one before.
    audio_.shots.clear();
    (sfx->*op)();
    // Stops the test here, as front() on an empty list would be undefined.
    ASSERT_EQ(audio_.shots.size(), 1u);
    const auto& shot = audio_.shots.front();
    SCOPED_TRACE(shot.clip);
    const art::SoundLevel* level = art::FindSoundLevel(shot.clip);
    ASSERT_NE(level, nullptr) << "a clip without a loudness of its own";
    // The table's volume is the expected value, so a change to the operation or to the table has
    // to be matched in the other.
    EXPECT_FLOAT_EQ(shot.volume, level->playVolume);
  }
  // The music of the run and of the menu.
  for (const char* scene : {"Game", "StartMenu"}) {
    SCOPED_TRACE(scene);
    world_->LoadScene(scene);
    Frames(2);
    engine::GameObject* music = world_->Find("Music");
    ASSERT_NE(music, nullptr);
    const auto* source = music->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Checked ahead of the lookup, so a source with no clip is told apart from a clip that the
    // table lacks.
    ASSERT_FALSE(source->clip.empty());
    const art::SoundLevel* level = art::FindSoundLevel(source->clip);
    ASSERT_NE(level, nullptr) << source->clip;
    // Music also has to be marked as looping in the table; the effects above are not checked for
    // that flag.
    EXPECT_TRUE(level->loop);
    EXPECT_FLOAT_EQ(source->volume, level->playVolume);
  }
}

}  // namespace
