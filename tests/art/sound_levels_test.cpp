// Every built-in clip is heard at the loudness of its role, and effects stand above the music
// on a full-range system and through a phone's small speaker alike.
#include "art/sound_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/library.h"
#include "art/loudness.h"
#include "support/filters.h"

namespace {

// A small speaker plays little below 500 Hz: fourth-order Butterworth high-pass.
std::vector<float> ThroughPhoneSpeaker(const std::vector<float>& s, int rate) {
  return test_support::Butterworth4(s, rate, 500, true);
}

double Played(const art::SoundLevel& level, const std::vector<float>& s, int rate) {
  return level.loop
             ? art::loudness::Integrated(s, rate, level.playVolume, true)
             : art::loudness::MomentaryMax(art::AsHeard(level, s, rate), rate, level.playVolume);
}

TEST(ArtSoundLevels, EveryClipIsHeardAtItsRolesLoudness) {
  for (const art::SoundLevel& level : art::SoundLevels()) {
    SCOPED_TRACE(level.name);
    const art::Sound* s = art::FindSound(level.name);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(Played(level, s->samples, s->sampleRate), level.targetLufs, 0.5);
    // Room under full scale even for a clip played at full volume, between samples too.
    EXPECT_LE(art::loudness::TruePeakDb(s->samples), -0.9);
  }
}

// Wherever an effect meets the music, even the quietest effect at its loudest stands 4 LU over
// the loudest 400 ms of any tune; through a phone's speaker, which takes the lows out of the
// effects' thuds and booms, still 2 LU.
TEST(ArtSoundLevels, EffectsStandAboveTheMusicOnAnySpeaker) {
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone speaker" : "full range");
    double loudestMusic = -100, quietestEffect = 0;
    const char *quietest = "", *loudest = "";
    for (const art::SoundLevel& level : art::SoundLevels()) {
      const art::Sound* s = art::FindSound(level.name);
      ASSERT_NE(s, nullptr) << level.name;
      const auto heard = phone ? ThroughPhoneSpeaker(s->samples, s->sampleRate) : s->samples;
      if (level.loop) {
        const double lufs = art::loudness::MomentaryMax(heard, s->sampleRate, level.playVolume);
        if (lufs > loudestMusic) loudestMusic = lufs, loudest = level.name;
      } else if (const double lufs = Played(level, heard, s->sampleRate); lufs < quietestEffect) {
        quietestEffect = lufs, quietest = level.name;
      }
    }
    EXPECT_GE(quietestEffect, loudestMusic + (phone ? 2 : 4)) << quietest << " under " << loudest;
  }
}

}  // namespace
